// The split dialog with real child widgets and real mouse and key events.
#include "app/split_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace {

// The fixture builds two stacked columns side by side, with the same sizes as the node-level test,
// inside a 1024 x 768 dialog.
class SplitDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dlg.resize(1024, 768);
    root = dlg.AddNode(kSplitSideBySide, nullptr, 0, 1);
    left = dlg.AddNode(kSplitStacked, root, 1, 1);
    right = dlg.AddNode(kSplitStacked, root, 2, 1);
    dlg.AttachPane(left, &tree, 1, 220, 240, 240, 480);
    dlg.AttachPane(left, &calendar, 2, 240, 200, 240, 200);
    dlg.AttachPane(right, &view, 1, 640, 480, 760, 620);
    dlg.AttachPane(right, &control, 2, 640, 120, 760, 166);
    // 768 - 37 = 731 is the height the panes fill: the calendar ends at 531 + 200 = 731.
    dlg.ReserveBottom(37);
    // -1, -1 lays the tree out again at its current size.
    root->Relayout(-1, -1, 1);
    dlg.show();
  }

  // A move with the left button held, as during a drag.
  void DragTo(QPoint p) { QTest::mouseMove(&dlg, p); }
  // Sending the move with no button held changes only the cursor and never starts or continues a
  // drag.
  void Hover(QPoint p) {
    QMouseEvent move(QEvent::MouseMove, p, dlg.mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&dlg, &move);
  }

  CSplitDialog dlg;
  // These are declared after dlg, so they are destroyed first and take themselves out of its
  // children before dlg would delete them.
  QWidget tree{&dlg}, calendar{&dlg}, view{&dlg}, control{&dlg};
  SPLITNODE* root = nullptr;
  SPLITNODE* left = nullptr;
  SPLITNODE* right = nullptr;
};

// Traced at 1024 x 731: the left column is 245 wide, its bar covers x 245..249 and the view starts
// at 250 with width 774. The calendar's 200 rows start at 531, the bar covers y 526..530 and the
// tree gets 526.
TEST_F(SplitDialogTest, PanesFillTheAreaAboveTheReservedStrip) {
  EXPECT_EQ(tree.geometry(), QRect(0, 0, 245, 526));
  EXPECT_EQ(calendar.geometry(), QRect(0, 531, 245, 200));
  EXPECT_EQ(view.geometry(), QRect(250, 0, 774, 560));
  EXPECT_EQ(control.geometry(), QRect(250, 565, 774, 166));
}

// At 1300 x 900 the area is 863 high, so the calendar starts at 663 and the tree gets 658.
// Resizing to 800 x 600 is refused at 1024 x 768, and the panes return to their first places.
TEST_F(SplitDialogTest, ResizeKeepsLowerPanesAndLeftColumnAndHoldsTheMinimumWindow) {
  dlg.resize(1300, 900);
  EXPECT_EQ(tree.geometry(), QRect(0, 0, 245, 658));
  EXPECT_EQ(calendar.geometry(), QRect(0, 663, 245, 200));
  EXPECT_EQ(view.geometry(), QRect(250, 0, 1050, 692));
  EXPECT_EQ(control.geometry(), QRect(250, 697, 1050, 166));

  dlg.resize(800, 600);
  EXPECT_EQ(dlg.size(), QSize(1024, 768));
  EXPECT_EQ(control.geometry(), QRect(250, 565, 774, 166));
}

// x 247 lies inside the column bar and y 528 inside the left stacked bar. Point (600, 300) is
// inside the view.
TEST_F(SplitDialogTest, CursorShowsTheBarDirection) {
  Hover({247, 300});
  EXPECT_EQ(dlg.cursor().shape(), Qt::SizeHorCursor);
  Hover({100, 528});
  EXPECT_EQ(dlg.cursor().shape(), Qt::SizeVerCursor);
  Hover({600, 300});
  EXPECT_EQ(dlg.cursor().shape(), Qt::ArrowCursor);
}

