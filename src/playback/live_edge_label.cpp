/*
 * Builds a bold red, right-aligned "LIVE" label that starts hidden. SetLive changes its visibility
 * directly on the label's own thread, and otherwise queues the change to that thread.
 */
#include "playback/live_edge_label.h"

#include <QThread>

CLiveEdgeLabel::CLiveEdgeLabel(QWidget* parent) : QLabel(QStringLiteral("LIVE"), parent) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(11);
  font.setBold(true);
  setFont(font);
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, QColor(220, 0, 0));
  setPalette(palette);
  hide();
}

void CLiveEdgeLabel::SetLive(bool live) {
  if (QThread::currentThread() == thread()) {
    setVisible(live);
    return;
  }
  QMetaObject::invokeMethod(this, [this, live] { setVisible(live); }, Qt::QueuedConnection);
}
