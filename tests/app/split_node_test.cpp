// Split-tree geometry driven without windows: fake panes record where the
// layout puts them.
#include "app/split_node.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

void PrintTo(const SplitRect& r, std::ostream* os) {
  *os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}

namespace {

class FakePane : public ISplitPane {
 public:
  FakePane(int w, int h) : rect{0, 0, w, h} {}
  SplitRect PaneRect() const override { return rect; }
  void MovePane(const SplitRect& r) override { rect = r; }
  void ShowPane(bool v) override { visible = v; }
  SplitRect rect;
  bool visible = true;
};

// The main window's tree: camera tree over calendar, camera view over control
// panel, the two columns side by side.
struct MainTree {
  FakePane tree{240, 480};
  FakePane calendar{240, 200};
  FakePane view{760, 620};
  FakePane control{760, 166};
  SPLITNODE root;
  SPLITNODE* left = new SPLITNODE;
  SPLITNODE* right = new SPLITNODE;

  MainTree() {
    root.orientation = kSplitSideBySide;
    left->orientation = kSplitStacked;
    right->orientation = kSplitStacked;
    root.SetChildNode(1, left);
    root.SetChildNode(2, right);
    left->SetChildPane(1, &tree, 220, 240);
    left->SetChildPane(2, &calendar, 240, 200);
    right->SetChildPane(1, &view, 640, 480);
    right->SetChildPane(2, &control, 640, 120);
    // As the main window does: a first layout over the area, then a relayout
    // at that size. The left column's minimum width (its widest pane plus a
    // bar) is 245, so the first pass widens it from its initial 240.
    root.Layout(0, 0, 1024, 731, 1);
    root.Relayout(-1, -1, 1);
  }
};

TEST(SplitNode, MinimumSizesAddBarsAlongTheSplit) {
  MainTree t;
  EXPECT_EQ(t.left->MinWidth(), 245);   // max(220, 240) + 5
  EXPECT_EQ(t.left->MinHeight(), 445);  // 240 + 200 + 5
  EXPECT_EQ(t.root.MinWidth(), 895);    // 245 + 645 + 5
  EXPECT_EQ(t.root.MinHeight(), 610);   // max(445, 605) + 5
}

TEST(SplitNode, FirstLayoutKeepsTheLowerPanesAndTheLeftColumn) {
  MainTree t;
  EXPECT_EQ(t.tree.rect, (SplitRect{0, 0, 245, 526}));
  EXPECT_EQ(t.calendar.rect, (SplitRect{0, 531, 245, 200}));
  EXPECT_EQ(t.view.rect, (SplitRect{250, 0, 774, 560}));
  EXPECT_EQ(t.control.rect, (SplitRect{250, 565, 774, 166}));
  EXPECT_EQ(t.root.bar, (SplitRect{245, 0, 5, 731}));
  EXPECT_EQ(t.left->bar, (SplitRect{0, 526, 245, 5}));
  EXPECT_EQ(t.right->bar, (SplitRect{250, 560, 774, 5}));
}

struct ResizeCase {
  const char* name;
  int width, height;
  SplitRect tree, calendar, view, control;
};

void PrintTo(const ResizeCase& c, std::ostream* os) { *os << c.width << " x " << c.height; }

class SplitNodeResize : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(SplitNodeResize, OnlyTheCameraTreeAndViewChangeDownToTheirMinimum) {
  const ResizeCase& c = GetParam();
  MainTree t;
  t.root.Relayout(c.width, c.height, 1);
  EXPECT_EQ(t.tree.rect, c.tree);
  EXPECT_EQ(t.calendar.rect, c.calendar);
  EXPECT_EQ(t.view.rect, c.view);
  EXPECT_EQ(t.control.rect, c.control);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SplitNodeResize,
    ::testing::Values(
        // Larger: the lower panes and the left column keep their sizes.
        ResizeCase{"Larger", 1400, 1000, {0, 0, 245, 795}, {0, 800, 245, 200}, {250, 0, 1150, 829},
                   {250, 834, 1150, 166}},
        // Smaller than the tree's minimum: the tree keeps its minimum size and
        // runs past the area; the camera view stops at its minimum height and
        // the control panel gives up the rest.
        ResizeCase{"BelowTheMinimum", 700, 500, {0, 0, 245, 405}, {0, 410, 245, 200}, {250, 0, 645, 480},
                   {250, 485, 645, 125}}),
    [](const ::testing::TestParamInfo<ResizeCase>& info) { return std::string(info.param.name); });

TEST(SplitNode, HitTestFindsBarsAndTheirCursors) {
  MainTree t;
  SplitCursor cursor = SplitCursor::None;
  EXPECT_EQ(t.root.HitTest(247, 300, &cursor), &t.root);
  EXPECT_EQ(cursor, SplitCursor::SizeHorizontal);
  EXPECT_EQ(t.root.HitTest(100, 528, &cursor), t.left);
  EXPECT_EQ(cursor, SplitCursor::SizeVertical);
  EXPECT_EQ(t.root.HitTest(600, 562, &cursor), t.right);
  EXPECT_EQ(t.root.HitTest(600, 300, &cursor), nullptr);
  EXPECT_EQ(cursor, SplitCursor::None);
  EXPECT_EQ(t.root.HitTest(250, 300, &cursor), nullptr);  // first column of the view
  EXPECT_EQ(t.root.HitTest(244, 300, &cursor), nullptr);  // last column of the tree
}

TEST(SplitNode, CanDragToKeepsBothSidesAtTheirMinimum) {
  MainTree t;
  // Left side needs 245 (the column with its bar), right side 645.
  EXPECT_FALSE(t.root.CanDragTo(244, 10));
  EXPECT_TRUE(t.root.CanDragTo(245, 10));
  EXPECT_TRUE(t.root.CanDragTo(379, 10));
  EXPECT_FALSE(t.root.CanDragTo(380, 10));
  EXPECT_FALSE(t.left->CanDragTo(10, 239));
  EXPECT_TRUE(t.left->CanDragTo(10, 240));
  EXPECT_TRUE(t.left->CanDragTo(10, 531));
  EXPECT_FALSE(t.left->CanDragTo(10, 532));
}

TEST(SplitNode, EndDragBeyondTheRangeStopsAtTheNearestAllowedPlace) {
  MainTree t;
  t.left->EndDrag(10, 5000);
  EXPECT_EQ(t.tree.rect.height, 531);
  EXPECT_EQ(t.calendar.rect.y, 536);
  t.left->EndDrag(10, -50);
  EXPECT_EQ(t.tree.rect.height, 240);
  EXPECT_EQ(t.calendar.rect, (SplitRect{0, 245, 245, 486}));

  t.root.EndDrag(5000, 10);
  EXPECT_EQ(t.tree.rect.width, 379);
  // The right column's minimum (645) counts a bar of its own, so at the
  // farthest place it runs 5 pixels past the area.
  EXPECT_EQ(t.view.rect, (SplitRect{384, 0, 645, 560}));
  t.root.EndDrag(300, 10);
  EXPECT_EQ(t.tree.rect.width, 300);
  EXPECT_EQ(t.calendar.rect.width, 300);  // the whole column follows
  EXPECT_EQ(t.view.rect.x, 305);
}

TEST(SplitNode, HiddenSecondChildLeavesNoBarAndGetsItsRoomBack) {
  MainTree t;
  t.right->ShowSecond(0);
  t.root.Relayout(-1, -1, 0);
  EXPECT_FALSE(t.control.visible);
  EXPECT_EQ(t.view.rect, (SplitRect{250, 0, 774, 731}));
  EXPECT_TRUE(t.right->bar.IsEmpty());
  EXPECT_EQ(t.root.HitTest(600, 562, nullptr), nullptr);

  t.right->ShowSecond(1);
  t.root.Relayout(-1, -1, 0);
  EXPECT_TRUE(t.control.visible);
  EXPECT_EQ(t.view.rect, (SplitRect{250, 0, 774, 560}));
  EXPECT_EQ(t.control.rect, (SplitRect{250, 565, 774, 166}));
  EXPECT_EQ(t.right->bar, (SplitRect{250, 560, 774, 5}));
}

TEST(SplitNode, HidingAColumnHidesItsPanesAndKeepsTheirOwnState) {
  MainTree t;
  t.left->ShowSecond(0);
  t.root.ShowFirst(0);
  t.root.Relayout(-1, -1, 0);
  EXPECT_FALSE(t.tree.visible);
  EXPECT_FALSE(t.calendar.visible);
  EXPECT_EQ(t.view.rect, (SplitRect{0, 0, 1024, 560}));
  EXPECT_EQ(t.root.HitTest(100, 528, nullptr), nullptr);

  t.root.ShowFirst(1);
  EXPECT_TRUE(t.tree.visible);
  EXPECT_FALSE(t.calendar.visible);  // still hidden inside its column
}

}  // namespace