// At 900 the view would get less than its 645 minimum, so the bar stays at 300, the last place
// accepted. The release clamps it to 1024 - 645 = 379, and the view starts at 384 and runs 5
// pixels past the area.
TEST_F(SplitDialogTest, DragBarStopsAtTheLastAllowedPlaceAndReleaseClamps) {
  QTest::mousePress(&dlg, Qt::LeftButton, {}, {247, 300});
  ASSERT_TRUE(dlg.IsDragging());
  EXPECT_EQ(dlg.DragBarRect(), QRect(247, 0, 5, 731));
  DragTo({300, 300});
  EXPECT_EQ(dlg.DragBarRect(), QRect(300, 0, 5, 731));
  DragTo({900, 300});  // the view would be narrower than its minimum
  EXPECT_EQ(dlg.DragBarRect(), QRect(300, 0, 5, 731));
  EXPECT_EQ(tree.width(), 245);  // nothing moves before the release

  QTest::mouseRelease(&dlg, Qt::LeftButton, {}, {900, 300});
  EXPECT_FALSE(dlg.IsDragging());
  EXPECT_TRUE(dlg.DragBarRect().isNull());
  EXPECT_EQ(tree.geometry(), QRect(0, 0, 379, 526));
  EXPECT_EQ(calendar.width(), 379);
  EXPECT_EQ(view.geometry(), QRect(384, 0, 645, 560));
}

// The press at y 562 hits the right column's bar (560..564). Dropping it at 500 gives the view 500
// rows and the control panel 731 - 505 = 226.
TEST_F(SplitDialogTest, DragWithinRangeMovesTheStackedBar) {
  QTest::mousePress(&dlg, Qt::LeftButton, {}, {600, 562});
  DragTo({600, 500});
  QTest::mouseRelease(&dlg, Qt::LeftButton, {}, {600, 500});
  EXPECT_EQ(view.geometry(), QRect(250, 0, 774, 500));
  EXPECT_EQ(control.geometry(), QRect(250, 505, 774, 226));
}

// Escape ends the drag, so the later release moves nothing.
TEST_F(SplitDialogTest, EscapeDuringADragLeavesEveryPaneWhereItWas) {
  const QRect before[] = {tree.geometry(), calendar.geometry(), view.geometry(), control.geometry()};
  QTest::mousePress(&dlg, Qt::LeftButton, {}, {100, 528});
  DragTo({100, 300});
  ASSERT_EQ(dlg.DragBarRect(), QRect(0, 300, 245, 5));
  // The key goes to a pane with the focus, not to the dialog.
  tree.setFocusPolicy(Qt::StrongFocus);
  tree.setFocus();
  QTest::keyClick(&tree, Qt::Key_Escape);
  EXPECT_FALSE(dlg.IsDragging());
  EXPECT_TRUE(dlg.DragBarRect().isNull());
  QTest::mouseRelease(&dlg, Qt::LeftButton, {}, {100, 300});
  EXPECT_EQ(tree.geometry(), before[0]);
  EXPECT_EQ(calendar.geometry(), before[1]);
  EXPECT_EQ(view.geometry(), before[2]);
  EXPECT_EQ(control.geometry(), before[3]);
}

// Hiding the second child gives the tree all 731 rows and removes the bar, so y 528 shows the
// arrow.
TEST_F(SplitDialogTest, HidingAndShowingASecondChild) {
  dlg.ShowPaneChild(left, 0, 2);
  EXPECT_FALSE(calendar.isVisible());
  EXPECT_EQ(tree.geometry(), QRect(0, 0, 245, 731));
  Hover({100, 528});
  EXPECT_EQ(dlg.cursor().shape(), Qt::ArrowCursor);

  dlg.ShowPaneChild(left, 1, 2);
  EXPECT_TRUE(calendar.isVisible());
  EXPECT_EQ(tree.geometry(), QRect(0, 0, 245, 526));
  EXPECT_EQ(calendar.geometry(), QRect(0, 531, 245, 200));
}

}  // namespace
