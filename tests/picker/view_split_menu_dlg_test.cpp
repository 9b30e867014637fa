// The split picker as a pop-up: placement, frames, ending on the release, and
// the main window's View Split button driving it end to end.
#include "playback/view_split_menu_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "app/roreruv_dlg.h"
#include "message_box_recorder.h"
#include "platform/qt_resources.h"
#include "temp_dir.h"

namespace {

// A move delivered straight to the picker: the offscreen platform drops moves
// outside a window, which a captured picker receives on a real display.
void SendMove(QWidget* picker, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(picker->mapToGlobal(at)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(picker, &move);
}

class PickerTest : public ::testing::Test {
 protected:
  PickerTest() {
    picker.m_nImageStrip = CViewSplitMenuDlg::kSplitStripBitmap;
    picker.m_nItemWidth = 32;
    picker.m_nItemCount = 2;
    picker.m_nRows = 1;
    picker.m_rcAnchor = QRect(300, 400, 40, 32);
    picker.m_nPreselected = 1;
    picker.OnInitDialog();
  }
  ~PickerTest() override {
    if (picker.isVisible()) picker.done(0);
  }

  QRgb At(int x, int y) { return picker.grab().toImage().pixel(x, y); }
  QRgb Light() const { return picker.palette().color(QPalette::Light).rgb(); }
  QRgb Dark() const { return picker.palette().color(QPalette::Dark).rgb(); }
  QRgb Face() const { return picker.palette().color(QPalette::Window).rgb(); }

  CViewSplitMenuDlg picker;
};

TEST_F(PickerTest, OpensAboveTheAnchorWithTheCurrentModeFramedSunken) {
  EXPECT_TRUE(picker.isVisible());
  EXPECT_EQ(picker.geometry(), QRect(300, 400 - 50, 102, 50));
  EXPECT_EQ(QWidget::mouseGrabber(), &picker);
  EXPECT_EQ(picker.HotItem(), -1);
  // Item 1 (current mode) framed at (48, 4, 92, 40): dark top-left, light
  // bottom-right; item 0 unframed.
  EXPECT_EQ(At(48, 4), Dark());
  EXPECT_EQ(At(91, 39), Light());
  EXPECT_EQ(At(4, 4), Face());
  // The pictures are copied from the strip.
  const QImage strip = LoadBitmapResource(146);
  EXPECT_EQ(At(10, 10), strip.pixel(0, 0));
  EXPECT_EQ(At(54 + 5, 10 + 7), strip.pixel(32 + 5, 7));
}

TEST_F(PickerTest, HotPictureRaisedThenSunkenAfterAPressWhileTheCurrentKeepsItsFrame) {
  QTest::mouseMove(&picker, QPoint(5, 20));
  EXPECT_EQ(picker.HotItem(), 0);
  EXPECT_EQ(At(4, 4), Light());
  EXPECT_EQ(At(47, 39), Dark());
  EXPECT_EQ(At(48, 4), Dark());  // the current mode stays sunken

  QTest::mouseMove(&picker, QPoint(3, 20));
  EXPECT_EQ(picker.HotItem(), -1);
  EXPECT_EQ(At(4, 4), Face());

  QTest::mousePress(&picker, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(picker.Pressed(), 1);
  EXPECT_EQ(picker.HotItem(), 0);
  EXPECT_EQ(At(4, 4), Dark());
  EXPECT_EQ(At(47, 39), Light());
  EXPECT_TRUE(picker.isVisible());  // a press does not end it
}

TEST_F(PickerTest, ReleaseEndsWithOneAndTheHotItemIsTheChoice) {
  QSignalSpy finished(&picker, &QDialog::finished);
  QTest::mouseMove(&picker, QPoint(48, 20));
  QTest::mouseRelease(&picker, Qt::LeftButton, {}, QPoint(48, 20));
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(finished[0][0].toInt(), 1);
  EXPECT_EQ(picker.HotItem(), 1);
  EXPECT_FALSE(picker.isVisible());
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(PickerTest, ReleaseOutsideThePicturesEndsWithNothingChosen) {
  QSignalSpy finished(&picker, &QDialog::finished);
  QTest::mouseMove(&picker, QPoint(20, 20));
  EXPECT_EQ(picker.HotItem(), 0);
  SendMove(&picker, QPoint(20, 70));  // captured: below the window
  EXPECT_EQ(picker.HotItem(), -1);
  QTest::mouseRelease(&picker, Qt::LeftButton, {}, QPoint(20, 70));
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(finished[0][0].toInt(), 1);
  EXPECT_EQ(picker.HotItem(), -1);
}

TEST_F(PickerTest, AThinDarkBorderWithARaisedEdgeInside) {
  const QRgb shadow = picker.palette().color(QPalette::Shadow).rgb();
  for (QPoint p : {QPoint(0, 0), QPoint(101, 0), QPoint(0, 49), QPoint(101, 49), QPoint(50, 0),
                   QPoint(50, 49)})
    EXPECT_EQ(At(p.x(), p.y()), shadow) << p.x() << "," << p.y();
  EXPECT_EQ(At(1, 20), Light());
  EXPECT_EQ(At(100, 20), Dark());
  EXPECT_EQ(At(2, 20), Face());
}

// The main window's picker: twelve pictures in two rows of six.
TEST(PickerOfTheMainWindow, OffersTwelveModesInTwoRows) {
  CViewSplitMenuDlg picker;
  picker.m_nImageStrip = CViewSplitMenuDlg::kSplitStripBitmap;
  picker.m_nItemWidth = CViewSplitMenuDlg::kSplitItemWidth;
  picker.m_nItemCount = CViewSplitMenuDlg::kSplitItemCount;
  picker.m_nRows = CViewSplitMenuDlg::kSplitRows;
  picker.m_rcAnchor = QRect(300, 400, 40, 32);
  picker.m_nPreselected = 11;
  picker.OnInitDialog();
  EXPECT_EQ(picker.geometry(), QRect(300, 400 - 86, 278, 86));
  const QImage shot = picker.grab().toImage();
  const QImage strip = LoadBitmapResource(146);
  // Picture 9 (1 + 7) in row 1, column 3, copied from the strip.
  EXPECT_EQ(shot.pixel(10 + 3 * 44 + 5, 46 + 7), strip.pixel(9 * 32 + 5, 7));
  // The current mode (last picture) is framed sunken.
  EXPECT_EQ(shot.pixel(10 + 5 * 44 - 6, 46 - 6), picker.palette().color(QPalette::Dark).rgb());
  QTest::mouseMove(&picker, QPoint(10 + 2 * 44 + 16, 46 + 12));
  EXPECT_EQ(picker.HotItem(), 8);
  picker.done(0);
}

TEST_F(PickerTest, EnterAndEscapeDoNotClose) {
  QSignalSpy finished(&picker, &QDialog::finished);
  QTest::keyClick(&picker, Qt::Key_Escape);
  QTest::keyClick(&picker, Qt::Key_Return);
  QTest::keyClick(&picker, Qt::Key_Enter);
  EXPECT_TRUE(picker.isVisible());
  EXPECT_EQ(finished.count(), 0);
}

// The main window's View Split button: pressed, dragged onto a picture and
// released on the open picker.
class ViewSplitTest : public ::testing::Test {
 protected:
  ViewSplitTest() {
    qputenv("RORERUV_DRIVE_C", QByteArray::fromStdString(drive.Path()));
    dlg = std::make_unique<CRoreruvDlg>();
    dlg->SetLogonFlow([](CRoreruvDlg&) {});
    dlg->OnInitDialog();
    dlg->show();
  }

  // Presses View Split; while the picker runs, moves to `at` (picker client
  // coordinates) and releases there. Returns whether a picker was open.
  bool PressDragRelease(QPoint at) {
    bool opened = false;
    QTimer::singleShot(0, [&] {
      auto* picker = qobject_cast<CViewSplitMenuDlg*>(QApplication::activePopupWidget());
      if (!picker) return;
      opened = true;
      EXPECT_EQ(picker->geometry().bottom() + 1,
                dlg->m_btnViewSplit.mapToGlobal(QPoint(0, 0)).y());
      QTest::mouseMove(picker, QPoint(20, 20));  // over the first picture on the way
      SendMove(picker, at);
      QTest::mouseRelease(picker, Qt::LeftButton, {}, at);
    });
    QTest::mousePress(&dlg->m_btnViewSplit, Qt::LeftButton, {}, QPoint(5, 5));
    return opened;
  }

  TempDir drive;
  MessageBoxRecorder recorder{IDNO};
  std::unique_ptr<CRoreruvDlg> dlg;
};

TEST_F(ViewSplitTest, DragOntoAPictureChoosesItAndReleaseElsewhereChangesNothing) {
  dlg->SetSplitMode(0);
  ASSERT_TRUE(PressDragRelease(QPoint(70, 20)));  // 2x2, top row
  EXPECT_EQ(dlg->m_cameraViewDlg.GetSplitMode(), 1);
  EXPECT_TRUE(dlg->m_btnViewSplit.isEnabled());
  ASSERT_TRUE(PressDragRelease(QPoint(10 + 5 * 44 + 16, 46 + 12)));  // 1 + 12, bottom row
  EXPECT_EQ(dlg->m_cameraViewDlg.GetSplitMode(), 11);

  // Back onto the View Split button itself (below the 86-pixel picker): nothing.
  ASSERT_TRUE(PressDragRelease(QPoint(12, 96)));
  EXPECT_EQ(dlg->m_cameraViewDlg.GetSplitMode(), 11);
  // Far outside the pictures: nothing.
  ASSERT_TRUE(PressDragRelease(QPoint(400, -200)));
  EXPECT_EQ(dlg->m_cameraViewDlg.GetSplitMode(), 11);

  ASSERT_TRUE(PressDragRelease(QPoint(20, 20)));
  EXPECT_EQ(dlg->m_cameraViewDlg.GetSplitMode(), 0);
}

// A plain click on View Split opens the picker and leaves it open; the next
// click chooses (on a picture) or closes it (elsewhere).
TEST_F(ViewSplitTest, AClickOpensThePickerUntilTheNextClick) {
  const QPoint onButton(5, 5);
  auto clickThenClick = [&](QPoint next) {
    bool stayedOpen = false;
    QTimer::singleShot(0, [&] {
      auto* picker = qobject_cast<CViewSplitMenuDlg*>(QApplication::activePopupWidget());
      if (!picker) return;
      // The release of the opening click, on the button below the picker.
      const QPoint release = picker->mapFromGlobal(dlg->m_btnViewSplit.mapToGlobal(onButton));
      QTest::mouseRelease(picker, Qt::LeftButton, {}, release);
      stayedOpen = picker->isVisible();
      SendMove(picker, next);
      QTest::mousePress(picker, Qt::LeftButton, {}, next);
      QTest::mouseRelease(picker, Qt::LeftButton, {}, next);
    });
    QTest::mousePress(&dlg->m_btnViewSplit, Qt::LeftButton, {}, onButton);
    return stayedOpen;
  };
  EXPECT_TRUE(clickThenClick(QPoint(10 + 3 * 44 + 16, 22)));  // 4x4
  EXPECT_EQ(dlg->m_cameraViewDlg.GetSplitMode(), 3);
  EXPECT_TRUE(clickThenClick(QPoint(400, -200)));  // elsewhere: closes, nothing chosen
  EXPECT_EQ(dlg->m_cameraViewDlg.GetSplitMode(), 3);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

}  // namespace
