// The split picker's geometry and hit test.
#include "playback/view_split_menu_layout.h"

#include <gtest/gtest.h>

namespace {

TEST(SplitMenuLayout, TwoPicturesInOneRowAsTheMainWindowOffersThem) {
  const SplitMenuLayout layout = LayoutSplitMenu(2, 1, 32, 24);
  EXPECT_EQ(layout.columns, 2);
  EXPECT_EQ(layout.windowWidth, 102);
  EXPECT_EQ(layout.windowHeight, 50);
  ASSERT_EQ(layout.items.size(), 2u);
  EXPECT_EQ(layout.items[0], (Rect{10, 10, 42, 34}));
  EXPECT_EQ(layout.items[1], (Rect{54, 10, 86, 34}));
}

TEST(SplitMenuLayout, GridOfSeveralRowsAndDegenerateInput) {
  const SplitMenuLayout grid = LayoutSplitMenu(6, 2, 32, 24);
  EXPECT_EQ(grid.columns, 3);
  EXPECT_EQ(grid.windowWidth, 3 * 44 + 14);
  EXPECT_EQ(grid.windowHeight, 2 * 36 + 14);
  EXPECT_EQ(grid.items[4], (Rect{54, 46, 86, 70}));  // column 1, row 1

  EXPECT_TRUE(LayoutSplitMenu(0, 1, 32, 24).items.empty());
  EXPECT_TRUE(LayoutSplitMenu(2, 0, 32, 24).items.empty());  // no division by zero
  EXPECT_TRUE(LayoutSplitMenu(1, 2, 32, 24).items.empty());  // fewer items than rows
  EXPECT_TRUE(LayoutSplitMenu(2, 1, 32, 0).items.empty());   // no strip
}

TEST(SplitMenuLayout, HitTestEnlargesEveryPictureBySixPixels) {
  const SplitMenuLayout layout = LayoutSplitMenu(2, 1, 32, 24);
  const struct {
    int x, y, item;
  } cases[] = {
      {5, 20, 0},   {4, 20, 0},  {3, 20, -1},  // left margin of the first picture
      {47, 20, 0},  {48, 20, 1},              // the enlarged pictures meet
      {91, 20, 1},  {92, 20, -1},             // right margin of the second
      {20, 4, 0},   {20, 3, -1},              // above
      {20, 39, 0},  {20, 40, -1},             // below
      {-30, 20, -1}, {70, -10, -1}, {200, 20, -1},  // outside the window (captured)
  };
  for (const auto& c : cases)
    EXPECT_EQ(SplitMenuHitTest(layout, c.x, c.y), c.item) << "at " << c.x << "," << c.y;
}

TEST(SplitMenuLayout, TwelvePicturesInTwoRowsOfSix) {
  const SplitMenuLayout layout = LayoutSplitMenu(12, 2, 32, 24);
  EXPECT_EQ(layout.columns, 6);
  EXPECT_EQ(layout.windowWidth, 278);
  EXPECT_EQ(layout.windowHeight, 86);
  const struct {
    int x, y, item;
  } cases[] = {
      {4, 4, 0},    {3, 20, -1},                // first picture and its left margin
      {47, 20, 0},  {48, 20, 1},                // neighbours meet in a row
      {20, 39, 0},  {20, 40, 6},                // and between the rows
      {267, 75, 11}, {268, 75, -1}, {20, 76, -1},  // last picture's far margins
      {230, 58, 11}, {186, 58, 10}, {142, 10, 3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SplitMenuHitTest(layout, c.x, c.y), c.item) << "at " << c.x << "," << c.y;
}

}  // namespace
