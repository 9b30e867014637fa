// The bitmap button: which image it draws, strip loading, the press hooks
// (through the real hooks of the main window's module) and the keyboard.
#include "app/simple_button.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "message_box_recorder.h"
#include "playback/control_dlg.h"

namespace {

// Each colour's index is its image's place in the strip, so a test can tell which image the button
// drew from the colour alone.
const QColor kImageColors[4] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};

// Four 10 x 8 images: normal red, pressed green, hovered blue, disabled yellow.
QImage ColourStrip() {
  // Four 10-pixel images side by side make the strip 40 wide, and the button sizes itself to one
  // image: 10 x 8.
  QImage strip(40, 8, QImage::Format_RGB32);
  QPainter p(&strip);
  for (int i = 0; i < 4; ++i) p.fillRect(i * 10, 0, 10, 8, kImageColors[i]);
  return strip;
}

// Each image is one solid colour, so the pixel at (5, 4), the centre of a 10 x 8 image, tells
// which image the button painted.
QColor Shown(CSimpleButton& button) { return button.grab().toImage().pixelColor(5, 4); }

void Enter(QWidget& w) {
  // The event is sent straight to the widget instead of moving the real cursor, so the hover state
  // changes without depending on where the pointer is.
  QEnterEvent enter(QPointF(5, 4), QPointF(5, 4), w.mapToGlobal(QPointF(5, 4)));
  QApplication::sendEvent(&w, &enter);
}

void Leave(QWidget& w) {
  // A leave event carries no position, so a plain QEvent is enough.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&w, &leave);
}

// Counts the key presses that reach it.
class KeySink : public QWidget {
 public:
  // Only presses the button lets through reach the parent, so this count shows which keys the
  // button swallows.
  int keys = 0;

 protected:
  void keyPressEvent(QKeyEvent*) override { ++keys; }
};

class SimpleButtonTest : public ::testing::Test {
 protected:
  // The parent is shown so that its child buttons can be shown and grabbed.
  void SetUp() override {
    parent.resize(200, 100);
    parent.show();
  }
  KeySink parent;
};

// Traced through the colours: normal red, hover blue, pressed green, and blue again after the
// release while still hovered. Disabled is yellow whether or not the button is hovered, and after
// the leave and re-enable it is red.
TEST_F(SimpleButtonTest, DrawsTheImageOfEachState) {
  CSimpleButton button(1, &parent);
  button.SetImageStrip(ColourStrip(), 4);
  button.show();
  EXPECT_EQ(button.size(), QSize(10, 8));
  EXPECT_EQ(Shown(button), QColor(Qt::red));

  Enter(button);
  EXPECT_EQ(Shown(button), QColor(Qt::blue));
  QTest::mousePress(&button, Qt::LeftButton, {}, {5, 4});
  EXPECT_EQ(Shown(button), QColor(Qt::green));
  QTest::mouseRelease(&button, Qt::LeftButton, {}, {5, 4});
  EXPECT_EQ(Shown(button), QColor(Qt::blue));

  button.setEnabled(false);
  EXPECT_EQ(Shown(button), QColor(Qt::yellow));  // hovered or not
  Leave(button);
  EXPECT_FALSE(button.IsHovered());
  EXPECT_EQ(Shown(button), QColor(Qt::yellow));
  button.setEnabled(true);
  EXPECT_EQ(Shown(button), QColor(Qt::red));
}

// Each case maps a strip size and the state flags to an image index. Three images with pressed and
// hovered give 1, because pressed wins over hover. Three disabled images give 0, and two hovered
// images give 0 because there is no hover image. Four images disabled give 3 even when also
// pressed and hovered.
TEST(SimpleButtonImage, StripsOfOneAndThreeImages) {
  struct Case {
    int count;
    bool disabled, pressed, hovered;
    int image;
  };
  const Case cases[] = {
      {1, true, true, true, 0},   {3, false, true, true, 1},  {3, false, false, true, 2},
      {3, true, false, false, 0},  // three images have no disabled look
      {2, false, false, true, 0}, {2, false, true, false, 1}, {4, true, true, true, 3},
  };
  // The streamed flags name the failing case.
  for (const Case& c : cases)
    EXPECT_EQ(CSimpleButton::ChooseImage(c.count, c.disabled, c.pressed, c.hovered), c.image)
        << c.count << " images, disabled " << c.disabled << " pressed " << c.pressed
        << " hovered " << c.hovered;
}

// Loading id 140 sizes the button to one 40 x 32 image. Loading the same id again does not replace
// a strip set in between, and an id with no bitmap leaves the strip and the size as they were.
TEST_F(SimpleButtonTest, LoadingTheSameIdAgainKeepsTheStrip) {
  CSimpleButton button(1, &parent);
  button.LoadImageStrip(140, 4);
  ASSERT_TRUE(button.HasImage());
  EXPECT_EQ(button.size(), QSize(40, 32));

  button.SetImageStrip(ColourStrip(), 4);
  button.LoadImageStrip(140, 4);  // same id: not loaded again
  EXPECT_EQ(button.size(), QSize(10, 8));
  button.LoadImageStrip(999999, 4);  // no such bitmap: nothing changes
  EXPECT_EQ(button.size(), QSize(10, 8));
  EXPECT_TRUE(button.HasImage());

  // A button that never had a strip also keeps its own size and stays without an image when the
  // load fails.
  CSimpleButton bare(2, &parent);
  bare.resize(33, 22);
  bare.LoadImageStrip(999999, 4);
  EXPECT_FALSE(bare.HasImage());
  EXPECT_EQ(bare.size(), QSize(33, 22));
}

