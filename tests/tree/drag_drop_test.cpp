// Double-click and drag and drop from the two trees: which record reaches the
// main window, where the drop lands, and what a move drop does to the tree.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include "tree/drag_drop_tree_ctrl.h"
#include "tree/tree_view_dlg.h"
#include "tree/view_groups.h"
#include "tree_test_support.h"

namespace {

auto Fields(const _DRAGTREEITEM& d) {
  return std::make_tuple(d.hItem, d.bGroup, d.nKind, d.nGroup, d.nServer, d.nChannel, d.nCount);
}

class DragDropTest : public ::testing::Test {
 protected:
  DragDropTest() {
    host.resize(800, 600);
    AddRecords({{"A", "Gate", kUserCameraType, "10.0.0.1"},
                {"B", "Yard", 516, "10.0.0.2"},
                {"C", "Dock", kUserCameraType, "0.0.0.0"}});
    panel.Create(&host);
    panel.setGeometry(0, 0, 245, 526);
    panel.show();
    host.show();
    (void)QTest::qWaitForWindowExposed(&host);
  }
  ~DragDropTest() override {
    CDragDropTreeCtrl::SetDragRunner(nullptr);
    g_dbSession.RemoveAll();
    g_viewGroups.clear();
  }

  // A double-click as the window system delivers it: a click, then a press
  // that arrives as a double-click.
  void DoubleClick(CDragDropTreeCtrl& tree, QTreeWidgetItem* item) {
    const QPoint pos = tree.visualItemRect(item).center();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, pos);
  }

  // Presses on `item` and moves the mouse with the button held until the tree
  // starts its drag.
  void DragOut(CDragDropTreeCtrl& tree, QTreeWidgetItem* item) {
    const QPoint start = tree.visualItemRect(item).center();
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, start);
    const int before = drags;
    // The drag's own loop takes the mouse once it starts.
    for (int step = 1; step <= 4 && drags == before; ++step) {
      const QPoint pos = start + QPoint(step * QApplication::startDragDistance(), step * 3);
      QMouseEvent move(QEvent::MouseMove, pos, tree.viewport()->mapToGlobal(pos), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(tree.viewport(), &move);
    }
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, start);
  }

  // Installs a drag that enters `host`, moves to `point` and drops there
  // with `modifiers`, the way the window system delivers a drag in progress.
  void DropOnHostAt(QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    CDragDropTreeCtrl::SetDragRunner([this, point, modifiers](QDrag& drag) {
      ++drags;
      const Qt::DropActions allowed = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
      QDragEnterEvent enter(point, allowed, drag.mimeData(), Qt::LeftButton, modifiers);
      QApplication::sendEvent(&host, &enter);
      if (!enter.isAccepted()) return Qt::IgnoreAction;
      QDragMoveEvent move(point, allowed, drag.mimeData(), Qt::LeftButton, modifiers);
      QApplication::sendEvent(&host, &move);
      QDropEvent drop(point, allowed, drag.mimeData(), Qt::LeftButton, modifiers);
      QApplication::sendEvent(&host, &drop);
      return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    });
  }

  QWidget host;
  CTreeViewDlg panel;
  RecordingDropSink sink;
  int drags = 0;
};

TEST_F(DragDropTest, DoubleClickHandsTheSelectedItemsRecordToDropCameraOnSlot) {
  CDragDropTreeCtrl& cam = panel.m_cameraTree;
  QTreeWidgetItem* yard = cam.topLevelItem(1);
  cam.expandItem(yard);
  QTreeWidgetItem* ch3 = yard->child(2);
  DoubleClick(cam, ch3);
  ASSERT_EQ(sink.onSlot.size(), 1u);
  EXPECT_EQ(Fields(sink.onSlot[0]), std::make_tuple(static_cast<const void*>(ch3), 0, 2, -1, 1, 2, 0));

  // In the view tree the record carries the group; an unavailable record's
  // item goes through unchanged (the main window binds nothing for it).
  panel.ShowViewTree();
  CDragDropTreeCtrl& view = panel.m_viewTree;
  QTreeWidgetItem* gate = view.topLevelItem(0)->child(0);
  view.expandItem(view.topLevelItem(0));
  DoubleClick(view, gate);
  ASSERT_EQ(sink.onSlot.size(), 2u);
  EXPECT_EQ(Fields(sink.onSlot[1]), std::make_tuple(static_cast<const void*>(gate), 0, 2, 0, 0, 0, 1));

  panel.ShowCameraTree();
  DoubleClick(cam, cam.topLevelItem(2));
  ASSERT_EQ(sink.onSlot.size(), 3u);
  EXPECT_EQ(sink.onSlot[2].nCount, -1);
  EXPECT_TRUE(sink.atPoint.empty());
}

TEST_F(DragDropTest, DoubleClickStillExpandsAndCollapsesAndRemovesNothing) {
  CDragDropTreeCtrl& cam = panel.m_cameraTree;
  QTreeWidgetItem* yard = cam.topLevelItem(1);
  ASSERT_FALSE(yard->isExpanded());
  DoubleClick(cam, yard);
  EXPECT_TRUE(yard->isExpanded());
  DoubleClick(cam, yard);
  EXPECT_FALSE(yard->isExpanded());
  EXPECT_EQ(sink.onSlot.size(), 2u);
  EXPECT_EQ(sink.onSlot[0].nCount, 4);
  EXPECT_EQ(cam.topLevelItemCount(), 3);
}

