// The main window's keyboard with real key events sent to the panes: the
// transport, the speed, paging and the selected slot, the single view, split
// modes, full screen, and keys that belong to text fields and other windows.
#include "app/main_key_map.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

#include "app/roreruv_dlg.h"
#include "config/db_session.h"
#include "config/video_server.h"
#include "message_box_recorder.h"
#include "playback/playback_engine.h"
#include "playback_fixture.h"
#include "temp_dir.h"

namespace {

class MainKeyMapTest : public ::testing::Test {
 protected:
  MainKeyMapTest() {
    qputenv("RORERUV_DRIVE_C", QByteArray::fromStdString(drive.Path()));
    dlg = std::make_unique<CRoreruvDlg>();
    dlg->OnInitDialog();
    dlg->show();
    // Four cameras with five minutes of frames, bound to slots 0-3.
    view().Core().SetRootPath(root.Path());
    for (int i = 0; i < 4; ++i) {
      auto camera = std::make_unique<CVideoServer>();
      camera->m_strServerName = "Site";
      camera->m_strName = "Cam" + std::to_string(i);
      camera->m_nType = kUserCameraType;
      WriteCameraDay(root.Path(), "[Site] Cam" + std::to_string(i), day,
                     FramesEvery(500, {9, 0, 0, 0}, {9, 5, 0, 0}));
      g_dbSession.AddVideoServer(std::move(camera));
      view().BindCamera(i, i, -1);
    }
    view().Core().SelectDay(day);
    recorder.texts.clear();
  }
  ~MainKeyMapTest() override {
    dlg.reset();
    g_dbSession.RemoveAll();
  }

  CCameraViewDlg& view() { return dlg->m_cameraViewDlg; }
  CControlDlg& panel() { return dlg->m_controlDlg; }
  bool Playing() { return view().Core().IsRunning(); }
  Instant Now() { return view().Core().Engine().CurrentTime(); }
  // The panes and a button: the keys act wherever the focus is.
  std::vector<std::pair<const char*, QWidget*>> Targets() {
    return {{"main window", dlg.get()},
            {"camera tree", dlg->m_treeDlg.m_cameraTree.viewport()},
            {"calendar", &dlg->m_calendarDlg},
            {"camera view", &view()},
            {"control panel", &panel()},
            {"speed button", panel().Button(1020)}};
  }

