#pragma once
// Push button drawn from a horizontal strip of equally wide images:
// 0 normal, 1 pressed, 2 hovered, 3 disabled. It sizes itself to one image and
// can report the press and a release outside it to the main window's hooks.
#include <QAbstractButton>
#include <QImage>

class CSimpleButton : public QAbstractButton {
  Q_OBJECT

 public:
  explicit CSimpleButton(int controlId, QWidget* parent = nullptr);
  ~CSimpleButton() override;

  int ControlId() const { return controlId_; }

  // Loads bitmap resource `bitmapId` as a strip of `imageCount` images; the
  // same id as last time changes nothing. A bitmap that cannot be loaded
  // leaves the button as it was.
  void LoadImageStrip(int bitmapId, int imageCount);
  // Takes the strip; a null image changes nothing.
  void SetImageStrip(const QImage& strip, int imageCount);
  int SetNotifyOnPress(int flag);

  bool HasImage() const { return hasImage_ != 0; }
  bool IsHovered() const { return hovered_ != 0; }
  // Index of the image drawn for the given state.
  static int ChooseImage(int imageCount, bool disabled, bool pressed, bool hovered);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SetHovered(int value);

  int controlId_;
  int imageWidth_ = 0;
  int imageHeight_ = 0;
  QImage strip_;
  int imageCount_ = 1;
  int hasImage_ = 0;
  int notifyOnPress_ = 0;
  int hovered_ = 0;
  int pressedInside_ = 0;
  int lastBitmapId_ = 0;
};
