/*
 * Draws a button from one slice of an image strip and can pass left presses to the main window's
 * hooks. LoadImageStrip or SetImageStrip fix the slice size and resize the button to one slice.
 * paintEvent then picks the slice through ChooseImage from the enabled, down and hovered state,
 * with hovered_ kept by the enter, leave and move handlers. With notifyOnPress_ set, a left press
 * inside goes to OnButtonPressed first, and a nonzero answer swallows it; otherwise pressedInside_
 * is set so the release can report leaving the button.
 */
#include "app/simple_button.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/button_hooks.h"
#include "platform/message_box.h"
#include "platform/qt_resources.h"

CSimpleButton::CSimpleButton(int controlId, QWidget* parent)
    : QAbstractButton(parent), controlId_(controlId) {
  setMouseTracking(true);
}

CSimpleButton::~CSimpleButton() = default;

void CSimpleButton::LoadImageStrip(int bitmapId, int imageCount) {
  // The id is recorded before loading, so a bitmap that fails to load is not tried again for the
  // same id.
  if (bitmapId == lastBitmapId_) return;
  lastBitmapId_ = bitmapId;
  const QImage image = LoadBitmapResource(bitmapId, true);
  if (image.isNull()) return;
  SetImageStrip(image, imageCount);
}

void CSimpleButton::SetImageStrip(const QImage& strip, int imageCount) {
  if (strip.isNull()) return;
  if (imageCount < 1) imageCount = 1;
  strip_ = strip;
  // Integer division: a 100-pixel strip of 3 images gives 33-pixel slices, and the last pixel
  // column is never drawn.
  imageWidth_ = strip.width() / imageCount;
  imageHeight_ = strip.height();
  // A button that is not a child control of any window has nowhere to be
  // sized; that is a programming error worth showing.
  if (!parentWidget()) {
    ShowMessageBox("create SimpleButton error", MsgButtons::Ok);
  } else {
    resize(imageWidth_, imageHeight_);
    raise();
  }
  hasImage_ = 1;
  imageCount_ = imageCount;
  if (isVisible()) update();
}

int CSimpleButton::SetNotifyOnPress(int flag) {
  notifyOnPress_ = flag;
  return flag;
}

// With 4 or more images a disabled button draws slice 3 even while pressed; with 3 there is no
// disabled slice, so the state falls through to pressed, hovered or normal. Example: 3 images,
// hovered and not pressed gives 2; 2 images pressed gives 1.
int CSimpleButton::ChooseImage(int imageCount, bool disabled, bool pressed, bool hovered) {
  if (imageCount <= 1) return 0;
  if (imageCount >= 4 && disabled) return 3;
  if (pressed) return 1;
  // Two images have no hovered look.
  if (hovered && imageCount >= 3) return 2;
  return 0;
}

QSize CSimpleButton::sizeHint() const {
  return hasImage_ ? QSize(imageWidth_, imageHeight_) : QAbstractButton::sizeHint();
}

void CSimpleButton::paintEvent(QPaintEvent*) {
  if (!hasImage_) return;
  const int index = ChooseImage(imageCount_, !isEnabled(), isDown(), hovered_ != 0);
  QPainter painter(this);
  // The source rectangle is the index-th slice: index 2 with 40-pixel slices starts at x 80.
  painter.drawImage(QPoint(0, 0), strip_, QRect(index * imageWidth_, 0, imageWidth_, imageHeight_));
}

void CSimpleButton::SetHovered(int value) {
  if (hovered_ == value) return;
  hovered_ = value;
  update();
}

void CSimpleButton::enterEvent(QEnterEvent* event) {
  SetHovered(1);
  QAbstractButton::enterEvent(event);
}

void CSimpleButton::leaveEvent(QEvent* event) {
  SetHovered(0);
  QAbstractButton::leaveEvent(event);
}

void CSimpleButton::mouseMoveEvent(QMouseEvent* event) {
  // Covers a pointer that was already over the button when it appeared.
  if (!event->buttons() && rect().contains(event->position().toPoint())) SetHovered(1);
  QAbstractButton::mouseMoveEvent(event);
}

void CSimpleButton::mousePressEvent(QMouseEvent* event) {
  if (notifyOnPress_ && event->button() == Qt::LeftButton &&
      rect().contains(event->position().toPoint())) {
    // A nonzero answer means the hook took the press: the base class never sees it, so the button
    // shows no down state, emits no click and pressedInside_ stays 0.
    if (OnButtonPressed(controlId_) != 0) {
      event->accept();
      return;
    }
    pressedInside_ = 1;
  }
  QAbstractButton::mousePressEvent(event);
}

void CSimpleButton::mouseReleaseEvent(QMouseEvent* event) {
  if (notifyOnPress_ && pressedInside_ && event->button() == Qt::LeftButton) {
    // Only a release outside the button is reported; a release inside is left to the base class.
    if (!rect().contains(event->position().toPoint())) OnButtonReleasedOutside(controlId_);
    pressedInside_ = 0;
  }
  QAbstractButton::mouseReleaseEvent(event);
}

void CSimpleButton::keyPressEvent(QKeyEvent* event) {
  // Characters typed at the button go nowhere; keys without text (Enter,
  // Escape, arrows) and the space bar keep their usual meaning.
  const QString text = event->text();
  if (event->key() != Qt::Key_Space && !text.isEmpty() && text.at(0).isPrint()) {
    event->accept();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}
