// The main window: panes and button bar, the exit question on every way of
// closing, the connect buttons, the start-up timer, the split-mode buttons,
// the about box, tooltips, the bar cursor and where the window opens.
#include "app/roreruv_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "app/about_dlg.h"
#include "app/window_placement.h"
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
    // OnInitDialog is called directly before show, so the panes and the globals the tests check
    // are ready.
    dlg = std::make_unique<CRoreruvDlg>();
    dlg->OnInitDialog();
    // The camera view finds no Logo/logo.bmp in the test's working directory
    // and says so once; what the tests look at comes after.
    recorder.texts.clear();
    recorder.buttons.clear();
    dlg->show();
  }
  // The window is destroyed before the session records are removed. The language is reset because
  // one test changes it.
  ~MainDlgTest() override {
    dlg.reset();
    g_dbSession.RemoveAll();
    g_nLanguage = 0;
  }

  // Stands in for a logon by adding one server record and setting the flag directly.
  // UpdateConnectButtons then brings the Connect and Disconnect states in line with the flag.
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
  // Every box is answered No unless a test changes the answer. The recorder keeps each box's text
  // and buttons.
  MessageBoxRecorder recorder{IDNO};
  std::unique_ptr<CRoreruvDlg> dlg;
};

// A 1024 x 768 window splits into a left column 245 wide, a 5-pixel bar, and a right column from
// 250 to 1024 (774 wide). The tree takes 526 rows, a bar takes 5, and the calendar runs from 531
// to 731, leaving 37 rows for the button bar. The camera view and control panel split the right
// column at 560 and 565.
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
  // A negative x counts from the right edge: Exit (1010) sits at width-50 and "?" (1013) at
  // width-90. Every button is 40 x 32 with its top 34 above the bottom.
  const struct {
    int id, x;  // for Exit: distance from the right edge
  } places[] = {{1006, 10},  {1007, 50},  {1008, 110}, {1010, -50},
                {1009, 170}, {1012, 250}, {1011, 210}, {1013, -90}};  // 1013: "?"
  for (QSize size : {QSize(1024, 768), QSize(1300, 900), QSize(1100, 800)}) {
    dlg->resize(size);
    for (const auto& p : places) {
      // At 1300 x 900, for example, Exit lands at 1250, 866.
      const int x = p.x < 0 ? size.width() + p.x : p.x;
      EXPECT_EQ(dlg->Button(p.id)->geometry(), QRect(x, size.height() - 34, 40, 32))
          << "button " << p.id << " at " << size.width() << " x " << size.height();
    }
  }
  // The lower panes and the left column keep their sizes.
  EXPECT_EQ(dlg->m_calendarDlg.geometry(), QRect(0, 563, 245, 200));
  // These values come from the last size, 1100 x 800. Both lower panes end 37 rows above the
  // bottom, so the calendar top is 800-37-200=563 and the control top is 800-37-166=597, and the
  // control panel widens to 1100-250=850.
  EXPECT_EQ(dlg->m_controlDlg.geometry(), QRect(250, 597, 850, 166));
}

TEST_F(MainDlgTest, ButtonStatesAtStartAndAfterLogOnAndOff) {
  EXPECT_TRUE(dlg->m_btnConnect.isEnabled());
  EXPECT_FALSE(dlg->m_btnDisconnect.isEnabled());
  EXPECT_TRUE(dlg->m_btnPrevPage.isEnabled());  // 2x2 pages over the 64 slots
  EXPECT_TRUE(dlg->m_btnNextPage.isEnabled());
  EXPECT_TRUE(dlg->m_btnFullScreen.isEnabled());
  EXPECT_TRUE(dlg->m_btnViewSplit.isEnabled());
  EXPECT_TRUE(dlg->m_btnExit.HasImage());

  LogOnWithOneServer();
  EXPECT_FALSE(dlg->m_btnConnect.isEnabled());
  EXPECT_TRUE(dlg->m_btnDisconnect.isEnabled());
  // Binds slot 2 to server index 0 with channel -1, so Disconnect can be seen releasing the slot.
  dlg->m_cameraViewDlg.BindCamera(2, 0, -1);
  // The slot's camera folder joins the server name in brackets with the camera name.
  ASSERT_EQ(dlg->m_cameraViewDlg.Core().CameraDirOf(2), "[Harbour Gate] Main");

  // Disconnect empties the session, releases the bound slots and clears the flag, all without a
  // question.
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
  // Swaps the logon flow for a counter, so only how often it runs is observed.
  dlg->SetLogonFlow([&](CRoreruvDlg&) { ++runs; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 5000));
  // Three more timer periods pass to show the timer fires only once.
  QTest::qWait(3 * CRoreruvDlg::kStartupTimerMs);
  EXPECT_EQ(runs, 1);
  // Connect runs the same flow directly, which makes the second run.
  QTest::mouseClick(&dlg->m_btnConnect, Qt::LeftButton);
  EXPECT_EQ(runs, 2);
}

