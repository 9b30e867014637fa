// The time bar without a window: size mode and column placement by width,
// minute and hour marks, the cell under a point and what a click seeks to.
#include <gtest/gtest.h>

#include <vector>

#include "playback/time_bar_geometry.h"
#include "playback/time_bar_marks.h"

namespace {

// Bar width in pixels for each size mode. The laid-out column is the bar width plus 140, and the
// chosen mode is the largest whose column is strictly narrower than the client area. For example,
// 1300 fits large (1020 + 140 = 1160 < 1300).
constexpr std::array<int, kBarModes> kWidths = {540, 780, 1020};

// One width case: the client width, the mode expected for it, and the column's expected left edge.
struct LayoutCase {
  int clientWidth, mode, x;
};

class TimeBarLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TimeBarLayoutTest, PicksTheLargestBarWithRoomAndCentresTheColumn) {
  const LayoutCase c = GetParam();
  const TimeBarLayout layout = ChooseTimeBarLayout(c.clientWidth, kWidths);
  EXPECT_EQ(layout.mode, c.mode);
  EXPECT_EQ(layout.x, c.x);
  // The bar starts a fixed 140 pixels right of the column's left edge in every mode.
  EXPECT_EQ(layout.barLeft, c.x + 140);
}

// The column is centred as (client - (width + 140)) / 2 and never placed left of 4. Small is taken
// even when it does not fit, as 600 shows: 600 - 680 = -80, halved to -40, then clamped to 4.
INSTANTIATE_TEST_SUITE_P(Widths, TimeBarLayoutTest,
                         ::testing::Values(LayoutCase{1300, kBarLarge, 70},   // (1300 - 1160) / 2
                                           LayoutCase{1161, kBarLarge, 4},    // 0 clamped to 4
                                           LayoutCase{1160, kBarMedium, 120},  // 1020 + 140 is not < 1160
                                           LayoutCase{925, kBarMedium, 4},     // 2 clamped
                                           LayoutCase{920, kBarSmall, 120},
                                           LayoutCase{774, kBarSmall, 47},
                                           LayoutCase{600, kBarSmall, 4}));  // -40 clamped

// A day map with `value` at the given seconds of the day.
std::vector<uint16_t> DayMap(std::initializer_list<std::pair<int, uint16_t>> marks) {
  // Seconds not listed stay 0 (unmarked), so each case only names the marked seconds.
  std::vector<uint16_t> map(86400, 0);
  for (auto [second, value] : marks) map[second] = value;
  return map;
}

// Second of the day, e.g. At(9, 5, 40) = 32400 + 300 + 40 = 32740.
int At(int h, int m, int s) { return h * 3600 + m * 60 + s; }

TEST(TimeBarMarksTest, MinuteAndHourMarksAreTheBitwiseOrOfTheMarksBelow) {
  // Minute 9:05 holds values 1 and 2, so it reads 3 and hour 9 reads 1 | 2 | 1 | 1 = 3.
  std::vector<uint16_t> map = DayMap({{At(9, 5, 1), 1}, {At(9, 5, 40), 2}, {At(9, 6, 0), 1}, {At(9, 6, 59), 1}});
  TimeBarMarks marks;
  marks.SetDayMap(3, map.data());
  EXPECT_EQ(marks.MinuteMark(3, 9, 5), 3);  // drawn pink
  EXPECT_EQ(marks.MinuteMark(3, 9, 6), 1);  // all 1: green
  EXPECT_EQ(marks.MinuteMark(3, 9, 7), 0);
  EXPECT_EQ(marks.HourMark(3, 9), 3);
  EXPECT_EQ(marks.HourMark(3, 10), 0);
  EXPECT_EQ(marks.SecondMark(3, 9, 5, 40), 2);
  EXPECT_TRUE(marks.AnyHourMarked(3));
  // Slot 2 was never given a map, so setting slot 3 leaves it reading as unmarked.
  EXPECT_FALSE(marks.AnyHourMarked(2));  // other slots untouched
  EXPECT_TRUE(marks.AnyMinuteMarked(3, 9));
  EXPECT_FALSE(marks.AnyMinuteMarked(3, 8));
}