// Without a parent window, SetImageStrip shows one message box and still keeps the image. A button
// with a parent adds no message.
TEST_F(SimpleButtonTest, StripOnAButtonWithoutAWindowIsReported) {
  MessageBoxRecorder recorder;
  CSimpleButton orphan(1);
  orphan.SetImageStrip(ColourStrip(), 4);
  ASSERT_EQ(recorder.texts.size(), 1u);
  EXPECT_EQ(recorder.texts[0], "create SimpleButton error");
  EXPECT_TRUE(orphan.HasImage());

  CSimpleButton child(2, &parent);
  child.SetImageStrip(ColourStrip(), 4);
  EXPECT_EQ(recorder.texts.size(), 1u);
}

// Momentary speed buttons report to the hooks, which drive the control panel.
class MomentaryButtonTest : public SimpleButtonTest {
 protected:
  // The hooks reach the panel through g_pControlDlg, so Create must register it there before any
  // button is pressed.
  void SetUp() override {
    SimpleButtonTest::SetUp();
    panel.Create(&parent);
    ASSERT_EQ(g_pControlDlg, &panel);
  }
  // The button is owned by the parent, so a test need not delete it, though it may delete it
  // early.
  CSimpleButton* MakeButton(int id, int notify) {
    auto* button = new CSimpleButton(id, &parent);
    button->SetImageStrip(ColourStrip(), 4);
    button->SetNotifyOnPress(notify);
    button->move(20, 20);
    button->show();
    return button;
  }
  CControlDlg panel;
};

// Pressing 1030 sets the speed to -16 and holds the button down. Releasing inside emits exactly
// one click.
TEST_F(MomentaryButtonTest, PressSetsTheSpeedAndReleaseInsideClicks) {
  CSimpleButton* button = MakeButton(1030, 1);
  QSignalSpy clicks(button, &QAbstractButton::clicked);
  QTest::mousePress(button, Qt::LeftButton, {}, {5, 4});
  EXPECT_EQ(panel.GetSpeed(), -16);
  EXPECT_TRUE(button->isDown());
  QTest::mouseRelease(button, Qt::LeftButton, {}, {5, 4});
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(panel.GetSpeed(), -16);  // the panel's click handler restores it
}

// Pressing 1041 sets 64. Moving out to x = 50, past the 10-pixel button, and releasing there gives
// no click and puts back the speed of the selected index, which is 1 here.
TEST_F(MomentaryButtonTest, ReleaseOutsideRestoresTheSelectedSpeedWithoutAClick) {
  CSimpleButton* button = MakeButton(1041, 1);
  QSignalSpy clicks(button, &QAbstractButton::clicked);
  QTest::mousePress(button, Qt::LeftButton, {}, {5, 4});
  EXPECT_EQ(panel.GetSpeed(), 64);
  QTest::mouseMove(button, {50, 4});
  QTest::mouseRelease(button, Qt::LeftButton, {}, {50, 4});
  EXPECT_EQ(clicks.count(), 0);
  EXPECT_EQ(panel.GetSpeed(), SpeedFromIndex(panel.SelectedSpeedIndex()));
  EXPECT_EQ(panel.GetSpeed(), 1);
}

// 1028 and 1041 change the speed, but 1027 and 1042 just outside them do not, and neither does
// 1036 without notify. ShowSpeed(1) resets the speed before each case, so 1 means nothing changed.
TEST_F(MomentaryButtonTest, OnlyNotifyingButtonsOfTheMomentaryIdsChangeTheSpeed) {
  const struct {
    int id, notify, speed;
  } cases[] = {{1028, 1, -64}, {1035, 1, 1}, {1036, 1, 2}, {1036, 0, 1}, {1027, 1, 1}, {1042, 1, 1}};
  for (const auto& c : cases) {
    panel.ShowSpeed(1);
    CSimpleButton* button = MakeButton(c.id, c.notify);
    QTest::mousePress(button, Qt::LeftButton, {}, {5, 4});
    EXPECT_EQ(panel.GetSpeed(), c.speed) << "id " << c.id << " notify " << c.notify;
    QTest::mouseRelease(button, Qt::LeftButton, {}, {5, 4});
    delete button;
  }
}

// The typed characters "ab1" reach neither the parent nor the click signal, while Return is passed
// on to the parent.
TEST_F(SimpleButtonTest, TypedCharactersAreSwallowedButEnterPassesOn) {
  CSimpleButton button(1, &parent);
  button.SetImageStrip(ColourStrip(), 4);
  button.show();
  button.setFocus();
  QSignalSpy clicks(&button, &QAbstractButton::clicked);
  QTest::keyClicks(&button, "ab1");
  EXPECT_EQ(parent.keys, 0);
  EXPECT_EQ(clicks.count(), 0);
  QTest::keyClick(&button, Qt::Key_Return);
  EXPECT_EQ(parent.keys, 1);  // Enter still reaches the window (the exit question)
}

}  // namespace