// Every way of closing asks the same question; No changes nothing. (Enter is
// the single view's key, CMainKeyMap.)
TEST_F(MainDlgTest, EveryWayOfClosingAsksAndNoKeepsTheWindow) {
  // Being logged on means a close that went ahead would show up as a log-off and an empty session.
  LogOnWithOneServer();
  const struct {
    const char* way;
    std::function<void()> close;
  } ways[] = {
      {"Exit button", [&] { QTest::mouseClick(&dlg->m_btnExit, Qt::LeftButton); }},
      {"Escape", [&] { QTest::keyClick(dlg.get(), Qt::Key_Escape); }},
      {"close box", [&] { dlg->close(); }},
  };
  for (const auto& w : ways) {
    recorder.texts.clear();
    w.close();
    // Exactly one question is asked per way of closing.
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
  // The answer is now Yes, so each pass ends its window, and a fresh window is built for every
  // language.
  recorder.answer = IDYES;
  for (const auto& l : languages) {
    // Assigning destroys the window that the previous pass ended.
    dlg = std::make_unique<CRoreruvDlg>();
    dlg->OnInitDialog();
    dlg->show();
    LogOnWithOneServer();
    QSignalSpy finished(dlg.get(), &QDialog::finished);
    recorder.texts.clear();
    // The language is set just before Escape, so the question's text is chosen at the moment it is
    // asked. Language 5 shows that a number not listed here falls back to English.
    g_nLanguage = l.language;
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    ASSERT_EQ(recorder.texts.size(), 1u);
    EXPECT_EQ(recorder.texts[0], l.text) << "language " << l.language;
    // Yes finishes the dialog exactly once, with Accepted.
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->m_bLoggedOn, 0);
    EXPECT_EQ(g_dbSession.ServerCount(), 0);
  }
}

TEST_F(MainDlgTest, SetSplitModeTakesEveryModeAndPagesUnlessAllSlotsAreShown) {
  // Modes 0 to 11 are all taken. Only mode 7 (8x8) turns paging off.
  for (int mode = 0; mode < 12; ++mode) {
    dlg->SetSplitMode(mode);
    EXPECT_EQ(dlg->m_cameraViewDlg.GetSplitMode(), mode);
    const bool paging = mode != 7;  // 8x8 shows all 64 slots
    EXPECT_EQ(dlg->m_btnPrevPage.isEnabled(), paging) << "mode " << mode;
    EXPECT_EQ(dlg->m_btnNextPage.isEnabled(), paging) << "mode " << mode;
  }
  // A mode outside 0-11 is ignored, leaving 11 from the loop above.
  for (int bad : {12, -1}) {
    dlg->SetSplitMode(bad);  // no such mode
    EXPECT_EQ(dlg->m_cameraViewDlg.GetSplitMode(), 11);
  }
}