TEST(TimeBarMarksTest, ANewDayMapReplacesTheOldMarksAndNullClearsThem) {
  std::vector<uint16_t> first = DayMap({{At(0, 0, 0), 1}, {At(23, 59, 59), 4}});
  std::vector<uint16_t> second = DayMap({{At(12, 30, 0), 1}});
  TimeBarMarks marks;
  marks.SetDayMap(0, first.data());
  EXPECT_EQ(marks.HourMark(0, 0), 1);
  EXPECT_EQ(marks.MinuteMark(0, 23, 59), 4);
  // The new map replaces the old marks rather than merging with them, so hours 0 and 23 drop back
  // to 0.
  marks.SetDayMap(0, second.data());
  EXPECT_EQ(marks.HourMark(0, 0), 0);
  EXPECT_EQ(marks.HourMark(0, 23), 0);
  EXPECT_EQ(marks.HourMark(0, 12), 1);
  // A null map clears the slot, down to the per-second marks.
  marks.SetDayMap(0, nullptr);
  EXPECT_FALSE(marks.AnyHourMarked(0));
  EXPECT_EQ(marks.SecondMark(0, 12, 30, 0), 0);
}

TEST(TimeBarMarksTest, OutOfRangeSlotsAndTimesReadAsUnmarked) {
  std::vector<uint16_t> map(86400, 1);
  TimeBarMarks marks;
  // Slots 64 and -1 are outside 0..63 and are ignored without failing, while slot 63 is stored.
  // Any hour, minute or second outside its range reads 0.
  marks.SetDayMap(64, map.data());
  marks.SetDayMap(-1, map.data());
  marks.SetDayMap(63, map.data());
  EXPECT_EQ(marks.HourMark(63, 23), 1);
  EXPECT_EQ(marks.HourMark(64, 0), 0);
  EXPECT_EQ(marks.HourMark(63, 24), 0);
  EXPECT_EQ(marks.MinuteMark(63, 0, 60), 0);
  EXPECT_EQ(marks.SecondMark(63, 0, 0, -1), 0);
  EXPECT_EQ(marks.SecondMark(63, 0, 0, 60), 0);
}

// Expected cell for a point; row, subRow and index are only checked when hit is true.
struct HitCase {
  const char* name;
  int mode, x, y;
  bool hit;
  int row;
  TimeBarSubRow subRow;
  int index;
};

class TimeBarHitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(TimeBarHitTest, FindsTheCellUnderAPoint) {
  const HitCase c = GetParam();
  const auto cell = TimeBarCellAt(c.mode, c.x, c.y);
  ASSERT_EQ(cell.has_value(), c.hit);
  if (!c.hit) return;
  EXPECT_EQ(cell->row, c.row);
  EXPECT_EQ(cell->subRow, c.subRow);
  EXPECT_EQ(cell->index, c.index);
}