TEST_F(DragDropTest, DoubleClickWithNothingSelectedDoesNothing) {
  CDragDropTreeCtrl& cam = panel.m_cameraTree;
  cam.clearSelection();
  const QPoint empty(cam.viewport()->width() / 2, cam.viewport()->height() - 4);
  ASSERT_EQ(cam.itemAt(empty), nullptr);
  QTest::mouseClick(cam.viewport(), Qt::LeftButton, {}, empty);
  QTest::mouseDClick(cam.viewport(), Qt::LeftButton, {}, empty);
  EXPECT_TRUE(sink.onSlot.empty());
}

TEST_F(DragDropTest, DropResolvesTheSourceTreesSelectedItemAtTheDropPoint) {
  // The camera tree has its own selection; the drag comes from the view tree.
  panel.m_cameraTree.setCurrentItem(panel.m_cameraTree.topLevelItem(0));
  panel.ShowViewTree();
  CDragDropTreeCtrl& view = panel.m_viewTree;
  QTreeWidgetItem* groupB = view.topLevelItem(1);
  DropOnHostAt(QPoint(500, 120));
  DragOut(view, groupB);

  ASSERT_EQ(drags, 1);
  ASSERT_EQ(sink.atPoint.size(), 1u);
  EXPECT_EQ(Fields(sink.atPoint[0].first),
            std::make_tuple(static_cast<const void*>(groupB), 1, 1, 1, -1, -1, 1));
  EXPECT_EQ(sink.atPoint[0].second, QPoint(500, 120));
  EXPECT_EQ(view.currentItem(), groupB);
  EXPECT_EQ(view.topLevelItemCount(), 3);  // a copy leaves the item
  EXPECT_TRUE(sink.onSlot.empty());
  EXPECT_EQ(g_hDragSourceTree, nullptr);
}

TEST_F(DragDropTest, DropPointIsInTheMainWindowsClientCoordinates) {
  // A target registered on a child window still reports window coordinates.
  QWidget child(&host);
  child.setGeometry(300, 50, 200, 200);
  child.show();
  CTreeDropTarget target;
  ASSERT_EQ(target.Register(&child), 1);
  CDragDropTreeCtrl& cam = panel.m_cameraTree;
  CDragDropTreeCtrl::SetDragRunner([&](QDrag& drag) {
    const QPoint local(10, 20);
    QDragEnterEvent enter(local, Qt::CopyAction, drag.mimeData(), Qt::LeftButton, {});
    QApplication::sendEvent(&child, &enter);
    QDropEvent drop(local, Qt::CopyAction, drag.mimeData(), Qt::LeftButton, {});
    QApplication::sendEvent(&child, &drop);
    return drop.dropAction();
  });
  cam.BeginDrag(cam.topLevelItem(0));
  ASSERT_EQ(sink.atPoint.size(), 1u);
  EXPECT_EQ(sink.atPoint[0].second, QPoint(310, 70));
  EXPECT_EQ(target.m_pSourceTree, &cam);
}

TEST_F(DragDropTest, ShiftDropMovesTheItemOutOfItsTreeUntilTheNextRebuild) {
  CDragDropTreeCtrl& cam = panel.m_cameraTree;
  QTreeWidgetItem* gate = cam.topLevelItem(0);
  const size_t records = cam.m_items.size();
  DropOnHostAt(QPoint(400, 300), Qt::ShiftModifier);
  DragOut(cam, gate);

  ASSERT_EQ(sink.atPoint.size(), 1u);
  EXPECT_EQ(sink.atPoint[0].first.nServer, 0);
  ASSERT_EQ(cam.topLevelItemCount(), 2);
  EXPECT_EQ(cam.topLevelItem(0)->text(0), "[B] Yard");
  EXPECT_EQ(cam.m_items.size(), records);

  panel.RebuildTrees();
  EXPECT_EQ(cam.topLevelItemCount(), 3);
}

TEST_F(DragDropTest, RebuildDuringAMoveDragDeletesNothingTwice) {
  CDragDropTreeCtrl& cam = panel.m_cameraTree;
  CDragDropTreeCtrl::SetDragRunner([&](QDrag&) {
    panel.RebuildTrees();  // a log-off while the drag runs
    return Qt::MoveAction;
  });
  cam.BeginDrag(cam.topLevelItem(1));
  EXPECT_EQ(cam.topLevelItemCount(), 3);
}

TEST_F(DragDropTest, DragsFromOutsideTheTreesAreRefused) {
  QMimeData files;
  files.setText("file:///etc/passwd");
  panel.m_cameraTree.setCurrentItem(panel.m_cameraTree.topLevelItem(0));
  QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, &files, Qt::LeftButton, {});
  QApplication::sendEvent(&host, &enter);
  EXPECT_FALSE(enter.isAccepted());
  QDropEvent drop(QPoint(400, 300), Qt::CopyAction, &files, Qt::LeftButton, {});
  QApplication::sendEvent(&host, &drop);
  EXPECT_FALSE(drop.isAccepted());
  EXPECT_TRUE(sink.atPoint.empty());
}

TEST_F(DragDropTest, TheWindowTakesOneDropTarget) {
  QWidget other;
  EXPECT_EQ(panel.m_cameraTree.m_dropTarget.Register(&other), 1);
  EXPECT_EQ(panel.m_viewTree.m_dropTarget.Register(&other), 0);
  EXPECT_TRUE(other.acceptDrops());
  EXPECT_EQ(panel.m_viewTree.m_dropTarget.Register(&host), 0);  // taken by the panel's Create
}

}  // namespace