  const Instant day = MakeInstant(2026, 3, 14, 3);
  TempDir drive;
  TempDir root;
  MessageBoxRecorder recorder{IDNO};
  std::unique_ptr<CRoreruvDlg> dlg;
};

TEST_F(MainKeyMapTest, SpacePlaysAndStopsFromEveryPane) {
  for (const auto& [name, target] : Targets()) {
    QTest::keyClick(target, Qt::Key_Space);
    EXPECT_TRUE(Playing()) << name;
    EXPECT_TRUE(panel().Button(CControlDlg::kIdStop)->isEnabled()) << name;
    EXPECT_FALSE(panel().Button(CControlDlg::kIdPlay)->isEnabled()) << name;
    // Holding the bar down does not toggle again.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(target, &repeat);
    EXPECT_TRUE(Playing()) << name;
    QTest::keyClick(target, Qt::Key_Space);
    EXPECT_FALSE(Playing()) << name;
    EXPECT_FALSE(view().Core().Engine().HasThread()) << name;
    EXPECT_TRUE(panel().Button(CControlDlg::kIdPlay)->isEnabled()) << name;
  }
  EXPECT_TRUE(recorder.texts.empty());
}

TEST_F(MainKeyMapTest, ArrowsStepFramesWhileStoppedOnly) {
  QWidget* tree = dlg->m_treeDlg.m_cameraTree.viewport();
  ASSERT_EQ(Now(), At(day, 9, 0, 0, 0));
  QTest::keyClick(tree, Qt::Key_Right);
  EXPECT_EQ(Now(), At(day, 9, 0, 0, 500));
  QTest::keyClick(&view(), Qt::Key_Left);
  EXPECT_EQ(Now(), At(day, 9, 0, 0, 0));
  EXPECT_TRUE(recorder.texts.empty());
  QTest::keyClick(&panel(), Qt::Key_Left);  // the PrevFrame path with its message
  EXPECT_EQ(recorder.texts, std::vector<std::string>{"No previous frame!"});

  panel().SelectSpeedIndex(6);  // -1X from the first frame: the thread ends at its first tick
  QTest::keyClick(tree, Qt::Key_Space);
  ASSERT_TRUE(panel().Button(CControlDlg::kIdStop)->isEnabled());
  recorder.texts.clear();
  QTest::keyClick(tree, Qt::Key_Left);  // the frame buttons are off while playing
  QTest::keyClick(tree, Qt::Key_Right);
  EXPECT_TRUE(recorder.texts.empty());
  EXPECT_TRUE(panel().Button(CControlDlg::kIdStop)->isEnabled());
  QTest::keyClick(tree, Qt::Key_Space);
}

TEST_F(MainKeyMapTest, PlusMinusStepWithinTheDirectionAndBackspaceReversesIt) {
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int index;
    const char* readout;
  } steps[] = {
      {Qt::Key_Plus, Qt::ShiftModifier, 8, "2X"},
      {Qt::Key_Equal, Qt::NoModifier, 9, "4X"},  // "+" without Shift
      {Qt::Key_Plus, Qt::KeypadModifier, 10, "8X"},
      {Qt::Key_Plus, Qt::NoModifier, 11, "16X"},
      {Qt::Key_Plus, Qt::NoModifier, 12, "32X"},
      {Qt::Key_Plus, Qt::NoModifier, 13, "64X"},
      {Qt::Key_Plus, Qt::NoModifier, 13, "64X"},  // fastest forwards stays
      {Qt::Key_Minus, Qt::NoModifier, 12, "32X"},
      {Qt::Key_Backspace, Qt::NoModifier, 1, "-32X"},
      {Qt::Key_Plus, Qt::NoModifier, 0, "-64X"},  // faster backwards
      {Qt::Key_Plus, Qt::NoModifier, 0, "-64X"},
      {Qt::Key_Minus, Qt::KeypadModifier, 1, "-32X"},
      {Qt::Key_Minus, Qt::NoModifier, 2, "-16X"},
      {Qt::Key_Minus, Qt::NoModifier, 3, "-8X"},
      {Qt::Key_Minus, Qt::NoModifier, 4, "-4X"},
      {Qt::Key_Minus, Qt::NoModifier, 5, "-2X"},
      {Qt::Key_Minus, Qt::NoModifier, 6, "-1X"},
      {Qt::Key_Minus, Qt::NoModifier, 6, "-1X"},  // slowest backwards stays
      {Qt::Key_Backspace, Qt::NoModifier, 7, "1X"},
      {Qt::Key_Minus, Qt::NoModifier, 7, "1X"},
  };
  int n = 0;
  for (const auto& s : steps) {
    QWidget* target = Targets()[n++ % Targets().size()].second;
    QTest::keyClick(target, s.key, s.mods);
    EXPECT_EQ(panel().SelectedSpeedIndex(), s.index) << "step " << n;
    EXPECT_EQ(panel().SpeedReadout()->text(), s.readout) << "step " << n;
    EXPECT_EQ(panel().GetSpeed(), SpeedFromIndex(s.index)) << "step " << n;
    // The selected speed's button is the disabled one, as with the mouse.
    for (int i = 0; i < kSpeedCount; ++i)
      EXPECT_EQ(panel().Button(CControlDlg::kIdFirstSpeed + i)->isEnabled(), i != s.index)
          << "step " << n << ", button " << i;
  }
}