TEST_F(MainDlgTest, ViewSplitPressOpensThePickerAndSwitchesToSingleAndBack) {
  CCameraViewDlg& view = dlg->m_cameraViewDlg;
  view.m_nSelectedSlot = 3;
  int answer = 0;
  QRect anchor;
  bool disabledWhileOpen = false;
  // The picker hook receives the anchor rectangle and the current mode, and returns the chosen
  // mode or -1.
  dlg->SetSplitPicker([&](const QRect& a, int current) {
    anchor = a;
    disabledWhileOpen = !dlg->m_btnViewSplit.isEnabled();
    EXPECT_EQ(current, view.GetSplitMode());
    return answer;
  });
  QSignalSpy clicks(&dlg->m_btnViewSplit, &QAbstractButton::clicked);

  // The click lands at 5, 5, inside the 40 x 32 button.
  QTest::mouseClick(&dlg->m_btnViewSplit, Qt::LeftButton, {}, {5, 5});
  const QRect button(dlg->m_btnViewSplit.mapToGlobal(QPoint(0, 0)), QSize(40, 32));
  // The anchor is the button's global rectangle widened by one pixel to the left.
  EXPECT_EQ(anchor, button.adjusted(-1, 0, 0, 0));
  EXPECT_TRUE(disabledWhileOpen);
  EXPECT_TRUE(dlg->m_btnViewSplit.isEnabled());
  EXPECT_EQ(clicks.count(), 0);  // the hook consumed the press
  // Choosing 0 from mode 1 saves mode 1 and first slot 0, then shows selected slot 3 on its own.
  EXPECT_EQ(view.GetSplitMode(), 0);
  EXPECT_EQ(view.m_nSavedSplitMode, 1);
  EXPECT_EQ(view.m_nSavedFirstVisibleSlot, 0);
  EXPECT_EQ(view.m_nFirstVisibleSlot, 3);  // the single view shows the selected slot
  EXPECT_TRUE(dlg->m_btnPrevPage.isEnabled());

  // Choosing 1 brings back the saved mode and its page.
  answer = 1;
  QTest::mouseClick(&dlg->m_btnViewSplit, Qt::LeftButton, {}, {5, 5});
  EXPECT_EQ(view.GetSplitMode(), 1);
  EXPECT_EQ(view.m_nFirstVisibleSlot, 0);  // back to the page shown before
  EXPECT_TRUE(dlg->m_btnPrevPage.isEnabled());

  // Choosing the current mode changes nothing but the paging buttons.
  dlg->m_btnPrevPage.setEnabled(false);
  view.m_nFirstVisibleSlot = 2;
  QTest::mouseClick(&dlg->m_btnViewSplit, Qt::LeftButton, {}, {5, 5});
  EXPECT_EQ(view.GetSplitMode(), 1);
  EXPECT_EQ(view.m_nFirstVisibleSlot, 2);
  EXPECT_EQ(view.m_nSavedSplitMode, 1);
  EXPECT_EQ(view.m_nSavedFirstVisibleSlot, 0);
  EXPECT_TRUE(dlg->m_btnPrevPage.isEnabled());

  // 8x8 shows every slot from slot 0: nothing to page.
  answer = 7;
  QTest::mouseClick(&dlg->m_btnViewSplit, Qt::LeftButton, {}, {5, 5});
  EXPECT_EQ(view.GetSplitMode(), 7);
  EXPECT_EQ(view.m_nFirstVisibleSlot, 0);
  EXPECT_FALSE(dlg->m_btnPrevPage.isEnabled());
  EXPECT_FALSE(dlg->m_btnNextPage.isEnabled());

  answer = -1;  // picker closed without a choice
  QTest::mouseClick(&dlg->m_btnViewSplit, Qt::LeftButton, {}, {5, 5});
  EXPECT_EQ(view.GetSplitMode(), 7);
  EXPECT_TRUE(dlg->m_btnViewSplit.isEnabled());
}

TEST_F(MainDlgTest, F1AndTheQuestionMarkButtonOpenTheAboutBoxWithTheVersion) {
  // The version set here has to appear in the about text. It is cleared at the end so that other
  // tests see none.
  QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
  const struct {
    const char* way;
    std::function<void()> open;
  } ways[] = {
      {"F1", [&] { QTest::keyClick(dlg.get(), Qt::Key_F1); }},
      {"F1 in the tree", [&] { QTest::keyClick(dlg->m_treeDlg.m_cameraTree.viewport(), Qt::Key_F1); }},
      {"? button", [&] { QTest::mouseClick(&dlg->m_btnAbout, Qt::LeftButton); }},
  };
  for (const auto& w : ways) {
    QString title, text;
    // The about box is modal, so its reader is queued before it opens and runs inside the box's
    // loop. If no box is found, the title stays empty and the checks fail.
    QTimer::singleShot(0, [&] {
      if (auto* about = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget())) {
        title = about->windowTitle();
        text = about->Text()->text();
        about->close();
      }
    });
    w.open();
    EXPECT_EQ(title, "About Roreruv") << w.way;
    EXPECT_TRUE(text.startsWith("Roreruv version 9.8.7\n")) << w.way << ": " << text.toStdString();
    // The text also names the Qt version the program runs on.
    EXPECT_TRUE(text.contains(qVersion())) << w.way;
  }
  EXPECT_TRUE(recorder.texts.empty());
  // Closing the about box neither asks the exit question nor ends the window.
  EXPECT_TRUE(dlg->isVisible());
  QCoreApplication::setApplicationVersion(QString());
}

