// The main window: panes and button bar, the exit question on every way of
// closing, the connect buttons, the start-up timer and the split-mode buttons.
#include "app/roreruv_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "config/db_session.h"
#include "config/system_config.h"
#include "message_box_recorder.h"
#include "temp_dir.h"

namespace {

class MainDlgTest : public ::testing::Test {
 protected:
  MainDlgTest() {
    // Configuration is read from an empty drive, so nothing outside the test
    // is looked at.
    qputenv("RORERUV_DRIVE_C", QByteArray::fromStdString(drive.Path()));
    dlg = std::make_unique<CRoreruvDlg>();
    dlg->OnInitDialog();
    // The camera view finds no Logo/logo.bmp in the test's working directory
    // and says so once; what the tests look at comes after.
    recorder.texts.clear();
    recorder.buttons.clear();
    dlg->show();
  }
  ~MainDlgTest() override {
    dlg.reset();
    g_dbSession.RemoveAll();
    g_nLanguage = 0;
  }

  void LogOnWithOneServer() {
    auto camera = std::make_unique<CVideoServer>();
    camera->m_strServerName = "Harbour Gate";
    camera->m_strName = "Main";
    camera->m_nType = kUserCameraType;
    g_dbSession.AddVideoServer(std::move(camera));
    dlg->m_bLoggedOn = 1;
    dlg->UpdateConnectButtons();
  }