TEST_F(MainKeyMapTest, TabAndCtrlArrowsSelectWithinThePageAndEnterShowsTheSlotAlone) {
  auto& core = view().Core();
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int selected;
  } moves[] = {
      {Qt::Key_Tab, Qt::NoModifier, 1},      {Qt::Key_Tab, Qt::NoModifier, 2},
      {Qt::Key_Tab, Qt::NoModifier, 3},      {Qt::Key_Tab, Qt::NoModifier, 0},  // round the page
      {Qt::Key_Backtab, Qt::ShiftModifier, 3}, {Qt::Key_Left, Qt::ControlModifier, 2},
      {Qt::Key_Right, Qt::ControlModifier, 3}, {Qt::Key_Down, Qt::ControlModifier, 0},
      {Qt::Key_Up, Qt::ControlModifier, 3},    {Qt::Key_Left, Qt::ControlModifier, 2},
  };
  for (const auto& m : moves) {
    QTest::keyClick(dlg->m_treeDlg.m_cameraTree.viewport(), m.key, m.mods);
    EXPECT_EQ(core.SelectedSlot(), m.selected) << "key " << m.key;
  }
  EXPECT_EQ(core.FirstVisibleSlot(), 0);
  // "Regular 2x2" pages over the 64 slots; the selection follows the page.
  QTest::keyClick(&view(), Qt::Key_PageDown);
  EXPECT_EQ(core.FirstVisibleSlot(), 4);
  EXPECT_EQ(core.SelectedSlot(), 4);
  QTest::keyClick(&view(), Qt::Key_PageUp);
  EXPECT_EQ(core.FirstVisibleSlot(), 0);
  EXPECT_EQ(core.SelectedSlot(), 0);
  QTest::keyClick(dlg->m_treeDlg.m_cameraTree.viewport(), Qt::Key_Tab);
  QTest::keyClick(dlg->m_treeDlg.m_cameraTree.viewport(), Qt::Key_Tab);
  EXPECT_EQ(core.SelectedSlot(), 2);

  // Enter: the selected slot alone, as a double-click on it; no exit question.
  QTest::keyClick(&view(), Qt::Key_Return);
  EXPECT_EQ(view().GetSplitMode(), 0);
  EXPECT_EQ(core.FirstVisibleSlot(), 2);
  EXPECT_TRUE(dlg->m_btnNextPage.isEnabled());
  QTest::keyClick(&panel(), Qt::Key_PageDown);
  EXPECT_EQ(core.FirstVisibleSlot(), 3);
  EXPECT_EQ(core.SelectedSlot(), 3);
  QTest::keyClick(&panel(), Qt::Key_PageDown);
  EXPECT_EQ(core.FirstVisibleSlot(), 4);  // "Single" pages over all 64 slots
  QTest::keyClick(dlg.get(), Qt::Key_PageUp);
  EXPECT_EQ(core.FirstVisibleSlot(), 3);
  QTest::keyClick(dlg.get(), Qt::Key_Tab);  // a page of one slot
  EXPECT_EQ(core.SelectedSlot(), 3);
  // Enter again: back to the four slots of the page shown before.
  QTest::keyClick(dlg->m_treeDlg.m_cameraTree.viewport(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(view().GetSplitMode(), 1);
  EXPECT_EQ(core.FirstVisibleSlot(), 0);
  EXPECT_TRUE(dlg->m_btnNextPage.isEnabled());
  EXPECT_TRUE(recorder.texts.empty());
}

TEST_F(MainKeyMapTest, CtrlDigitsChooseTheSplitModeAsThePickerDoes) {
  auto& core = view().Core();
  view().SelectSlot(2);
  QTest::keyClick(&view(), Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(view().GetSplitMode(), 0);
  EXPECT_EQ(core.FirstVisibleSlot(), 2);  // the selected slot alone
  EXPECT_TRUE(dlg->m_btnPrevPage.isEnabled());
  QTest::keyClick(&panel(), Qt::Key_2, Qt::ControlModifier);
  EXPECT_EQ(view().GetSplitMode(), 1);
  EXPECT_EQ(core.FirstVisibleSlot(), 0);
  EXPECT_TRUE(dlg->m_btnPrevPage.isEnabled());
  QTest::keyClick(&panel(), Qt::Key_8, Qt::ControlModifier);  // 8x8: all 64 slots, no paging
  EXPECT_EQ(view().GetSplitMode(), 7);
  EXPECT_FALSE(dlg->m_btnPrevPage.isEnabled());
  QTest::keyClick(&panel(), Qt::Key_9, Qt::ControlModifier);  // one large pane and five small
  EXPECT_EQ(view().GetSplitMode(), 8);
  EXPECT_TRUE(dlg->m_btnPrevPage.isEnabled());
  QTest::keyClick(&panel(), Qt::Key_1);  // a digit without Ctrl is no key of the map
  EXPECT_EQ(view().GetSplitMode(), 8);
}

TEST_F(MainKeyMapTest, F11TogglesFullScreenAndEscapeLeavesItWithoutAsking) {
  const QRect normal = dlg->geometry();
  for (const auto& [name, target] : Targets()) {
    QTest::keyClick(target, Qt::Key_F11);
    EXPECT_EQ(dlg->m_bFullScreen, 1) << name;
    EXPECT_TRUE(dlg->windowFlags() & Qt::FramelessWindowHint) << name;
    QTest::keyClick(target, Qt::Key_Escape);
    EXPECT_EQ(dlg->m_bFullScreen, 0) << name;
    EXPECT_EQ(dlg->geometry(), normal) << name;
    EXPECT_TRUE(recorder.texts.empty()) << name;
  }
  QTest::keyClick(dlg.get(), Qt::Key_F11);
  QTest::keyClick(dlg.get(), Qt::Key_F11);
  EXPECT_EQ(dlg->m_bFullScreen, 0);
  // Outside full screen Escape asks, from every pane; No keeps the window.
  for (const auto& [name, target] : Targets()) {
    recorder.texts.clear();
    QTest::keyClick(target, Qt::Key_Escape);
    EXPECT_EQ(recorder.texts, std::vector<std::string>{"Are you sure you want to exit?"}) << name;
    EXPECT_TRUE(dlg->isVisible()) << name;
  }
}

TEST_F(MainKeyMapTest, TextFieldsAndOtherWindowsKeepTheirKeys) {
  // A text field inside the main window, and one in a window of its own.
  auto* inside = new QLineEdit(dlg.get());
  inside->setGeometry(300, 10, 200, 24);
  inside->show();
  QWidget other;
  auto* outside = new QLineEdit(&other);
  other.show();
  for (QLineEdit* field : {inside, outside}) {
    field->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(field->window()));
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);
    // " +", the cursor one left, the space erased, then Enter and keys that
    // the field leaves to its parents.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Plus, Qt::Key_Left, Qt::Key_Backspace, Qt::Key_Return,
                        Qt::Key_F11, Qt::Key_PageDown})
      QTest::keyClick(field, key);
    QTest::keyClicks(field, QStringLiteral("ab"));
    EXPECT_EQ(field->text(), "ab+");
    EXPECT_FALSE(Playing());
    EXPECT_EQ(panel().SelectedSpeedIndex(), 7);
    EXPECT_EQ(view().GetSplitMode(), 1);
    EXPECT_EQ(view().Core().SelectedSlot(), 0);
    EXPECT_EQ(dlg->m_bFullScreen, 0);
    EXPECT_EQ(Now(), At(day, 9, 0, 0, 0));
  }
  EXPECT_TRUE(recorder.texts.empty());
}

TEST(MainKeyMapPaging, SlotOfPageWrapsWithinThePage) {
  const struct {
    int first, count, selected, step, expected;
  } cases[] = {
      {0, 4, 0, 1, 1}, {0, 4, 3, 1, 0}, {0, 4, 0, -1, 3}, {60, 4, 63, 1, 60},
      {5, 1, 5, 1, 5}, {0, 4, 9, 1, 0},  // not on the page: its first slot
  };
  for (const auto& c : cases)
    EXPECT_EQ(CMainKeyMap::SlotOfPage(c.first, c.count, c.selected, c.step), c.expected)
        << c.first << "+" << c.count << " from " << c.selected << " by " << c.step;
}

}  // namespace
