// The playback control pane: start state, speed selection through real mouse
// events (the momentary buttons through the main window's hooks), layout by
// width, the clock, marks and cursor read from the pane's pixels, and seeking
// by a click on the time bar with a real view core over written recordings.
#include "playback/control_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <system_error>
#include <thread>

#include "app/simple_button.h"
#include "message_box_recorder.h"
#include "platform/qt_resources.h"
#include "playback/camera_view.h"
#include "playback/live_edge_label.h"
#include "playback/playback_engine.h"
#include "playback/time_bar_renderer.h"
#include "playback_fixture.h"
#include "temp_dir.h"

namespace {

bool IsReddish(QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; }

class ControlDlgTest : public ::testing::Test {
 protected:
  ControlDlgTest() {
    host.resize(774, 166);
    panel.Create(&host);
    panel.setGeometry(0, 0, 774, 166);
    panel.show();
    host.show();
  }

  CSimpleButton* B(int id) { return panel.Button(id); }
  void Click(int id) { QTest::mouseClick(B(id), Qt::LeftButton, {}, QPoint(4, 5)); }
  QString Readout() { return panel.SpeedReadout()->text(); }
  // Speed buttons (1014-1027) that are disabled: the selected one only.
  std::vector<int> DisabledSpeedButtons() {
    std::vector<int> ids;
    for (int id = 1014; id <= 1027; ++id)
      if (!B(id)->isEnabled()) ids.push_back(id);
    return ids;
  }
  QImage Shot() { return panel.grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // A pixel of the time bar in bar coordinates.
  QRgb Bar(const QImage& shot, int x, int y) { return shot.pixel(panel.BarLeft() + x, panel.BarTop() + y); }
  // Cell k of the clock (14 x 20 pixels).
  QImage ClockCell(const QImage& shot, int k) {
    return shot.copy(panel.ColumnLeft() + 8 + 14 * k, panel.BarTop() + 114 + 2, 14, 20);
  }
  bool AnyReddish(const QImage& shot, QRect barArea) {
    for (int y = barArea.top(); y <= barArea.bottom(); ++y)
      for (int x = barArea.left(); x <= barArea.right(); ++x)
        if (IsReddish(Bar(shot, x, y))) return true;
    return false;
  }
  // Caption box of a row, in bar coordinates and in the panel's.
  static QRect Caption(int row) { return QRect(3, 21 + 30 * row, 43, 28); }
  QRect CaptionOnPanel(int row) { return Caption(row).translated(panel.BarLeft(), panel.BarTop()); }

  MessageBoxRecorder recorder;
  QWidget host;
  CControlDlg panel;
};

TEST_F(ControlDlgTest, StartsAt1XStoppedWithAnEmptyClockAndBar) {
  EXPECT_EQ(g_pControlDlg, &panel);
  EXPECT_EQ(DisabledSpeedButtons(), std::vector<int>{1021});
  EXPECT_EQ(Readout(), "1X");
  EXPECT_EQ(panel.GetSpeed(), 1);
  EXPECT_TRUE(B(1010)->isEnabled());
  EXPECT_TRUE(B(1011)->isEnabled());
  EXPECT_FALSE(B(1012)->isEnabled());
  EXPECT_TRUE(B(1013)->isEnabled());
  for (int id = 1010; id <= 1043; ++id) EXPECT_TRUE(B(id)->HasImage()) << id;

  const QImage shot = Shot();
  // The clock: a grey box in a black frame, 128 x 24 at (X, Y + 114), with
  // only the two colons.
  const int boxX = panel.ColumnLeft(), boxY = 12 + 114;
  for (QPoint corner : {QPoint(boxX, boxY), QPoint(boxX + 127, boxY + 23)})
    EXPECT_EQ(shot.pixel(corner), qRgb(0, 0, 0)) << corner.x() << "," << corner.y();
  EXPECT_EQ(shot.pixel(boxX + 1, boxY + 22), qRgb(127, 127, 127));
  EXPECT_NE(shot.pixel(boxX + 128, boxY + 10), qRgb(0, 0, 0));
  EXPECT_NE(shot.pixel(boxX + 10, boxY + 24), qRgb(0, 0, 0));
  const QImage blank = ClockCell(shot, 0);
  for (int k : {1, 3, 4, 6, 7}) EXPECT_EQ(ClockCell(shot, k), blank) << "cell " << k;
  EXPECT_EQ(ClockCell(shot, 2), ClockCell(shot, 5));
  EXPECT_NE(ClockCell(shot, 2), blank);
  // The bar: the printed grid only, no mark and no cursor.
  const QImage art = LoadBitmapResource(179, true);
  for (int y = 21; y < 141; ++y)
    for (int x = 59; x < 540; ++x)
      ASSERT_EQ(Bar(shot, x, y), art.pixel(x, y)) << x << "," << y;
  // Captions drawn, row 1 (slot 0) highlighted in red.
  EXPECT_TRUE(AnyReddish(shot, Caption(0)));
  for (int row = 1; row < 4; ++row) EXPECT_FALSE(AnyReddish(shot, Caption(row))) << row;
  EXPECT_NE(shot.copy(QRect(panel.BarLeft(), panel.BarTop(), 47, 141)),
            art.copy(0, 0, 47, 141).convertToFormat(QImage::Format_RGB32));

  // The highlight follows the view's selected slot; past slot 3 the rows
  // show the selected slot's group of four (slots 5-8 for slot 6, "5" to
  // "8" in place of "1" to "4").
  panel.SetSelectedSlot(3);
  EXPECT_TRUE(AnyReddish(Shot(), Caption(3)));
  EXPECT_FALSE(AnyReddish(Shot(), Caption(0)));
  const QImage firstGroup = Shot();
  panel.SetSelectedSlot(5);
  const QImage secondGroup = Shot();
  EXPECT_TRUE(AnyReddish(secondGroup, Caption(1)));
  for (int row : {0, 2, 3}) EXPECT_FALSE(AnyReddish(secondGroup, Caption(row))) << row;
  for (int row : {0, 2})  // unhighlighted in both: only the number differs
    EXPECT_NE(secondGroup.copy(CaptionOnPanel(row)), firstGroup.copy(CaptionOnPanel(row))) << row;
  panel.SetSelectedSlot(63);
  EXPECT_TRUE(AnyReddish(Shot(), Caption(3)));
}

TEST_F(ControlDlgTest, ChoosingASpeedReEnablesThePreviousOne) {
  Click(1014);  // -64X
  EXPECT_EQ(DisabledSpeedButtons(), std::vector<int>{1014});
  EXPECT_EQ(Readout(), "-64X");
  EXPECT_EQ(panel.GetSpeed(), -64);
  Click(1022);  // 2X
  EXPECT_EQ(DisabledSpeedButtons(), std::vector<int>{1022});
  EXPECT_EQ(Readout(), "2X");
  EXPECT_EQ(panel.GetSpeed(), 2);
  Click(1014);
  Click(1014);  // disabled now: nothing happens
  EXPECT_EQ(panel.SelectedSpeedIndex(), 0);
}

TEST_F(ControlDlgTest, DirectionButtonsMirrorTheSelectedSpeed) {
  Click(1023);  // 4X
  Click(1042);
  EXPECT_EQ(Readout(), "-4X");
  EXPECT_EQ(DisabledSpeedButtons(), std::vector<int>{1018});
  Click(1042);  // already negative
  EXPECT_EQ(Readout(), "-4X");
  EXPECT_EQ(DisabledSpeedButtons(), std::vector<int>{1018});
  Click(1043);
  EXPECT_EQ(Readout(), "4X");
  EXPECT_EQ(DisabledSpeedButtons(), std::vector<int>{1023});
  Click(1043);  // already positive
  EXPECT_EQ(panel.GetSpeed(), 4);

  Click(1021);  // 1X
  Click(1042);
  EXPECT_EQ(Readout(), "-1X");
  EXPECT_EQ(panel.GetSpeed(), -1);
  EXPECT_EQ(DisabledSpeedButtons(), std::vector<int>{1020});
}

TEST_F(ControlDlgTest, AMomentarySpeedHoldsOnlyWhileTheButtonIsDown) {
  Click(1022);  // 2X selected
  CSimpleButton* hold16 = B(1039);
  for (QPoint release : {QPoint(4, 8), QPoint(4, 40), QPoint(-20, 8)}) {
    QTest::mousePress(hold16, Qt::LeftButton, {}, QPoint(4, 8));
    EXPECT_EQ(Readout(), "16X");
    EXPECT_EQ(panel.GetSpeed(), 16);
    QTest::mouseRelease(hold16, Qt::LeftButton, {}, release);
    EXPECT_EQ(Readout(), "2X") << "released at " << release.x() << "," << release.y();
    EXPECT_EQ(panel.GetSpeed(), 2);
    EXPECT_EQ(DisabledSpeedButtons(), std::vector<int>{1022});
    EXPECT_TRUE(hold16->isEnabled());
  }
  QTest::mousePress(B(1028), Qt::LeftButton, {}, QPoint(4, 8));  // -64XT
  EXPECT_EQ(panel.GetSpeed(), -64);
  QTest::mouseRelease(B(1028), Qt::LeftButton, {}, QPoint(4, 8));
  EXPECT_EQ(panel.SelectedSpeedIndex(), 8);
}

struct WidthCase {
  int width, mode, x, barBitmap;
};

class ControlLayoutTest : public ControlDlgTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(ControlLayoutTest, PlacesTheColumnAndTheBarForTheWidth) {
  const WidthCase c = GetParam();
  host.resize(c.width, 166);
  panel.setGeometry(0, 0, c.width, 166);
  EXPECT_EQ(panel.BarMode(), c.mode);
  EXPECT_EQ(panel.ColumnLeft(), c.x);
  EXPECT_EQ(panel.BarLeft(), c.x + 140);
  const int x = c.x, y = 12;
  EXPECT_EQ(B(1010)->geometry(), QRect(x, y, 25, 25));
  EXPECT_EQ(B(1011)->geometry(), QRect(x + 34, y, 25, 25));
  EXPECT_EQ(B(1012)->geometry(), QRect(x + 68, y, 25, 25));
  EXPECT_EQ(B(1013)->geometry(), QRect(x + 102, y, 25, 25));
  EXPECT_EQ(B(1014)->geometry(), QRect(x, y + 44, 9, 17));
  EXPECT_EQ(B(1015)->geometry(), QRect(x + 9, y + 44, 9, 17));
  EXPECT_EQ(B(1026)->geometry(), QRect(x + 108, y + 44, 9, 17));
  EXPECT_EQ(B(1027)->geometry(), QRect(x + 117, y + 44, 10, 17));
  EXPECT_EQ(B(1028)->geometry(), QRect(x, y + 61, 9, 17));
  EXPECT_EQ(B(1041)->geometry(), QRect(x + 117, y + 61, 10, 17));
  EXPECT_EQ(B(1042)->geometry(), QRect(x + 1, y + 79, 62, 11));
  EXPECT_EQ(B(1043)->geometry(), QRect(x + 64, y + 79, 62, 11));
  EXPECT_EQ(panel.SpeedReadout()->geometry(), QRect(x + 90, y + 30, 38, 12));
  EXPECT_TRUE(panel.SpeedReadout()->alignment() & Qt::AlignRight);

