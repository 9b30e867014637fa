// The time bar's motion marks and the mapping of a rectangle drawn over a
// slot's picture into the image.
#include <gtest/gtest.h>

#include <vector>

#include "playback/motion_region_geometry.h"
#include "playback/time_bar_motion_marks.h"

namespace {

constexpr int At(int h, int m, int s) { return h * 3600 + m * 60 + s; }

TEST(TimeBarMotionMarks, ReducesToMinutesAndHoursAndStepsBetweenMarks) {
  std::vector<uint16_t> seconds(86400, 0);
  for (int s = At(8, 10, 0); s <= At(8, 10, 20); ++s) seconds[s] = 1;
  seconds[At(13, 59, 59)] = 1;
  TimeBarMotionMarks marks;
  EXPECT_FALSE(marks.HasMarks(2));
  marks.SetMarks(2, seconds);
  EXPECT_TRUE(marks.HasMarks(2));
  EXPECT_FALSE(marks.HasMarks(1));
  EXPECT_TRUE(marks.Hour(2, 8));
  EXPECT_FALSE(marks.Hour(2, 9));
  EXPECT_TRUE(marks.Minute(2, 8, 10));
  EXPECT_FALSE(marks.Minute(2, 8, 11));
  EXPECT_TRUE(marks.Second(2, 8, 10, 20));
  EXPECT_FALSE(marks.Second(2, 8, 10, 21));
  EXPECT_FALSE(marks.Second(1, 8, 10, 0));
  EXPECT_FALSE(marks.Second(2, 8, 60, 0));

  struct Step {
    int from;
    std::optional<int> next, prev;
  };
  const Step steps[] = {
      {0, At(8, 10, 0), std::nullopt},
      {At(8, 10, 0), At(8, 10, 1), std::nullopt},
      {At(8, 10, 20), At(13, 59, 59), At(8, 10, 19)},
      {At(12, 0, 0), At(13, 59, 59), At(8, 10, 20)},
      {At(13, 59, 59), std::nullopt, At(8, 10, 20)},
      {86399, std::nullopt, At(13, 59, 59)},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(marks.Next(2, s.from), s.next) << s.from;
    EXPECT_EQ(marks.Prev(2, s.from), s.prev) << s.from;
  }
  EXPECT_EQ(marks.Next(3, 0), std::nullopt);

  marks.SetMarks(2, std::vector<uint16_t>(10, 1));  // not a day: cleared
  EXPECT_FALSE(marks.HasMarks(2));
  marks.SetMarks(2, seconds);
  marks.Clear(2);
  EXPECT_FALSE(marks.Hour(2, 8));
  marks.SetMarks(64, seconds);  // ignored
  marks.SetMarks(-1, seconds);
}

TEST(DrawnRectToImageRegion, CutsToThePictureAndMapsThroughFitAndZoom) {
  // 704 x 480 in a 400 x 400 area: shown 400 x 272 from y 64.
  const Rect whole{0, 0, 704, 480};
  auto r = DrawnRectToImageRegion({0, 64, 200, 200}, 400, 400, 704, 480, whole);
  ASSERT_TRUE(r);
  EXPECT_DOUBLE_EQ(r->x, 0);
  EXPECT_DOUBLE_EQ(r->y, 0);
  EXPECT_DOUBLE_EQ(r->w, 0.5);
  EXPECT_DOUBLE_EQ(r->h, 0.5);
  // Reaching into the black band above: cut at the picture's edge.
  r = DrawnRectToImageRegion({200, 0, 400, 200}, 400, 400, 704, 480, whole);
  ASSERT_TRUE(r);
  EXPECT_DOUBLE_EQ(r->x, 0.5);
  EXPECT_DOUBLE_EQ(r->y, 0);
  EXPECT_DOUBLE_EQ(r->h, 0.5);
  // Only in the band: nothing.
  EXPECT_FALSE(DrawnRectToImageRegion({0, 0, 400, 60}, 400, 400, 704, 480, whole));
  EXPECT_FALSE(DrawnRectToImageRegion({0, 64, 200, 200}, 400, 400, 0, 0, whole));
  // Zoomed on (100, 100)-(300, 250): the area shows that region.
  r = DrawnRectToImageRegion({0, 0, 200, 150}, 400, 300, 704, 480, {100, 100, 300, 250});
  ASSERT_TRUE(r);
  EXPECT_DOUBLE_EQ(r->x, 100.0 / 704);
  EXPECT_DOUBLE_EQ(r->y, 100.0 / 480);
  EXPECT_DOUBLE_EQ(r->w, 100.0 / 704);
  EXPECT_DOUBLE_EQ(r->h, 75.0 / 480);
}

}  // namespace
