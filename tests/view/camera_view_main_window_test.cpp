// The camera view's context-menu commands that go through the main window:
// split modes with its paging buttons, full screen and the exit question.
#include <gtest/gtest.h>

#include <QTest>

#include <memory>

#include "app/roreruv_dlg.h"
#include "message_box_recorder.h"
#include "temp_dir.h"

namespace {

class ViewInMainWindowTest : public ::testing::Test {
 protected:
  ViewInMainWindowTest() {
    qputenv("RORERUV_DRIVE_C", QByteArray::fromStdString(drive.Path()));
    main = std::make_unique<CRoreruvDlg>();
    main->OnInitDialog();
    main->show();
    recorder.texts.clear();
  }

  TempDir drive;
  MessageBoxRecorder recorder{IDNO};
  std::unique_ptr<CRoreruvDlg> main;
};

TEST_F(ViewInMainWindowTest, MenuCommandsReachTheMainWindow) {
  CCameraViewDlg& view = main->m_cameraViewDlg;
  ASSERT_EQ(g_pCameraViewDlg, &view);

  view.OnMenuCommand(CCameraViewDlg::kCmdSingle, 2);
  EXPECT_EQ(view.GetSplitMode(), 0);
  EXPECT_EQ(view.Core().FirstVisibleSlot(), 2);
  EXPECT_TRUE(main->m_btnNextPage.isEnabled());  // paging is offered in "Single"
  QTest::mouseClick(&main->m_btnNextPage, Qt::LeftButton);
  EXPECT_EQ(view.Core().FirstVisibleSlot(), 3);

  view.OnMenuCommand(CCameraViewDlg::kCmdRegular2x2, -1);
  EXPECT_EQ(view.GetSplitMode(), 1);
  EXPECT_EQ(view.Core().FirstVisibleSlot(), 0);
  EXPECT_TRUE(main->m_btnNextPage.isEnabled());
  view.OnMenuCommand(CCameraViewDlg::kCmdSplitMode0 + 7, -1);  // 8x8
  EXPECT_EQ(view.GetSplitMode(), 7);
  EXPECT_FALSE(main->m_btnNextPage.isEnabled());
  view.OnMenuCommand(CCameraViewDlg::kCmdRegular2x2, -1);

  view.OnMenuCommand(CCameraViewDlg::kCmdFullScreen, -1);
  EXPECT_EQ(main->m_bFullScreen, 1);
  view.OnMenuCommand(CCameraViewDlg::kCmdFullScreen, -1);
  EXPECT_EQ(main->m_bFullScreen, 0);

  // Exit asks; No keeps the window.
  view.OnMenuCommand(CCameraViewDlg::kCmdExit, -1);
  EXPECT_EQ(recorder.texts, std::vector<std::string>{"Are you sure you want to exit?"});
  EXPECT_TRUE(main->isVisible());
}

}  // namespace