  // The mode's bar bitmap is what is shown at the bar's place (its header
  // row carries no caption or mark), as far as the pane is wide.
  const QImage shot = Shot();
  const QImage art = LoadBitmapResource(c.barBitmap, true).convertToFormat(QImage::Format_RGB32);
  const int visible = std::min(art.width(), c.width - panel.BarLeft());
  EXPECT_EQ(shot.copy(panel.BarLeft(), 12, visible, 21), art.copy(0, 0, visible, 21));
}

INSTANTIATE_TEST_SUITE_P(Widths, ControlLayoutTest,
                         ::testing::Values(WidthCase{1300, kBarLarge, 70, 180}, WidthCase{1161, kBarLarge, 4, 180},
                                           WidthCase{1160, kBarMedium, 120, 181},
                                           WidthCase{920, kBarSmall, 120, 179}, WidthCase{700, kBarSmall, 10, 179},
                                           WidthCase{600, kBarSmall, 4, 179}),
                         [](const auto& info) { return "Width" + std::to_string(info.param.width); });

TEST_F(ControlDlgTest, APaneSizedBeforeItsSetUpIsLaidOutByIt) {
  CControlDlg early;
  early.resize(1300, 166);
  early.Create(&host);
  EXPECT_EQ(early.BarMode(), kBarLarge);
  EXPECT_EQ(early.Button(1010)->geometry(), QRect(70, 12, 25, 25));
}

TEST_F(ControlDlgTest, TheClockShowsTheTimeAndTheCursorSitsOnItsCellsInEveryRow) {
  // The playback thread reports the time: render there, repaint here.
  std::thread reporter([this] { panel.SetCurrentTime(MakeInstant(2026, 3, 14, 9, 5, 7, 250)); });
  reporter.join();
  QApplication::processEvents();
  const QImage a = Shot();
  panel.SetCurrentTime(MakeInstant(2026, 3, 14, 7, 9, 5, 0));
  const QImage b = Shot();

  // 09:05:07 against 07:09:05: the same digit is the same picture.
  EXPECT_EQ(ClockCell(a, 0), ClockCell(a, 3));
  EXPECT_EQ(ClockCell(a, 0), ClockCell(a, 6));
  EXPECT_EQ(ClockCell(a, 1), ClockCell(b, 4));  // 9
  EXPECT_EQ(ClockCell(a, 4), ClockCell(b, 7));  // 5
  EXPECT_EQ(ClockCell(a, 7), ClockCell(b, 1));  // 7
  EXPECT_NE(ClockCell(a, 1), ClockCell(a, 4));
  EXPECT_NE(ClockCell(a, 4), ClockCell(a, 7));
  EXPECT_NE(ClockCell(a, 0), ClockCell(a, 1));
  EXPECT_EQ(ClockCell(a, 2), ClockCell(a, 5));

  // Cursor frames (red) on hour cell 9, minute cell 5 and second cell 7 of
  // every row; nothing is recorded, so they are outlines over white cells.
  const QRgb red = qRgb(255, 0, 0), white = qRgb(255, 255, 255);
  for (int row = 0; row < 4; ++row) {
    const int t = 21 + 30 * row;
    SCOPED_TRACE(row);
    // Hour 9: x 238..258, y t-1..t+8.
    EXPECT_EQ(Bar(a, 238, t + 3), red);
    EXPECT_EQ(Bar(a, 258, t + 3), red);
    EXPECT_EQ(Bar(a, 248, t - 1), red);
    EXPECT_EQ(Bar(a, 248, t + 8), red);
    EXPECT_EQ(Bar(a, 248, t + 3), white);
    EXPECT_NE(Bar(a, 228, t - 1), red);  // hour 8
    // Minute 5: x 98..106, y t+8..t+18.
    EXPECT_EQ(Bar(a, 98, t + 12), red);
    EXPECT_EQ(Bar(a, 106, t + 12), red);
    EXPECT_EQ(Bar(a, 102, t + 18), red);
    EXPECT_EQ(Bar(a, 102, t + 12), white);
    EXPECT_NE(Bar(a, 94, t + 8), red);  // minute 4
    // Second 7: x 114..122, y t+18..t+28.
    EXPECT_EQ(Bar(a, 114, t + 22), red);
    EXPECT_EQ(Bar(a, 122, t + 22), red);
    EXPECT_EQ(Bar(a, 118, t + 28), red);
    EXPECT_EQ(Bar(a, 118, t + 22), white);
  }

  // Cleared again: no cursor, no digits.
  panel.ClearCurrentTime();
  const QImage c = Shot();
  EXPECT_NE(Bar(c, 238, 24), red);
  EXPECT_EQ(ClockCell(c, 1), ClockCell(c, 0));
}

TEST_F(ControlDlgTest, MarksAreGreenForAllOnesAndPinkForAnyOtherValue) {
  std::vector<uint16_t> map(86400, 0);
  map[9 * 3600 + 5 * 60 + 10] = 2;
  map[9 * 3600 + 5 * 60 + 20] = 1;
  for (int s = 0; s < 60; ++s) map[9 * 3600 + 6 * 60 + s] = 1;
  map[14 * 3600] = 1;
  panel.SetDayMap(1, map.data());  // row 2 of the bar
  panel.SetCurrentTime(MakeInstant(2026, 3, 14, 9, 30, 0, 0));
  const QImage shot = Shot();
  const QRgb pink = TimeBarRenderer::kPink.rgb(), green = TimeBarRenderer::kGreen.rgb();
  const QRgb orange = TimeBarRenderer::kCursorFill.rgb(), white = qRgb(255, 255, 255);
  const int t = 51;
  EXPECT_EQ(Bar(shot, 99, t + 9), pink);     // minute 5: marks 1 | 2
  EXPECT_EQ(Bar(shot, 105, t + 16), pink);
  EXPECT_NE(Bar(shot, 106, t + 12), pink);   // its right column is the grid line
  EXPECT_NE(Bar(shot, 102, t + 18), pink);   // and its bottom row
  EXPECT_EQ(Bar(shot, 109, t + 12), green);  // minute 6: all 1
  EXPECT_EQ(Bar(shot, 345, t + 3), green);   // hour 14
  EXPECT_EQ(Bar(shot, 248, t + 3), orange);  // the cursor fills the marked hour 9
  EXPECT_EQ(Bar(shot, 303, t + 12), white);  // and frames the empty minute 30
  EXPECT_EQ(Bar(shot, 345, 21 + 3), white);  // row 1 has no day map
  EXPECT_EQ(Bar(shot, 141, t + 22), white);  // no seconds: minute 30 is empty
}

// Following a live day: marks merged from another thread show at once, and
// reaching the edge shows LIVE beside the clock and selects 1X.
TEST_F(ControlDlgTest, ADayThatGrowsGetsItsMarksAndTheLiveEdgeShows) {
  std::vector<uint16_t> map(86400, 0);
  map[9 * 3600] = 1;
  panel.SetDayMap(1, map.data());
  panel.SetCurrentTime(MakeInstant(2026, 3, 14, 9, 30, 0, 0));
  const int t = 51;
  EXPECT_NE(Bar(Shot(), 109, t + 12), TimeBarRenderer::kGreen.rgb());
  std::thread playback([&] {
    panel.UpdateDayMap(1, [&] {
      for (int s = 0; s < 60; ++s) map[9 * 3600 + 6 * 60 + s] = 1;
    });
    panel.SetLiveEdge(true);
  });
  playback.join();
  QApplication::processEvents();
  EXPECT_EQ(Bar(Shot(), 109, t + 12), TimeBarRenderer::kGreen.rgb()) << "minute 6 marked";
  EXPECT_TRUE(panel.LiveEdgeLabel()->isVisible());
  EXPECT_EQ(panel.LiveEdgeLabel()->text(), "LIVE");
  EXPECT_EQ(Readout(), "1X");

  // Choosing another speed while following, then leaving the edge.
  Click(1027);
  EXPECT_EQ(Readout(), "64X");
  panel.SetLiveEdge(false);
  QApplication::processEvents();
  EXPECT_FALSE(panel.LiveEdgeLabel()->isVisible());
  EXPECT_EQ(Readout(), "64X");
}

// A real view core over recordings of slot 2: 09:00:00-09:00:02 and
// 14:23:40-14:23:42, a frame every 500 ms.
class ControlSeekTest : public ::testing::Test {
 protected:
  ControlSeekTest() {
    std::vector<FrameAt> frames = FramesEvery(500, {9, 0, 0, 0}, {9, 0, 2, 0});
    const auto later = FramesEvery(500, {14, 23, 40, 0}, {14, 23, 42, 0});
    frames.insert(frames.end(), later.begin(), later.end());
    WriteCameraDay(root.Path(), "[S] Cam", day, frames);
    view.SetRootPath(root.Path());
    view.BindSlot(2, "[S] Cam", 0, -1, 3584);

    host.resize(774, 166);
    panel.Create(&host);
    panel.AttachView(&view);
    panel.setGeometry(0, 0, 774, 166);
    host.show();
    panel.show();
    view.SelectDay(day);
  }
  void ClickBar(int x, int y) {
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(panel.BarLeft() + x, panel.BarTop() + y));
  }
  Instant Now() { return view.Engine().CurrentTime(); }

