#pragma once
// A transparent layer over one slot's picture area while the operator drags
// the rectangle of a motion search: shows a hint, and the rectangle as an
// outline while dragging. Escape or the right button cancels; while drawing,
// the overlay filters the application's key presses first, so Escape cancels
// the drawing instead of reaching the main window's keys.
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <functional>

class CMotionRegionOverlay : public QWidget {
  Q_OBJECT

 public:
  explicit CMotionRegionOverlay(QWidget* parent);

  // Covers `area` (parent coordinates) and takes the mouse and keyboard.
  void Start(const QRect& area);
  void Stop();
  bool IsActive() const { return isVisible(); }

  // The rectangle dragged, in overlay coordinates (the picture area's).
  std::function<void(const QRect&)> onChosen;
  std::function<void()> onCancelled;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Cancel();

  bool m_bDragging = false;
  QPoint m_start;
  QPoint m_end;
};
