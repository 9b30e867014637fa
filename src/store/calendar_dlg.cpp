#include "store/calendar_dlg.h"

#include <QKeyEvent>

CCalendarDlg* g_pCalendarDlg = nullptr;

CCalendarDlg::CCalendarDlg() : QWidget(nullptr) {
  setAutoFillBackground(true);
  hide();
}

CCalendarDlg::~CCalendarDlg() {
  if (g_pCalendarDlg == this) g_pCalendarDlg = nullptr;
}

int CCalendarDlg::Create(QWidget* parent) {
  setParent(parent);
  g_pCalendarDlg = this;
  return 1;
}

void CCalendarDlg::keyPressEvent(QKeyEvent* event) {
  // Enter and Escape do nothing in a pane.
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