  TempDir drive;
  MessageBoxRecorder recorder{IDNO};
  std::unique_ptr<CRoreruvDlg> dlg;
};

TEST_F(MainDlgTest, OpensAt1024x768WithFourPanesAndTheButtonBarBelow) {
  EXPECT_EQ(g_pMainDlg, dlg.get());
  EXPECT_EQ(dlg->size(), QSize(1024, 768));
  EXPECT_EQ(dlg->m_treeDlg.geometry(), QRect(0, 0, 245, 526));
  EXPECT_EQ(dlg->m_calendarDlg.geometry(), QRect(0, 531, 245, 200));
  EXPECT_EQ(dlg->m_cameraViewDlg.geometry(), QRect(250, 0, 774, 560));
  EXPECT_EQ(dlg->m_controlDlg.geometry(), QRect(250, 565, 774, 166));
  EXPECT_TRUE(dlg->m_treeDlg.isVisible());
  EXPECT_TRUE(dlg->m_controlDlg.isVisible());
  EXPECT_EQ(g_pControlDlg, &dlg->m_controlDlg);
  EXPECT_EQ(g_pCameraViewDlg, &dlg->m_cameraViewDlg);
}

TEST_F(MainDlgTest, ButtonBarFollowsTheBottomEdgeOnEveryResize) {
  const struct {
    int id, x;  // for Exit: distance from the right edge
  } places[] = {{1006, 10}, {1007, 50}, {1008, 110}, {1010, -50}, {1009, 170}, {1012, 250}, {1011, 210}};
  for (QSize size : {QSize(1024, 768), QSize(1300, 900), QSize(1100, 800)}) {
    dlg->resize(size);
    for (const auto& p : places) {
      const int x = p.x < 0 ? size.width() + p.x : p.x;
      EXPECT_EQ(dlg->Button(p.id)->geometry(), QRect(x, size.height() - 34, 40, 32))
          << "button " << p.id << " at " << size.width() << " x " << size.height();
    }
  }
  // The lower panes and the left column keep their sizes.
  EXPECT_EQ(dlg->m_calendarDlg.geometry(), QRect(0, 563, 245, 200));
  EXPECT_EQ(dlg->m_controlDlg.geometry(), QRect(250, 597, 850, 166));
}

TEST_F(MainDlgTest, ButtonStatesAtStartAndAfterLogOnAndOff) {
  EXPECT_TRUE(dlg->m_btnConnect.isEnabled());
  EXPECT_FALSE(dlg->m_btnDisconnect.isEnabled());
  EXPECT_FALSE(dlg->m_btnPrevPage.isEnabled());
  EXPECT_FALSE(dlg->m_btnNextPage.isEnabled());
  EXPECT_TRUE(dlg->m_btnFullScreen.isEnabled());
  EXPECT_TRUE(dlg->m_btnViewSplit.isEnabled());
  EXPECT_TRUE(dlg->m_btnExit.HasImage());

  LogOnWithOneServer();
  EXPECT_FALSE(dlg->m_btnConnect.isEnabled());
  EXPECT_TRUE(dlg->m_btnDisconnect.isEnabled());
  dlg->m_cameraViewDlg.BindCamera(2, 0, -1);
  ASSERT_EQ(dlg->m_cameraViewDlg.Core().CameraDirOf(2), "[Harbour Gate] Main");

  QTest::mouseClick(&dlg->m_btnDisconnect, Qt::LeftButton);
  EXPECT_EQ(dlg->m_cameraViewDlg.Core().CameraDirOf(2), "");  // the slots let go too
  EXPECT_EQ(dlg->m_bLoggedOn, 0);
  EXPECT_EQ(g_dbSession.ServerCount(), 0);
  EXPECT_TRUE(dlg->m_btnConnect.isEnabled());
  EXPECT_FALSE(dlg->m_btnDisconnect.isEnabled());
  EXPECT_TRUE(recorder.texts.empty());  // log-off asks nothing
}

TEST_F(MainDlgTest, StartupTimerRunsTheLogonFlowOnce) {
  int runs = 0;
  dlg->SetLogonFlow([&](CRoreruvDlg&) { ++runs; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 5000));
  QTest::qWait(3 * CRoreruvDlg::kStartupTimerMs);
  EXPECT_EQ(runs, 1);
  QTest::mouseClick(&dlg->m_btnConnect, Qt::LeftButton);
  EXPECT_EQ(runs, 2);
}

// Every way of closing asks the same question; No changes nothing.
TEST_F(MainDlgTest, EveryWayOfClosingAsksAndNoKeepsTheWindow) {
  LogOnWithOneServer();
  const struct {
    const char* way;
    std::function<void()> close;
  } ways[] = {
      {"Exit button", [&] { QTest::mouseClick(&dlg->m_btnExit, Qt::LeftButton); }},
      {"Enter", [&] { QTest::keyClick(dlg.get(), Qt::Key_Return); }},
      {"Escape", [&] { QTest::keyClick(dlg.get(), Qt::Key_Escape); }},
      {"close box", [&] { dlg->close(); }},
  };
  for (const auto& w : ways) {
    recorder.texts.clear();
    w.close();
    ASSERT_EQ(recorder.texts.size(), 1u) << w.way;
    EXPECT_EQ(recorder.texts[0], "Are you sure you want to exit?") << w.way;
    EXPECT_EQ(recorder.buttons[0], MsgButtons::YesNo);
    EXPECT_TRUE(dlg->isVisible()) << w.way;
    EXPECT_EQ(dlg->m_bLoggedOn, 1) << w.way;
    EXPECT_EQ(g_dbSession.ServerCount(), 1) << w.way;
  }
}

TEST_F(MainDlgTest, YesLogsOffAndEndsTheWindowInEachLanguage) {
  const struct {
    int language;
    const char* text;
  } languages[] = {{0, "Are you sure you want to exit?"},
                   {1, "서치 프로그램을 종료하시겠습니까?"},
                   {2, "サ-チプログラムを終了しますか？"},
                   {5, "Are you sure you want to exit?"}};
  recorder.answer = IDYES;
  for (const auto& l : languages) {
    dlg = std::make_unique<CRoreruvDlg>();
    dlg->OnInitDialog();
    dlg->show();
    LogOnWithOneServer();
    QSignalSpy finished(dlg.get(), &QDialog::finished);
    recorder.texts.clear();
    g_nLanguage = l.language;
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    ASSERT_EQ(recorder.texts.size(), 1u);
    EXPECT_EQ(recorder.texts[0], l.text) << "language " << l.language;
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->m_bLoggedOn, 0);
    EXPECT_EQ(g_dbSession.ServerCount(), 0);
  }
}

