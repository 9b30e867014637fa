// Motion search from the camera view on the offscreen platform: the rectangle
// dragged over a slot's picture with real mouse events, the dialog's search
// and cancel, the third mark colour in the slot's row of the time bar, next
// and previous motion, and clearing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <memory>

#include "app/popup_menu_window.h"
#include "jpeg_encoder.h"
#include "message_box_recorder.h"
#include "playback/camera_view_dlg.h"
#include "playback/control_dlg.h"
#include "playback/motion_region_overlay.h"
#include "playback/motion_search_dlg.h"
#include "playback/playback_engine.h"
#include "playback/time_bar_motion_painter.h"
#include "playback/time_bar_renderer.h"
#include "playback/view_motion_search.h"
#include "playback_fixture.h"
#include "rur_writer.h"
#include "temp_dir.h"

namespace {

// 160 x 120 frames, 4 a second, 09:00:00-09:00:29; a bright block crosses
// the upper half from 09:00:10 to 09:00:15.
void WriteMovingBlock(const std::string& root) {
  RurWriter w;
  for (int ms = 0; ms < 30000; ms += 250) {
    std::vector<uint8_t> grey(160 * 120, 70);
    if (ms >= 10000 && ms < 15000) {
      const int left = (ms - 10000) * 130 / 5000;
      for (int y = 20; y < 50; ++y)
        for (int x = left; x < left + 30; ++x) grey[y * 160 + x] = 220;
    }
    w.AddFrame(0, ms / 1000, ms % 1000, EncodeJpeg(grey.data(), 160, 120, 1, 85));
  }
  ASSERT_TRUE(w.WriteTo(root + "/[T] Cam/20261201/A090000.rur"));
}

class MotionSearchViewTest : public ::testing::Test {
 protected:
  MotionSearchViewTest() {
    WriteMovingBlock(dir.Path());
    view = std::make_unique<CCameraViewDlg>();
    view->Create(nullptr);
    boxes.texts.clear();  // no logo here
    host.resize(774, 166);
    panel.Create(&host);
    panel.AttachView(&view->Core());
    panel.setGeometry(0, 0, 774, 166);
    host.show();
    view->Core().SetRootPath(dir.Path());
    view->resize(400, 300);
    view->SetSplitMode(0);
    view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    view->Core().BindSlot(0, "[T] Cam", 0, -1, 3584);
    view->Core().SelectDay(day);
    search = view->MotionSearch();
  }
  ~MotionSearchViewTest() override {
    if (CPopupMenuWindow* menu = view->ContextMenu(); menu && menu->Window())
      QTest::keyClick(menu->Window(), Qt::Key_Escape);
    // The panel goes first (declared last): it stops the view's engine.
  }

  // Drags over the upper half of slot 0's picture (the block's path).
  void DragUpperHalf() {
    search->Begin(0);
    CMotionRegionOverlay* overlay = search->Overlay();
    ASSERT_TRUE(overlay->isVisible());
    const QRect area = overlay->rect();
    QTest::mousePress(overlay, Qt::LeftButton, {}, QPoint(2, area.height() / 10));
    QTest::mouseMove(overlay, QPoint(area.width() / 2, area.height() / 3));
    QTest::mouseMove(overlay, QPoint(area.width() - 3, area.height() / 2 - 2));
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, QPoint(area.width() - 3, area.height() / 2 - 2));
  }
  Instant Now() { return view->Core().Engine().CurrentTime(); }
  QRgb Bar(const QImage& shot, int x, int y) { return shot.pixel(panel.BarLeft() + x, panel.BarTop() + y); }
  void MenuAt(const QPoint& p) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, p, view->mapToGlobal(p));
    QApplication::sendEvent(view.get(), &event);
  }
  std::vector<QString> MenuTexts() {
    std::vector<QString> texts;
    for (const auto& item : view->ContextMenu()->Items()) texts.push_back(item.text);
    return texts;
  }

  const Instant day = MakeInstant(2026, 12, 1, 3);
  TempDir dir;
  MessageBoxRecorder boxes;
  std::unique_ptr<CCameraViewDlg> view;
  QWidget host;
  CControlDlg panel;
  CViewMotionSearch* search = nullptr;
};

