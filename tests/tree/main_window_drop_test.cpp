// Drops and double-clicks from the trees of the real main window end up as
// slot bindings of its camera view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QTest>

#include "app/roreruv_dlg.h"
#include "config/system_config.h"
#include "message_box_recorder.h"
#include "playback/view_slot.h"
#include "temp_dir.h"
#include "tree/view_groups.h"
#include "tree_test_support.h"

namespace {

class MainWindowDropTest : public ::testing::Test {
 protected:
  MainWindowDropTest() {
    // Set before the dialog is built, so the drive it uses is the TempDir, which is removed with
    // the fixture.
    qputenv("RORERUV_DRIVE_C", QByteArray::fromStdString(drive.Path()));
    AddRecords({{"A", "Gate", kUserCameraType, "10.0.0.1"},
                {"B", "Yard", kUserCameraType, "10.0.0.2"}});
    dlg = std::make_unique<CRoreruvDlg>();
    dlg->OnInitDialog();
    dlg->show();
    // Rebuilds both trees from the two records above, so topLevelItem(0) is Gate and
    // topLevelItem(1) is Yard.
    dlg->m_treeDlg.RebuildTrees();
  }
  ~MainWindowDropTest() override {
    CDragDropTreeCtrl::SetDragRunner(nullptr);
    // The dialog goes first, while the session and view groups it was built from still hold their
    // contents.
    dlg.reset();
    g_dbSession.RemoveAll();
    g_viewGroups.clear();
  }

  // The centre of a view slot in the main window's client coordinates.
  QPoint SlotCentre(int slot) {
    const Rect& r = dlg->m_cameraViewDlg.Core().Slot(slot).rect;
    // Integer midpoint of the slot rectangle: for example, left 0 and right 101 give 50. mapTo
    // then turns it into main window coordinates, where drops arrive.
    const QPoint inView((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    return dlg->m_cameraViewDlg.mapTo(dlg.get(), inView);
  }

  // Drags `item` and drops it on the main window at `point`.
  void DragTo(CDragDropTreeCtrl& tree, QTreeWidgetItem* item, QPoint point) {
    // Stands in for the window system's drag loop. It sends enter, then drop, straight to the main
    // window and reports the accepted action, or IgnoreAction when refused.
    CDragDropTreeCtrl::SetDragRunner([&](QDrag& drag) {
      QDragEnterEvent enter(point, Qt::CopyAction, drag.mimeData(), Qt::LeftButton, {});
      QApplication::sendEvent(dlg.get(), &enter);
      QDropEvent drop(point, Qt::CopyAction, drag.mimeData(), Qt::LeftButton, {});
      QApplication::sendEvent(dlg.get(), &drop);
      return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    });
    tree.BeginDrag(item);
  }

  TempDir drive;
  // Every message box shown during a test is recorded and answered with IDNO.
  MessageBoxRecorder recorder{IDNO};
  std::unique_ptr<CRoreruvDlg> dlg;
};

TEST_F(MainWindowDropTest, DropOnSlotThreeSelectsAndBindsIt) {
  CDragDropTreeCtrl& cam = dlg->m_treeDlg.m_cameraTree;
  // Slot 3 needs a nonempty rectangle, or its centre would not lie inside the slot.
  ASSERT_FALSE(dlg->m_cameraViewDlg.Core().Slot(3).rect.IsEmpty());
  DragTo(cam, cam.topLevelItem(1), SlotCentre(3));
  EXPECT_EQ(dlg->m_cameraViewDlg.Core().SelectedSlot(), 3);
  // Yard is session record 1, so the slot takes index 1 and the camera tree label; slot 0 stays
  // unbound.
  EXPECT_EQ(dlg->m_cameraViewDlg.Core().Slot(3).serverIndex, 1);
  EXPECT_EQ(dlg->m_cameraViewDlg.Core().Slot(3).label, "[B] Yard");
  EXPECT_EQ(dlg->m_cameraViewDlg.Core().Slot(0).state, kSlotUnbound);
}

TEST_F(MainWindowDropTest, DropOutsideTheViewBindsNothing) {
  CDragDropTreeCtrl& cam = dlg->m_treeDlg.m_cameraTree;
  // (100, 100) lies over the tree panel, not the camera view, so no slot is hit.
  DragTo(cam, cam.topLevelItem(0), QPoint(100, 100));  // on the tree panel
  for (int slot = 0; slot < 4; ++slot)
    EXPECT_EQ(dlg->m_cameraViewDlg.Core().Slot(slot).state, kSlotUnbound) << slot;
}

TEST_F(MainWindowDropTest, DoubleClickBindsTheSelectedSlot) {
  // A double-click binds whichever slot is selected, here 2, not a slot under a point.
  dlg->m_cameraViewDlg.SelectSlot(2);
  CDragDropTreeCtrl& cam = dlg->m_treeDlg.m_cameraTree;
  const QPoint pos = cam.visualItemRect(cam.topLevelItem(0)).center();
  // A click, then a double-click, as the window system delivers them.
  QTest::mouseClick(cam.viewport(), Qt::LeftButton, {}, pos);
  QTest::mouseDClick(cam.viewport(), Qt::LeftButton, {}, pos);
  EXPECT_EQ(dlg->m_cameraViewDlg.Core().Slot(2).serverIndex, 0);
  EXPECT_EQ(dlg->m_cameraViewDlg.Core().Slot(2).label, "[A] Gate");
}

}  // namespace