TEST_F(MainDlgTest, SetSplitModeEnablesPagingOutsideTheFourSlotMode) {
  dlg->SetSplitMode(0);
  EXPECT_EQ(dlg->m_cameraViewDlg.GetSplitMode(), 0);
  EXPECT_TRUE(dlg->m_btnPrevPage.isEnabled());
  EXPECT_TRUE(dlg->m_btnNextPage.isEnabled());
  dlg->SetSplitMode(12);  // no such mode
  EXPECT_EQ(dlg->m_cameraViewDlg.GetSplitMode(), 0);
  dlg->SetSplitMode(1);
  EXPECT_FALSE(dlg->m_btnPrevPage.isEnabled());
  EXPECT_FALSE(dlg->m_btnNextPage.isEnabled());
}

TEST_F(MainDlgTest, ViewSplitPressOpensThePickerAndSwitchesToSingleAndBack) {
  CCameraViewDlg& view = dlg->m_cameraViewDlg;
  view.m_nSelectedSlot = 3;
  int answer = 0;
  QRect anchor;
  bool disabledWhileOpen = false;
  dlg->SetSplitPicker([&](const QRect& a, int current) {
    anchor = a;
    disabledWhileOpen = !dlg->m_btnViewSplit.isEnabled();
    EXPECT_EQ(current, view.GetSplitMode());
    return answer;
  });
  QSignalSpy clicks(&dlg->m_btnViewSplit, &QAbstractButton::clicked);

  QTest::mouseClick(&dlg->m_btnViewSplit, Qt::LeftButton, {}, {5, 5});
  const QRect button(dlg->m_btnViewSplit.mapToGlobal(QPoint(0, 0)), QSize(40, 32));
  EXPECT_EQ(anchor, button.adjusted(-1, 0, 0, 0));
  EXPECT_TRUE(disabledWhileOpen);
  EXPECT_TRUE(dlg->m_btnViewSplit.isEnabled());
  EXPECT_EQ(clicks.count(), 0);  // the hook consumed the press
  EXPECT_EQ(view.GetSplitMode(), 0);
  EXPECT_EQ(view.m_nSavedSplitMode, 1);
  EXPECT_EQ(view.m_nSavedFirstVisibleSlot, 0);
  EXPECT_EQ(view.m_nFirstVisibleSlot, 3);  // the single view shows the selected slot
  EXPECT_TRUE(dlg->m_btnPrevPage.isEnabled());

  answer = 1;
  QTest::mouseClick(&dlg->m_btnViewSplit, Qt::LeftButton, {}, {5, 5});
  EXPECT_EQ(view.GetSplitMode(), 1);
  EXPECT_EQ(view.m_nFirstVisibleSlot, 0);  // back to the page shown before
  EXPECT_FALSE(dlg->m_btnPrevPage.isEnabled());

  // Choosing the current mode changes nothing but the paging buttons.
  dlg->m_btnPrevPage.setEnabled(true);
  view.m_nFirstVisibleSlot = 2;
  QTest::mouseClick(&dlg->m_btnViewSplit, Qt::LeftButton, {}, {5, 5});
  EXPECT_EQ(view.GetSplitMode(), 1);
  EXPECT_EQ(view.m_nFirstVisibleSlot, 2);
  EXPECT_EQ(view.m_nSavedSplitMode, 1);
  EXPECT_EQ(view.m_nSavedFirstVisibleSlot, 0);
  EXPECT_FALSE(dlg->m_btnPrevPage.isEnabled());

  answer = -1;  // picker closed without a choice
  QTest::mouseClick(&dlg->m_btnViewSplit, Qt::LeftButton, {}, {5, 5});
  EXPECT_EQ(view.GetSplitMode(), 1);
  EXPECT_TRUE(dlg->m_btnViewSplit.isEnabled());
}

TEST_F(MainDlgTest, F1OpensTheAboutBox) {
  QString title;
  auto closeAboutWhenOpen = [&] {
    QTimer::singleShot(0, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal) {
        title = modal->windowTitle();
        modal->close();
      }
    });
  };
  closeAboutWhenOpen();
  QTest::keyClick(dlg.get(), Qt::Key_F1);
  EXPECT_EQ(title, "About Roreruv");
  EXPECT_TRUE(recorder.texts.empty());
  EXPECT_TRUE(dlg->isVisible());
}

}  // namespace