TEST_F(MotionSearchViewTest, ADraggedRegionMarksTheTimeBarAndNextMotionSeeksThere) {
  ASSERT_TRUE(search);
  ASSERT_TRUE(search->CanSearch(0));
  EXPECT_FALSE(search->CanSearch(1));  // not bound
  int shownProgress = -1;
  RegionFractions searched;
  search->SetDialogRunner([&](CMotionSearchDlg& dlg) {
    dlg.Sensitivity()->setValue(6);
    QTest::mouseClick(dlg.SearchButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.IsSearching(); }, 20000));
    shownProgress = dlg.Progress()->value();
    return dlg.result();
  });
  DragUpperHalf();
  EXPECT_FALSE(search->Overlay()->isVisible());
  EXPECT_EQ(shownProgress, 1000);
  ASSERT_TRUE(search->HasMarks(0));

  // Seconds 10-14 (or one more at the end) of 09:00 are marked; next motion
  // from the day's start goes to 09:00:10, then steps through the marks.
  ASSERT_EQ(Now(), MakeInstant(2026, 12, 1, 9, 0, 0));
  ASSERT_TRUE(search->SeekMotion(true));
  EXPECT_EQ(Now(), MakeInstant(2026, 12, 1, 9, 0, 10));
  ASSERT_TRUE(search->SeekMotion(true));
  EXPECT_EQ(Now(), MakeInstant(2026, 12, 1, 9, 0, 11));
  for (int i = 0; i < 6; ++i) search->SeekMotion(true);
  const int last = Now().wSecond;
  EXPECT_TRUE(last == 14 || last == 15) << last;
  EXPECT_FALSE(search->SeekMotion(true));
  ASSERT_TRUE(search->SeekMotion(false));
  EXPECT_EQ(Now().wSecond, last - 1);
  // The keys do the same where the view's window is active.
  view->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
  QTest::keyClick(view.get(), Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Now().wSecond, last);
  QTest::keyClick(view.get(), Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Now().wSecond, last - 1);

  // The third colour fills the lower half of the marked second cells of row
  // 1; the unmarked seconds stay green all over.
  panel.repaint();
  QImage shot = panel.grab().toImage();
  const int secondRow = 21 + 19;  // row 1, second sub-row
  const int cellW = 8;            // small bar
  auto lower = [&](int s) { return Bar(shot, 59 + s * cellW + 2, secondRow + 7); };
  auto upper = [&](int s) { return Bar(shot, 59 + s * cellW + 2, secondRow + 1); };
  EXPECT_EQ(lower(11), kTimeBarMotionColour.rgb());
  EXPECT_EQ(upper(11), TimeBarRenderer::kGreen.rgb());
  EXPECT_EQ(lower(5), TimeBarRenderer::kGreen.rgb());
  EXPECT_EQ(lower(20), TimeBarRenderer::kGreen.rgb());

  // The rows follow the selected slot's group of four: with slot 4 selected
  // they show slots 4-7, none of which has marks; back on slot 0 they return.
  view->Core().SelectSlot(4);
  panel.repaint();
  EXPECT_NE(Bar(panel.grab().toImage(), 59 + 11 * cellW + 2, secondRow + 7), kTimeBarMotionColour.rgb());
  view->Core().SelectSlot(0);
  panel.repaint();
  EXPECT_EQ(Bar(panel.grab().toImage(), 59 + 11 * cellW + 2, secondRow + 7), kTimeBarMotionColour.rgb());

  // The context menu offers next, previous and clear; clearing removes the marks.
  MenuAt(QPoint(200, 150));
  const auto texts = MenuTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), QStringLiteral("Motion search...")), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), QStringLiteral("Clear motion search")), texts.end());
  QTest::keyClick(view->ContextMenu()->Window(), Qt::Key_Escape);
  view->OnMenuCommand(CCameraViewDlg::kCmdClearMotion, 0);
  EXPECT_FALSE(search->HasMarks(0));
  panel.repaint();
  shot = panel.grab().toImage();
  EXPECT_EQ(lower(11), TimeBarRenderer::kGreen.rgb());
  EXPECT_FALSE(search->SeekMotion(true));
  EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(MotionSearchViewTest, CancelEscapeAndANewDayLeaveNoMarks) {
  // Cancel while the search runs: the dialog closes without marks.
  search->SetDialogRunner([&](CMotionSearchDlg& dlg) {
    dlg.StartSearch();
    QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.IsSearching(); }, 20000));
    return dlg.result();
  });
  DragUpperHalf();
  EXPECT_FALSE(search->HasMarks(0));

  // Escape while drawing (seen by the application first): no dialog, and the
  // key goes no further.
  bool dialogShown = false;
  search->SetDialogRunner([&](CMotionSearchDlg& dlg) {
    dialogShown = true;
    dlg.StartSearch();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.IsSearching(); }, 20000));
    return dlg.result();
  });
  search->Begin(0);
  QTest::keyClick(search->Overlay(), Qt::Key_Escape);
  EXPECT_FALSE(search->Overlay()->isVisible());
  EXPECT_FALSE(dialogShown);

  // A drag beside the picture (the black band of a 4:3 picture in a wide
  // area is none here; a click without a drag) does nothing either.
  search->Begin(0);
  QTest::mouseClick(search->Overlay(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_TRUE(search->Overlay()->isVisible());
  QTest::keyClick(search->Overlay(), Qt::Key_Escape);
  EXPECT_FALSE(dialogShown);

  // A finished search's marks go when the day is loaded again.
  DragUpperHalf();
  EXPECT_TRUE(dialogShown);
  ASSERT_TRUE(search->HasMarks(0));
  view->Core().SelectDay(day);
  EXPECT_FALSE(search->HasMarks(0));
  // And when the slot is unbound.
  DragUpperHalf();
  ASSERT_TRUE(search->HasMarks(0));
  view->UnbindSlot(0);
  EXPECT_FALSE(search->HasMarks(0));
  EXPECT_FALSE(search->CanSearch(0));
}

}  // namespace
