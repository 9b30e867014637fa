// Layout, hit test, placement and access keys of the popup menu, without a
// window.
#include "app/popup_menu_layout.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

PopupMenuItem Item(unsigned flags, const char* text, int command = 0) {
  PopupMenuItem item;
  item.flags = flags;
  item.text = QString::fromUtf8(text);
  item.command = command;
  return item;
}

// Separator, bold, greyed and not-selectable items in one menu; every text is
// measured as 10 pixels per character.
std::vector<PopupMenuItem> SampleMenu() {
  std::vector<PopupMenuItem> items = {
      Item(0, "&Disconnect", 1),        // 0: top 3
      Item(kPopupSeparator, ""),        // 1: top 20
      Item(kPopupBold, "Bold wide item", 2),  // 2: top 25
      Item(kPopupNotSelectable, "Title"),     // 3: top 42
      Item(kPopupGreyed, "&Greyed", 3),       // 4: top 59
  };
  LayoutPopupMenu(items, [](const PopupMenuItem& item) { return 10 * int(item.text.size()); });
  return items;
}

TEST(PopupMenuLayout, StacksItemsAndSizesTheMenu) {
  std::vector<PopupMenuItem> items = SampleMenu();
  const QSize size = LayoutPopupMenu(items, [](const PopupMenuItem& item) {
    return 10 * int(item.text.size());
  });
  const int tops[] = {3, 20, 25, 42, 59};
  const int heights[] = {17, 5, 17, 17, 17};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(items[i].top, tops[i]) << i;
    EXPECT_EQ(items[i].height, heights[i]) << i;
  }
  EXPECT_EQ(size.width(), 140 + 42);  // "Bold wide item" is the widest text
  EXPECT_EQ(size.height(), 76 + 2);   // final y 76
}

TEST(PopupMenuLayout, EmptyMenuIsMarginsOnly) {
  std::vector<PopupMenuItem> items;
  EXPECT_EQ(LayoutPopupMenu(items, [](const PopupMenuItem&) { return 99; }), QSize(42, 5));
}

struct HitCase {
  int x, y, expected;
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << "(" << c.x << ", " << c.y << ")"; }

class PopupMenuHit : public ::testing::TestWithParam<HitCase> {};

TEST_P(PopupMenuHit, FindsSelectableItemUnderPoint) {
  const std::vector<PopupMenuItem> items = SampleMenu();
  const QSize client(182, 78);
  const HitCase c = GetParam();
  EXPECT_EQ(PopupMenuHitTest(items, client, QPoint(c.x, c.y)), c.expected)
      << "at (" << c.x << ", " << c.y << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Points, PopupMenuHit,
    ::testing::Values(HitCase{50, 10, 0},    // inside the first item
                      HitCase{2, 10, -1},    // x of 2 or less is the frame
                      HitCase{3, 10, 0},
                      HitCase{50, 2, -1},    // y of 2 or less
                      HitCase{181, 10, 0},   // last column of the client area
                      HitCase{182, 10, -1},  // beyond the client rectangle
                      HitCase{50, 78, -1},
                      HitCase{50, 20, -1},   // the boundary between two items
                      HitCase{50, 22, -1},   // separator
                      HitCase{50, 30, 2},    // bold item
                      HitCase{50, 50, -1},   // not selectable
                      HitCase{50, 60, 4},    // greyed items can still be hit
                      HitCase{50, 76, -1},   // below the last item, inside the margin
                      HitCase{-5, -5, -1}));

struct PlaceCase {
  const char* name;
  QPoint at;
  QPoint expected;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class PopupMenuPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PopupMenuPlace, FitsRightAndBottomEdgesOfTheMonitorHoldingThePoint) {
  // Primary 1920 x 1080; a second monitor to the right, taller; a third to
  // the left at negative coordinates.
  const std::vector<QRect> monitors = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024 + 200),
                                       QRect(-1280, 100, 1280, 1024)};
  const QSize menu(150, 100);
  const PlaceCase c = GetParam();
  EXPECT_EQ(PlacePopupMenu(c.at, menu, monitors), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Points, PopupMenuPlace,
    ::testing::Values(
        PlaceCase{"middle", {500, 400}, {500, 400}},
        PlaceCase{"exactly fits", {1770, 980}, {1770, 980}},
        PlaceCase{"near right edge", {1800, 400}, {1770, 400}},
        PlaceCase{"near bottom edge", {500, 1050}, {500, 980}},
        PlaceCase{"near bottom-right corner", {1919, 1079}, {1770, 980}},
        PlaceCase{"left and top edges stay", {0, 0}, {0, 0}},
        PlaceCase{"second monitor right edge", {3150, 500}, {3050, 500}},
        PlaceCase{"second monitor is taller", {2000, 1150}, {2000, 1124}},
        PlaceCase{"negative monitor right edge", {-60, 300}, {-150, 300}},
        PlaceCase{"negative monitor bottom", {-900, 1100}, {-900, 1024}},
        // Held by no monitor: the primary's edges apply.
        PlaceCase{"outside every monitor", {-1300, 50}, {-1300, 50}},
        PlaceCase{"below every monitor", {100, 1500}, {100, 980}}));

TEST(PopupMenuPlace, NoMonitorsLeavesThePoint) {
  EXPECT_EQ(PlacePopupMenu(QPoint(5000, 5000), QSize(100, 100), {}), QPoint(5000, 5000));
}

TEST(PopupMenuAccessKey, ChoosesFirstEnabledItemWithThatLetter) {
  const std::vector<PopupMenuItem> items = {
      Item(kPopupSeparator, "&s"),         // separators never match
      Item(kPopupNotSelectable, "&Title"),  // nor items that cannot be selected
      Item(kPopupGreyed, "&Greyed", 1),     // nor greyed ones
      Item(0, "E&xit", 99),
      Item(0, "&Full screen", 25),
      Item(0, "&full again", 26),
      Item(0, "trailing &", 7),
      Item(0, "no key", 8),
  };
  EXPECT_EQ(PopupAccessKeyItem(items, QChar('x')), 3);
  EXPECT_EQ(PopupAccessKeyItem(items, QChar('X')), 3);  // lower-cased before comparing
  EXPECT_EQ(PopupAccessKeyItem(items, QChar('f')), 4);  // the first one wins
  EXPECT_EQ(PopupAccessKeyItem(items, QChar('s')), -1);
  EXPECT_EQ(PopupAccessKeyItem(items, QChar('t')), -1);
  EXPECT_EQ(PopupAccessKeyItem(items, QChar('g')), -1);
  EXPECT_EQ(PopupAccessKeyItem(items, QChar('n')), -1);  // letter not after "&"
  EXPECT_EQ(PopupAccessKeyItem(items, QChar(' ')), -1);
}

TEST(PopupMenuLayout, SubmenuOpensOverTheRightEdgeAboveTheItem) {
  PopupMenuItem item;
  item.top = 42;
  EXPECT_EQ(PopupSubmenuOrigin(item, 120), QPoint(115, 39));
}

}  // namespace