using enum TimeBarSubRow;
// The cells start at x 59, y 21, and the rows are 30 pixels apart. In these cases hour cells take
// offsets 0 to 8 within a row, minutes 9 to 10, seconds 19 to 28, and offset 29 is a gap line.
// Small cells are 20 px per hour and 8 px per minute or second; medium hours are 30 px; large
// minutes are 16 px. "Minute" lands at 59 + 40 + 7 = 106, the last pixel of minute 5.
INSTANTIATE_TEST_SUITE_P(
    Cells, TimeBarHitTest,
    ::testing::Values(HitCase{"FirstHour", kBarSmall, 59, 21, true, 0, Hour, 0},
                      HitCase{"LeftOfTheCells", kBarSmall, 58, 21, false, 0, Hour, 0},
                      HitCase{"AboveTheRows", kBarSmall, 100, 20, false, 0, Hour, 0},
                      HitCase{"LastHourLastPixel", kBarSmall, 59 + 479, 29, true, 0, Hour, 23},
                      HitCase{"RightOfHour23", kBarSmall, 59 + 480, 25, false, 0, Hour, 0},
                      HitCase{"Minute", kBarSmall, 59 + 5 * 8 + 7, 21 + 9, true, 0, Minute, 5},
                      HitCase{"Second", kBarSmall, 59 + 59 * 8, 21 + 28, true, 0, Second, 59},
                      HitCase{"GapLine", kBarSmall, 100, 21 + 29, false, 0, Hour, 0},
                      HitCase{"Row2Hour14", kBarSmall, 59 + 14 * 20 + 3, 21 + 60 + 4, true, 2, Hour, 14},
                      HitCase{"Row3Second", kBarSmall, 59 + 7 * 8, 21 + 90 + 19, true, 3, Second, 7},
                      HitCase{"BelowRow4", kBarSmall, 100, 21 + 120, false, 0, Hour, 0},
                      HitCase{"MediumHour", kBarMedium, 59 + 30 * 9 + 29, 22, true, 0, Hour, 9},
                      HitCase{"LargeMinute", kBarLarge, 59 + 16 * 30, 21 + 30 + 10, true, 1, Minute, 30},
                      HitCase{"LargeRightEdge", kBarLarge, 59 + 960, 22, false, 0, Hour, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class TimeBarClickTest : public ::testing::Test {
 protected:
  // Slot 2 is marked at 14:23:40, 14:23:41 and 14:50:00; each click below uses row 2, which is
  // read from that slot.
  TimeBarClickTest() : map(DayMap({{At(14, 23, 40), 1}, {At(14, 23, 41), 1}, {At(14, 50, 0), 2}})) {
    marks.SetDayMap(2, map.data());
  }
  std::optional<TimeBarTarget> Click(TimeBarSubRow subRow, int index, int hour, int minute) {
    return ResolveTimeBarClick(marks, TimeBarCell{2, subRow, index}, hour, minute);
  }
  std::vector<uint16_t> map;
  TimeBarMarks marks;
};

TEST_F(TimeBarClickTest, AnHourGoesToItsFirstRecordedSecond) {
  // For an hour cell the passed hour and minute (9, 0) play no part; the target is the earliest
  // marked second in hour 14.
  const auto target = Click(Hour, 14, 9, 0);
  ASSERT_TRUE(target);
  EXPECT_EQ(target->row, 2);
  EXPECT_EQ(target->hour, 14);
  EXPECT_EQ(target->minute, 23);
  EXPECT_EQ(target->second, 40);
}

TEST_F(TimeBarClickTest, MinutesAndSecondsAreTakenInTheCurrentHourAndMinute) {
  // Minute 50 is taken within the current hour 14 and lands on its first marked second, 14:50:00.
  auto target = Click(Minute, 50, 14, 23);
  ASSERT_TRUE(target);
  EXPECT_EQ(target->hour, 14);
  EXPECT_EQ(target->minute, 50);
  EXPECT_EQ(target->second, 0);

  target = Click(Second, 41, 14, 23);
  ASSERT_TRUE(target);
  EXPECT_EQ(target->minute, 23);
  EXPECT_EQ(target->second, 41);
}

TEST_F(TimeBarClickTest, UnmarkedCellsSeekNowhere) {
  EXPECT_FALSE(Click(Hour, 13, 14, 23));
  EXPECT_FALSE(Click(Minute, 24, 14, 23));
  // Minute 23 is only marked within hour 14, so with the current hour 9 nothing is found.
  EXPECT_FALSE(Click(Minute, 23, 9, 0));  // marked in hour 14, not in the current hour
  EXPECT_FALSE(Click(Second, 42, 14, 23));
  // Row 1 reads slot 1, which holds no map.
  EXPECT_FALSE(ResolveTimeBarClick(marks, TimeBarCell{1, Hour, 14}, 14, 23));  // another row
}

}  // namespace
