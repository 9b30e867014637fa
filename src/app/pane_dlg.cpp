/*
 * Panes fill their background, start hidden, and swallow Enter, Return and Escape; other keys go
 * to QWidget.
 */
#include "app/pane_dlg.h"

#include <QKeyEvent>

CPaneDlg::CPaneDlg() : QWidget(nullptr) {
  setAutoFillBackground(true);
  hide();
}

void CPaneDlg::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      event->accept();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}
