/*
 * Provides a transparent overlay for dragging out a rectangle over a picture area. Start places
 * and shows it, takes focus and installs an application-wide event filter so Escape reaches it
 * wherever focus is. A left drag paints a rubber band, and release either reports the rectangle
 * through onChosen or, when too small, keeps waiting. A right click or Escape calls Cancel. Both
 * outcomes pass through Stop, which drops the filter and hides the overlay, before the callback
 * runs.
 */
#include "playback/motion_region_overlay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kMinSide = 4;  // a smaller drag is taken as a click and ignored
}  // namespace

CMotionRegionOverlay::CMotionRegionOverlay(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::CrossCursor);
  hide();
}

void CMotionRegionOverlay::Start(const QRect& area) {
  m_bDragging = false;
  setGeometry(area);
  show();
  raise();
  setFocus(Qt::OtherFocusReason);
  // Installed last, so asked first.
  qApp->removeEventFilter(this);
  qApp->installEventFilter(this);
  update();
}

void CMotionRegionOverlay::Stop() {
  m_bDragging = false;
  qApp->removeEventFilter(this);
  hide();
}

void CMotionRegionOverlay::Cancel() {
  Stop();
  if (onCancelled) onCancelled();
}

void CMotionRegionOverlay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QString hint = QStringLiteral("Drag a rectangle over the area to search (Esc cancels)");
  // The hint band spans the full width along the top, one text line plus 6 pixels high.
  const QRect band(0, 0, width(), fontMetrics().height() + 6);
  p.fillRect(band, QColor(0, 0, 0, 150));
  p.setPen(Qt::white);
  p.drawText(band, Qt::AlignCenter | Qt::TextSingleLine, hint);
  if (!m_bDragging) return;
  const QRect r = QRect(m_start, m_end).normalized();
  // Yellow on a dark line, so the outline shows on any picture.
  p.setPen(QPen(QColor(0, 0, 0), 3));
  p.drawRect(r);
  p.setPen(QPen(QColor(255, 230, 0), 1));
  p.drawRect(r);
}

void CMotionRegionOverlay::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    Cancel();
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  m_bDragging = true;
  m_start = m_end = event->position().toPoint();
  update();
}

void CMotionRegionOverlay::mouseMoveEvent(QMouseEvent* event) {
  if (!m_bDragging) return;
  m_end = event->position().toPoint();
  update();
}

void CMotionRegionOverlay::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !m_bDragging) return;
  m_end = event->position().toPoint();
  m_bDragging = false;
  // Clipped to the overlay, so the result is in overlay coordinates and never leaves the picture
  // area.
  const QRect r = QRect(m_start, m_end).normalized().intersected(rect());
  // A drag of, say, 3 x 50 pixels is ignored, and the overlay stays open for another try.
  if (r.width() < kMinSide || r.height() < kMinSide) {
    update();
    return;
  }
  // Stopped before the callback, so onChosen finds the overlay hidden and the filter gone.
  Stop();
  if (onChosen) onChosen(r);
}

bool CMotionRegionOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && isVisible() &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    Cancel();
    // Escape is consumed while the overlay shows, so no other widget sees it.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