// Every button that shows names what it does; the speed buttons give their
// speed.
TEST_F(MainDlgTest, EveryShownButtonHasATooltipAndTheSpeedButtonsGiveTheirSpeed) {
  int buttons = 0;
  for (CSimpleButton* b : dlg->findChildren<CSimpleButton*>()) {
    // Only buttons visible within the window are counted, so the tree panel's hidden close button
    // is left out.
    if (!b->isVisibleTo(dlg.get())) continue;
    ++buttons;
    EXPECT_FALSE(b->toolTip().isEmpty()) << "button " << b->ControlId();
  }
  // 46 buttons in all.
  EXPECT_EQ(buttons, 8 + 2 + 2 + 34);  // button bar, tree tabs, calendar, control panel
  CControlDlg& panel = dlg->m_controlDlg;
  // Index 0 is the fastest backwards speed and index 7 is 1X.
  const char* speeds[] = {"-64X", "-32X", "-16X", "-8X", "-4X", "-2X", "-1X",
                          "1X",   "2X",   "4X",   "8X",  "16X", "32X", "64X"};
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(panel.Button(CControlDlg::kIdFirstSpeed + i)->toolTip(), speeds[i]);
    EXPECT_EQ(panel.Button(CControlDlg::kIdFirstMomentary + i)->toolTip(), QString("momentary ") + speeds[i]);
  }
  const struct {
    CSimpleButton* button;
    const char* key;
  } keys[] = {{panel.Button(CControlDlg::kIdPlay), "Space"},
              {panel.Button(CControlDlg::kIdStop), "Space"},
              {panel.Button(CControlDlg::kIdPrevFrame), "Left"},
              {panel.Button(CControlDlg::kIdNextFrame), "Right"},
              {panel.Button(CControlDlg::kIdDirectionNegative), "Backspace"},
              {&dlg->m_btnFullScreen, "F11"},
              {&dlg->m_btnPrevPage, "Page Up"},
              {&dlg->m_btnNextPage, "Page Down"},
              {&dlg->m_btnViewSplit, "Ctrl+1"},
              {&dlg->m_btnAbout, "F1"}};
  // Each tooltip has to name its key, though the rest of its text may vary.
  for (const auto& k : keys)
    EXPECT_TRUE(k.button->toolTip().contains(k.key)) << k.button->toolTip().toStdString();
}

// The resize cursor belongs to the bars: a pane under the pointer shows the
// arrow even when the pointer came straight from a bar.
TEST_F(MainDlgTest, TheResizeCursorStaysOnTheBars) {
  // right() is the tree's last column, 244, so x 247 is the middle of the 5-pixel bar from 245 to
  // 249.
  const int barX = dlg->m_treeDlg.geometry().right() + 3;  // between the columns
  QTest::mouseMove(dlg.get(), QPoint(barX, 100));
  EXPECT_EQ(dlg->cursor().shape(), Qt::SizeHorCursor);
  for (QWidget* pane : {static_cast<QWidget*>(dlg->m_treeDlg.m_cameraTree.viewport()),
                        static_cast<QWidget*>(&dlg->m_cameraViewDlg),
                        static_cast<QWidget*>(&dlg->m_controlDlg),
                        static_cast<QWidget*>(&dlg->m_calendarDlg)})
    EXPECT_EQ(pane->cursor().shape(), Qt::ArrowCursor) << pane->metaObject()->className();
  // y 528 falls in the bar between the tree, which ends at row 525, and the calendar, which starts
  // at 531.
  QTest::mouseMove(dlg.get(), QPoint(dlg->m_calendarDlg.geometry().center().x(), 528));  // left column's bar
  EXPECT_EQ(dlg->cursor().shape(), Qt::SizeVerCursor);
}

TEST(WindowPlacement, CentresTheFrameAndKeepsItsTitleBarOnTheAvailableArea) {
  // A 1024 x 768 client area plus its frame gives 1026 x 790.
  const QSize frame(1026, 790);  // 1024 x 768 with a frame
  const struct {
    const char* what;
    QRect available;
    QPoint expected;
  } cases[] = {
      {"full HD", {0, 0, 1920, 1080}, {447, 145}},
      {"panel along the top", {0, 27, 1920, 1053}, {447, 158}},
      {"screen right of another", {1920, 0, 1280, 1024}, {1920 + 127, 117}},
      {"smaller than the frame", {0, 24, 1024, 744}, {0, 24}},
      {"screen left of and above the origin", {-1280, -1024, 1280, 1024}, {-1280 + 127, -1024 + 117}},
      {"no area", {}, {0, 0}},
  };
  // The frame is centred and rounded down: x = left + (width-1026)/2 and y = top + (height-790)/2.
  // With the panel along the top, y is 27 + 263/2 = 158. A frame larger than the area sits at the
  // area's top-left corner, and an empty area gives 0, 0.
  for (const auto& c : cases) EXPECT_EQ(PlaceWindowFrame(c.available, frame), c.expected) << c.what;
}

}  // namespace
