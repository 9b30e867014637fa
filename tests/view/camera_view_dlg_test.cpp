// The camera view window on the offscreen platform: slot drawing read back
// from grab(), mouse selection, zoom, panning and split switching with real
// events, the context menu, binding, and the end-of-playback hand-over.
#include "playback/camera_view_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <memory>
#include <set>
#include <thread>

#include "app/popup_menu_window.h"
#include "config/db_session.h"
#include "config/video_server.h"
#include "message_box_recorder.h"
#include "playback/view_display.h"
#include "playback_fixture.h"
#include "temp_dir.h"
#include "tree/view_groups.h"

namespace {

// Counts each ICalendarLink callback so tests can check how binding and unbinding drive the
// calendar.
class CalendarCounter : public ICalendarLink {
 public:
  int clears = 0, merges = 0, refreshes = 0;
  void ClearMonths() override { ++clears; }
  void MergeMonths(const MonthList&) override { ++merges; }
  void RefreshMonth() override { ++refreshes; }
};

// Integer midpoint of a Rect. For {0, 0, 400, 300} it gives (200, 150).
QPoint Centre(const Rect& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// Fixture that creates the view and expects the logo message. It points the core at a temporary
// root, attaches recorders for the control panel and calendar, and shows the view at 400 x 300.
// The destructor closes any open popup menu with Escape before destroying the view.
class CameraViewDlgTest : public ::testing::Test {
 protected:
  CameraViewDlgTest() {
    dlg = std::make_unique<CCameraViewDlg>();
    dlg->Create(nullptr);
    // No logo in the test's working directory: the view says so and goes on.
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Unable to load the logo image!"});
    // The message list is emptied so that each test checks only its own messages.
    boxes.texts.clear();
    // Recordings are read under this root; WriteCameraDay writes days into the same directory.
    dlg->Core().SetRootPath(dir.Path());
    dlg->Core().SetControlPanel(&panel);
    dlg->Core().SetCalendar(&calendar);
    dlg->resize(400, 300);
    dlg->show();
    // Waits for the window to be exposed so that grab() and mouse events hit a laid-out window.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
  }
  ~CameraViewDlgTest() override {
    if (CPopupMenuWindow* menu = dlg->ContextMenu(); menu && menu->Window())
      QTest::keyClick(menu->Window(), Qt::Key_Escape);
    dlg.reset();
    g_dbSession.RemoveAll();
  }

  // Appends a record with server "Site" and returns its index, the last one. Bound slots then get
  // labels such as "[Site] Gate".
  int AddRecord(const std::string& name, int type) {
    auto record = std::make_unique<CVideoServer>();
    record->m_strServerName = "Site";
    record->m_strName = name;
    record->m_nType = type;
    g_dbSession.AddVideoServer(std::move(record));
    return g_dbSession.ServerCount() - 1;
  }
  // The slot's sub-rectangles (picture, zoom box, label box, number box), as the layout last
  // computed them.
  const SlotSubRects& Boxes(int slot) { return dlg->Core().Slot(slot).boxes; }
  QImage Grab() { return dlg->grab().toImage(); }
  // What a real double-click delivers: press, release, double-click, release.
  void DoubleClick(const QPoint& p) {
    QTest::mouseClick(dlg.get(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(dlg.get(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(dlg.get(), Qt::LeftButton, {}, p);
  }
  void ContextMenuAt(const QPoint& p) {
    // Sent directly with the Mouse reason; the global position is mapped from the view.
    QContextMenuEvent event(QContextMenuEvent::Mouse, p, dlg->mapToGlobal(p));
    QApplication::sendEvent(dlg.get(), &event);
  }
  std::vector<QString> MenuTexts() {
    std::vector<QString> texts;
    for (const PopupMenuItem& item : dlg->ContextMenu()->Items())
      texts.push_back(item.flags & kPopupSeparator ? QStringLiteral("-") : item.text);
    return texts;
  }

  MessageBoxRecorder boxes;
  TempDir dir;
  PanelRecorder panel;
  CalendarCounter calendar;
  std::unique_ptr<CCameraViewDlg> dlg;
};

// Below 6 x 34 pixels a slot has no boxes: its picture fills it inside the
// one-pixel edge, and the selection's red frame is that edge.
TEST_F(CameraViewDlgTest, ASlotTooSmallForItsBoxesShowsItsPictureAlone) {
  // Mode 0 shows one slot over the whole view, so each resize sets that slot's size.
  dlg->SetSplitMode(0);
  const QRgb shadow = dlg->palette().color(QPalette::Dark).rgb();
  const QRgb red = qRgb(255, 0, 0);
  const struct {
    QSize size;
    bool boxes;
  } cases[] = {{{5, 100}, false}, {{100, 33}, false}, {{6, 34}, true}, {{100, 34}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size.width() << " x " << c.size.height());
    dlg->resize(c.size);
    const SlotSubRects& b = Boxes(0);
    EXPECT_EQ(b.numberBox.IsEmpty(), !c.boxes);
    if (c.boxes) continue;
    // The picture is the slot inset by one pixel, so 5 x 100 gives {1, 1, 4, 99}.
    EXPECT_EQ(b.picture, (Rect{1, 1, c.size.width() - 1, c.size.height() - 1}));
    const QImage image = Grab();
    EXPECT_EQ(image.pixel(c.size.width() / 2 - 1, c.size.height() / 2), shadow);  // empty look
    EXPECT_EQ(image.pixel(0, c.size.height() / 2), red);
    EXPECT_EQ(image.pixel(c.size.width() / 2, 0), red);
  }
}

TEST_F(CameraViewDlgTest, SlotsShowTheirFrameTheSelectionAndThePicture) {
  const int s = AddRecord("Gate", kUserCameraType);
  const Instant day = MakeInstant(2012, 12, 5);
  // One frame at 08:00, 32 x 24 pixels, in the folder named after the "[Site] Gate" label.
  WriteCameraDay(dir.Path(), "[Site] Gate", day, {{8, 0, 0, 0}}, 32, 24);
  dlg->BindCamera(1, s, -1);
  dlg->Core().SelectDay(day);
  // Runs queued events so the bound slot's frame is in place before the grab.
  QApplication::processEvents();
  const QImage image = Grab();
  const QColor red(255, 0, 0);
  // The selected slot 0 has the red frame one pixel outside its picture area;
  // slot 1 has none.
  for (int slot : {0, 1}) {
    const Rect p = Boxes(slot).picture;
    // Samples one pixel left of the picture at its vertical middle.
    const QColor edge = image.pixelColor(p.left - 1, (p.top + p.bottom) / 2);
    EXPECT_EQ(edge == red, slot == 0) << "slot " << slot;
  }
  // Slot 1 shows its frame (the fixture's first frame is solid, not grey);
  // unbound slot 2 shows the button shadow.
  const QRgb shadow = dlg->palette().color(QPalette::Dark).rgb();
  EXPECT_NE(image.pixel(Centre(Boxes(1).picture)), shadow);
  EXPECT_EQ(image.pixel(Centre(Boxes(2).picture)), shadow);
  // The slot face is the button colour just inside the raised edge.
  const Rect r = dlg->Core().Slot(3).rect;
  // The pixel two in from the left and ten up from the bottom of slot 3 lies on the slot face.
  EXPECT_EQ(image.pixel(r.left + 2, r.bottom - 10), dlg->palette().color(QPalette::Button).rgb());
}

TEST_F(CameraViewDlgTest, PagingInSingleGoesOverAllSlots) {
  dlg->SetSplitMode(0);
  // Writes the start slot directly, then sets the mode again so the layout starts from 63.
  dlg->m_nFirstVisibleSlot = 63;
  dlg->SetSplitMode(0);
  // PageNext from 63 wraps round to 0. PagePrev from 0 wraps back to 63, which then has the
  // selection, and the panel recorder is told 63.
  dlg->PageNext();
  EXPECT_EQ(dlg->Core().FirstVisibleSlot(), 0);
  EXPECT_EQ(dlg->Core().Slot(0).rect, (Rect{0, 0, 400, 300}));
  dlg->PagePrev();
  EXPECT_EQ(dlg->Core().FirstVisibleSlot(), 63);
  EXPECT_TRUE(dlg->Core().Slot(0).rect.IsEmpty());
  EXPECT_EQ(dlg->Core().SelectedSlot(), 63);
  EXPECT_EQ(panel.selected, 63);
}

// At 400 x 300 the 2 x 2 quarters are 200 x 150, so (300, 60) lies in slot 1. The second
// double-click, anywhere, restores mode 1 from slot 0, and slot 3 gets its rectangle again.
TEST_F(CameraViewDlgTest, DoubleClickShowsAQuarterAloneAndASecondOneReturns) {
  ASSERT_EQ(dlg->GetSplitMode(), 1);
  DoubleClick(QPoint(300, 60));  // top-right quarter
  EXPECT_EQ(dlg->GetSplitMode(), 0);
  EXPECT_EQ(dlg->Core().FirstVisibleSlot(), 1);
  EXPECT_EQ(dlg->Core().SelectedSlot(), 1);
  EXPECT_EQ(dlg->Core().Slot(1).rect, (Rect{0, 0, 400, 300}));
  DoubleClick(QPoint(50, 50));
  EXPECT_EQ(dlg->GetSplitMode(), 1);
  EXPECT_EQ(dlg->Core().FirstVisibleSlot(), 0);
  EXPECT_FALSE(dlg->Core().Slot(3).rect.IsEmpty());
}

TEST_F(CameraViewDlgTest, ADoubleClickOnTheZoomBoxTogglesZoomOnceAndKeepsTheMode) {
  const QPoint zoom = Centre(Boxes(2).zoomBox);
  // The sequence holds two presses on the zoom box, yet zoom ends up on and the mode stays 1. The
  // double-click therefore counts as one toggle, not two, and does not switch to single.
  DoubleClick(zoom);
  EXPECT_EQ(dlg->GetSplitMode(), 1);
  EXPECT_TRUE(dlg->Core().Slot(2).zoomOn);
  EXPECT_EQ(dlg->Core().SelectedSlot(), 2);
  // A plain click toggles it back.
  QTest::mouseClick(dlg.get(), Qt::LeftButton, {}, zoom);
  EXPECT_FALSE(dlg->Core().Slot(2).zoomOn);
  EXPECT_EQ(dlg->GetSplitMode(), 1);
}

TEST_F(CameraViewDlgTest, ZoomBoxResetsTheZoomAndWheelAndDragMoveIt) {
  const int s = AddRecord("Gate", kUserCameraType);
  const Instant day = MakeInstant(2012, 12, 5);
  WriteCameraDay(dir.Path(), "[Site] Gate", day, {{8, 0, 0, 0}}, 640, 480);
  dlg->BindCamera(0, s, -1);
  dlg->Core().SelectDay(day);
  ViewSlot& slot = dlg->Core().Slot(0);
  slot.zoomLevel = 3;
  // Clicking the zoom box resets level 3 to 0 and centres on the 640 x 480 image, at (320, 240).
  QTest::mouseClick(dlg.get(), Qt::LeftButton, {}, Centre(Boxes(0).zoomBox));
  ASSERT_TRUE(slot.zoomOn);
  EXPECT_EQ(slot.zoomLevel, 0);
  EXPECT_EQ(slot.zoomX, 320);
  EXPECT_EQ(slot.zoomY, 240);

  // Each -120 step raises the level by one up to 5, and each +120 step lowers it down to -10. So 1
  // step gives 1, ten more stop at 5, and thirty back stop at -10.
  auto wheel = [&](int delta, int times) {
    for (int i = 0; i < times; ++i) {
      QWheelEvent e(QPointF(50, 50), dlg->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(dlg.get(), &e);
    }
  };
  wheel(-120, 1);  // towards the user: closer
  EXPECT_EQ(slot.zoomLevel, 1);
  wheel(-120, 10);
  EXPECT_EQ(slot.zoomLevel, 5);
  wheel(120, 30);
  EXPECT_EQ(slot.zoomLevel, -10);

  // Dragging moves the centre by the drag scaled from the picture area
  // (194 x 129 here) to the image (640 x 480).
  const Rect p = Boxes(0).picture;
  ASSERT_EQ(p.Width(), 194);
  ASSERT_EQ(p.Height(), 129);
  const QPoint start(p.left + 10, p.top + 10);
  QTest::mousePress(dlg.get(), Qt::LeftButton, {}, start);
  QTest::mouseMove(dlg.get(), start + QPoint(24, 16));
  QTest::mouseRelease(dlg.get(), Qt::LeftButton, {}, start + QPoint(24, 16));
  // Integer arithmetic: 24 * 640 / 194 is 79, giving 399, and 16 * 480 / 129 is 59, giving 299.
  EXPECT_EQ(slot.zoomX, 320 + 24 * 640 / 194);
  EXPECT_EQ(slot.zoomY, 240 + 16 * 480 / 129);
  // After the release a move pans no more.
  QTest::mouseMove(dlg.get(), start);
  EXPECT_EQ(slot.zoomX, 320 + 24 * 640 / 194);
}

TEST_F(CameraViewDlgTest, TheContextMenuOffersWhatTheSlotsAllow) {
  const int s = AddRecord("Gate", kUserCameraType);
  // These seven entries appear in every menu.
  const std::vector<QString> always = {"Save snapshot...", "Export...", "-", "View", "Full screen", "-", "Exit"};
  ContextMenuAt(Centre(Boxes(0).picture));
  EXPECT_EQ(MenuTexts(), always);
  QTest::keyClick(dlg->ContextMenu()->Window(), Qt::Key_Escape);

  dlg->BindCamera(1, s, -1);
  // With any slot bound, "Disconnect all" and a separator come first. Over a bound slot,
  // "Disconnect" comes before them.
  ContextMenuAt(Centre(Boxes(0).picture));  // an empty slot, another bound
  std::vector<QString> expected = {"Disconnect all", "-"};
  expected.insert(expected.end(), always.begin(), always.end());
  EXPECT_EQ(MenuTexts(), expected);
  QTest::keyClick(dlg->ContextMenu()->Window(), Qt::Key_Escape);

  ContextMenuAt(Centre(Boxes(1).picture));
  expected.insert(expected.begin(), "Disconnect");
  ASSERT_EQ(MenuTexts(), expected);
  // Choosing "Disconnect" unbinds the slot the menu was opened over.
  CPopupMenuWindow* menu = dlg->ContextMenu();
  const PopupMenuItem& item = menu->Items()[0];
  // Middle of the first item, in the menu window's coordinates; the move comes first so the item
  // is under the pointer when clicked.
  const QPoint at(menu->MenuWidth() / 2, item.top + item.height / 2);
  QTest::mouseMove(menu->Window(), at);
  QTest::mouseClick(menu->Window(), Qt::LeftButton, {}, at);
  // qWaitFor processes events for up to 2000 ms until slot 1 is unbound; the menu must then be
  // closed.
  ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->Core().Slot(1).state == kSlotUnbound; }, 2000));
  EXPECT_EQ(menu->GetState(), CPopupMenuWindow::kClosed);
}

// The "View" submenu offers every split mode with its own picture, and its
// commands switch to it, from "Single" back to the page it came from.
TEST_F(CameraViewDlgTest, TheViewSubmenuOffersEverySplitMode) {
  ContextMenuAt(Centre(Boxes(0).picture));
  const auto& entries = dlg->ContextMenu()->Items();
  const auto view = std::find_if(entries.begin(), entries.end(),
                                 [](const PopupMenuItem& item) { return item.text == "View"; });
  ASSERT_NE(view, entries.end());
  ASSERT_NE(view->submenu, nullptr);
  const std::vector<QString> modes = {"Single",      "Regular 2x2", "Regular 3x3", "Regular 4x4",
                                      "Regular 5x5", "Regular 6x6", "Regular 7x7", "Regular 8x8",
                                      "1 + 5 panes", "1 + 7 panes", "2 + 8 panes", "1 + 12 panes"};
  const auto& items = view->submenu->Items();
  // Twelve modes, with commands numbered on from kCmdSplitMode0 and image indices matching their
  // positions.
  ASSERT_EQ(items.size(), modes.size());
  for (size_t m = 0; m < modes.size(); ++m) {
    EXPECT_EQ(items[m].text, modes[m]);
    EXPECT_EQ(items[m].command, CCameraViewDlg::kCmdSplitMode0 + static_cast<int>(m));
    EXPECT_EQ(items[m].image, static_cast<int>(m));
  }
  QTest::keyClick(dlg->ContextMenu()->Window(), Qt::Key_Escape);

  // From page start 16, 4 x 4 keeps 16. "Single" over slot 21 shows 21 and saves mode 3, mode 11
  // starts from 16 again, and command +12 is ignored.
  dlg->Core().FirstVisibleSlotRef() = 16;
  dlg->OnMenuCommand(CCameraViewDlg::kCmdSplitMode0 + 3, -1);  // 4x4
  EXPECT_EQ(dlg->GetSplitMode(), 3);
  EXPECT_EQ(dlg->Core().FirstVisibleSlot(), 16);
  dlg->OnMenuCommand(CCameraViewDlg::kCmdSingle, 21);
  EXPECT_EQ(dlg->Core().FirstVisibleSlot(), 21);
  EXPECT_EQ(dlg->m_nSavedSplitMode, 3);
  dlg->OnMenuCommand(CCameraViewDlg::kCmdSplitMode0 + 11, -1);  // 13 panes from slot 16
  EXPECT_EQ(dlg->GetSplitMode(), 11);
  EXPECT_EQ(dlg->Core().FirstVisibleSlot(), 16);
  dlg->OnMenuCommand(CCameraViewDlg::kCmdSplitMode0 + 12, -1);  // no such mode
  EXPECT_EQ(dlg->GetSplitMode(), 11);
}

// A double-click in any multi-slot mode shows that slot alone; a second one
// returns to the same mode and page.
TEST_F(CameraViewDlgTest, DoubleClickIntoSingleAndBackKeepsTheModeAndPage) {
  for (int mode : {3, 11}) {
    SCOPED_TRACE(mode);
    dlg->Core().FirstVisibleSlotRef() = 32;
    dlg->SetSplitMode(mode);
    // In 4 x 4 from 32, row 1 column 2 is 32 + 4 + 2 = 38.
    const int target = mode == 3 ? 32 + 6 : 32 + 7;  // 4x4: row 1 col 2; 13: left of row 2
    DoubleClick(Centre(Boxes(target).picture));
    EXPECT_EQ(dlg->GetSplitMode(), 0);
    EXPECT_EQ(dlg->Core().FirstVisibleSlot(), target);
    EXPECT_EQ(dlg->Core().SelectedSlot(), target);
    DoubleClick(QPoint(50, 50));
    EXPECT_EQ(dlg->GetSplitMode(), mode);
    EXPECT_EQ(dlg->Core().FirstVisibleSlot(), 32);
  }
}

TEST_F(CameraViewDlgTest, SplitCommandsSaveAndRestoreThePage) {
  // "Single" over slot 3 from the default 2 x 2 at slot 0 saves mode 1 and start 0, which
  // kCmdRegular2x2 then restores.
  dlg->OnMenuCommand(CCameraViewDlg::kCmdSingle, 3);
  EXPECT_EQ(dlg->GetSplitMode(), 0);
  EXPECT_EQ(dlg->Core().FirstVisibleSlot(), 3);
  EXPECT_EQ(dlg->m_nSavedSplitMode, 1);
  EXPECT_EQ(dlg->m_nSavedFirstVisibleSlot, 0);
  dlg->OnMenuCommand(CCameraViewDlg::kCmdRegular2x2, -1);
  EXPECT_EQ(dlg->GetSplitMode(), 1);
  EXPECT_EQ(dlg->Core().FirstVisibleSlot(), 0);
  // Over no slot, "Single" keeps the page start.
  dlg->OnMenuCommand(CCameraViewDlg::kCmdSingle, -1);
  EXPECT_EQ(dlg->Core().FirstVisibleSlot(), 0);
  EXPECT_EQ(dlg->GetSplitMode(), 0);
}

// The type 516 record leaves the slot unbound, the label pixels unchanged and the calendar
// untouched. The user camera record binds with one month of recordings.
TEST_F(CameraViewDlgTest, OnlyUserCameraRecordsAreBoundAndBindingRefreshesTheCalendar) {
  const int nvr = AddRecord("NVR", 516);
  const int cam = AddRecord("Gate", kUserCameraType);
  WriteCameraDay(dir.Path(), "[Site] Gate", MakeInstant(2012, 12, 5), {{8, 0, 0, 0}});
  // The label box is snapshotted as an image, so its drawing can be compared before and after
  // binding.
  const QRect label = ToQRect(Boxes(0).labelBox);
  const QImage noCamera = Grab().copy(label);

  dlg->BindCamera(0, nvr, -1);
  EXPECT_EQ(dlg->Core().Slot(0).state, kSlotUnbound);
  EXPECT_EQ(Grab().copy(label), noCamera);  // still "No camera"
  EXPECT_EQ(calendar.refreshes, 0);

  dlg->BindCamera(0, cam, -1);
  EXPECT_EQ(dlg->Core().Slot(0).label, "[Site] Gate");
  EXPECT_EQ(dlg->Core().Slot(0).recordings.months.size(), 1u);
  EXPECT_NE(Grab().copy(label), noCamera);  // the label is drawn instead
  // Binding clears the calendar once, merges 64 times and refreshes once; UnbindAll adds a second
  // refresh.
  EXPECT_EQ(calendar.clears, 1);
  EXPECT_EQ(calendar.merges, 64);
  EXPECT_EQ(calendar.refreshes, 1);

  dlg->UnbindAll();
  EXPECT_EQ(Grab().copy(label), noCamera);
  EXPECT_EQ(calendar.refreshes, 2);
}

TEST_F(CameraViewDlgTest, AViewItemBindsItsGroupFromSlotZeroAndABadIndexDoesNothing) {
  const int a = AddRecord("A", kUserCameraType);
  const int b = AddRecord("B", kUserCameraType);
  g_viewGroups = {ViewGroup{"Site", a, kUserCameraType,
                            {{"A", a, kUserCameraType, nullptr}, {"B", b, kUserCameraType, nullptr}}}};
  // Even with slot 3 selected, a group binds its members from slot 0. Indexes 1 and -1 lie outside
  // the single group and bind nothing.
  dlg->SelectSlot(3);
  dlg->BindViewItem(1);
  dlg->BindViewItem(-1);
  EXPECT_FALSE(dlg->Core().AnySlotBound());
  dlg->BindViewItem(0);
  EXPECT_EQ(dlg->Core().Slot(0).label, "[Site] A");
  EXPECT_EQ(dlg->Core().Slot(1).label, "[Site] B");
  EXPECT_EQ(dlg->Core().Slot(2).state, kSlotUnbound);
  // The fixture destructor clears only the session, so the groups are cleared here.
  g_viewGroups.clear();
}

// Without the fixture: the factory returns a null image for the back-buffer role, so Create
// reports two messages. The view still registers itself in g_pCameraViewDlg, draws the slot and
// binds.
TEST(CameraViewDlgDisplayTest, WithoutADisplayTheViewSaysSoAndStillDrawsAndBinds) {
  MessageBoxRecorder boxes;
  CCameraViewDlg view;
  view.SetSurfaceFactory([](int role, int w, int h, QImage::Format f) {
    return role == CViewDisplay::kBack ? QImage() : QImage(w, h, f);
  });
  view.Create(nullptr);
  EXPECT_EQ(boxes.texts, (std::vector<std::string>{"CreateSurface() failure for the background Buffer!",
                                                   "Display not initialized!"}));
  EXPECT_EQ(g_pCameraViewDlg, &view);
  view.resize(200, 100);
  view.SetSplitMode(0);
  // The slot is drawn as usual; its picture area is plain button shadow.
  const QImage image = view.grab().toImage();
  const Rect p = view.Core().Slot(0).boxes.picture;
  EXPECT_EQ(image.pixel(Centre(p)), view.palette().color(QPalette::Dark).rgb());
  EXPECT_EQ(image.pixel(p.left - 1, p.top + 5), QColor(255, 0, 0).rgb());
  // An immediately invoked lambda adds the record and returns its index.
  const int s = [] {
    auto record = std::make_unique<CVideoServer>();
    record->m_strServerName = "Site";
    record->m_strName = "Gate";
    record->m_nType = kUserCameraType;
    g_dbSession.AddVideoServer(std::move(record));
    return g_dbSession.ServerCount() - 1;
  }();
  view.BindCamera(0, s, -1);
  EXPECT_EQ(view.Core().Slot(0).state, kSlotBound);
  // No fixture destructor runs here, so the record is removed by hand.
  g_dbSession.RemoveAll();
}

TEST_F(CameraViewDlgTest, TheEndOfPlaybackRunsTheStopPathOnTheUiThread) {
  std::thread::id stoppedOn;
  panel.onStop = [&] { stoppedOn = std::this_thread::get_id(); };
  std::thread playback([&] { dlg->OnPlaybackEnded(); });
  // Joining first means OnPlaybackEnded has fully returned before any counts are checked.
  playback.join();
  EXPECT_EQ(panel.stops, 0);  // handed over, not run on the playback thread
  // The stop runs only once events are processed on this thread, up to 2000 ms.
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel.stops > 0; }, 2000));
  EXPECT_EQ(stoppedOn, std::this_thread::get_id());
  EXPECT_FALSE(dlg->IsEndTimerActive());  // the timer ran once
  // Waiting 150 ms more shows that the timer does not fire a second stop.
  QTest::qWait(150);
  EXPECT_EQ(panel.stops, 1);
}

}  // namespace