  const Instant day = MakeInstant(2026, 3, 14, 3);
  TempDir root;
  MessageBoxRecorder recorder;
  CCameraView view;
  QWidget host;
  CControlDlg panel;
};

TEST_F(ControlSeekTest, AClickOnAnHourSeeksItsSlotToTheFirstRecordedSecond) {
  ASSERT_EQ(Now(), At(day, 9, 0, 0, 0));  // the day's first second, reported by the view
  ClickBar(59 + 14 * 20 + 5, 21 + 60 + 3);  // row 3 (slot 2), hour 14
  EXPECT_EQ(Now(), At(day, 14, 23, 40, 0));
  EXPECT_EQ(view.SelectedSlot(), 2);
  panel.repaint();
  const QImage shot = panel.grab().toImage();
  auto reddish = [&](int row) {
    for (int y = 21 + 30 * row; y < 49 + 30 * row; ++y)
      for (int x = 3; x < 46; ++x)
        if (IsReddish(shot.pixel(panel.BarLeft() + x, 12 + y))) return true;
    return false;
  };
  EXPECT_TRUE(reddish(2));
  EXPECT_FALSE(reddish(0));

  // In hour 14 now: a click on second 41 of the minute row's current minute.
  ClickBar(59 + 41 * 8 + 2, 21 + 60 + 19 + 4);
  EXPECT_EQ(Now(), At(day, 14, 23, 41, 0));
  EXPECT_TRUE(recorder.texts.empty());
}

// Slot 6 records 10:00:00-10:00:02 only (slot 2 hours 9 and 14). The rows
// show slots 0-3 while slot 0 is selected and slots 4-7 once slot 5 is: row 3
// then shows slot 6's marks and a click on it seeks slot 6.
TEST_F(ControlSeekTest, TheRowsFollowTheSelectedSlotsGroupOfFour) {
  WriteCameraDay(root.Path(), "[S] Six", day, FramesEvery(500, {10, 0, 0, 0}, {10, 0, 2, 0}));
  view.BindSlot(6, "[S] Six", 0, -1, 3584);
  view.SelectDay(day);
  const QRgb green = TimeBarRenderer::kGreen.rgb();
  const int row3 = 21 + 60 + 3;
  auto hourColour = [&](int hour) {
    panel.repaint();
    return panel.grab().toImage().pixel(panel.BarLeft() + 59 + hour * 20 + 5, panel.BarTop() + row3);
  };
  EXPECT_EQ(hourColour(14), green);  // slot 2
  EXPECT_NE(hourColour(10), green);

  view.SelectSlot(5);
  EXPECT_NE(hourColour(14), green);
  EXPECT_EQ(hourColour(10), green);  // slot 6
  ClickBar(59 + 10 * 20 + 5, row3);
  EXPECT_EQ(Now(), At(day, 10, 0, 0, 0));
  EXPECT_EQ(view.SelectedSlot(), 6);

  // Slot 0 again: back to slots 0-3, where hour 10 of row 3 is empty.
  view.SelectSlot(0);
  ClickBar(59 + 10 * 20 + 5, row3);
  EXPECT_EQ(Now(), At(day, 10, 0, 0, 0));
  EXPECT_EQ(view.SelectedSlot(), 0);
}

TEST_F(ControlSeekTest, ClicksOutsideMarkedCellsDoNothing) {
  const struct {
    const char* what;
    int x, y;
  } clicks[] = {
      {"below the fourth row", 59 + 14 * 20 + 5, 21 + 120 + 1},
      {"right of hour 23", 59 + 480, 21 + 60 + 3},
      {"on the gap line", 59 + 14 * 20 + 5, 21 + 60 + 29},
      {"on an unrecorded hour", 59 + 10 * 20 + 5, 21 + 60 + 3},
      {"on a slot without recordings", 59 + 14 * 20 + 5, 21 + 3},
      {"on the captions", 20, 21 + 60 + 3},
  };
  for (const auto& c : clicks) {
    ClickBar(c.x, c.y);
    EXPECT_EQ(Now(), At(day, 9, 0, 0, 0)) << c.what;
    EXPECT_EQ(view.SelectedSlot(), 0) << c.what;
  }
}

TEST_F(ControlSeekTest, PlayAndStopSwitchTheTransportAndClicksWaitForStop) {
  panel.SelectSpeedIndex(6);  // -1X: from the day's first frame the thread ends at once
  QTest::mouseClick(panel.Button(1011), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(view.IsRunning());
  for (int id : {1010, 1011, 1013}) EXPECT_FALSE(panel.Button(id)->isEnabled()) << id;
  EXPECT_TRUE(panel.Button(1012)->isEnabled());

  ClickBar(59 + 14 * 20 + 5, 21 + 60 + 3);
  EXPECT_EQ(Now().wHour, 9);
  EXPECT_EQ(view.SelectedSlot(), 0);

  QTest::mouseClick(panel.Button(1012), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(view.IsRunning());
  EXPECT_FALSE(view.Engine().HasThread());
  for (int id : {1010, 1011, 1013}) EXPECT_TRUE(panel.Button(id)->isEnabled()) << id;
  EXPECT_FALSE(panel.Button(1012)->isEnabled());

  ClickBar(59 + 14 * 20 + 5, 21 + 60 + 3);  // stopped again: the click seeks
  EXPECT_EQ(Now(), At(day, 14, 23, 40, 0));
}

TEST_F(ControlSeekTest, AThreadThatCannotStartReturnsTheButtonsToIdle) {
  view.Engine().SetThreadLauncher([](std::function<void()>) -> std::thread {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  });
  QTest::mouseClick(panel.Button(1011), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(recorder.texts, std::vector<std::string>{"Unable to start a thread!"});
  EXPECT_TRUE(panel.Button(1011)->isEnabled());
  EXPECT_FALSE(panel.Button(1012)->isEnabled());
}

TEST_F(ControlSeekTest, FrameButtonsStepTheSelectedSlot) {
  view.SelectSlot(2);
  QTest::mouseClick(panel.Button(1013), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(Now(), At(day, 9, 0, 0, 500));
  QTest::mouseClick(panel.Button(1010), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(Now(), At(day, 9, 0, 0, 0));
  EXPECT_TRUE(recorder.texts.empty());
  QTest::mouseClick(panel.Button(1010), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(recorder.texts, std::vector<std::string>{"No previous frame!"});
}

}  // namespace
