#include "playback/control_dlg.h"

#include <QKeyEvent>

CControlDlg* g_pControlDlg = nullptr;

CControlDlg::CControlDlg() : QWidget(nullptr) {
  setAutoFillBackground(true);
  hide();
}

CControlDlg::~CControlDlg() {
  if (g_pControlDlg == this) g_pControlDlg = nullptr;
}

int CControlDlg::Create(QWidget* parent) {
  setParent(parent);
  g_pControlDlg = this;
  return 1;
}

int CControlDlg::SpeedFromIndex(int index) {
  static constexpr int kSpeeds[14] = {-64, -32, -16, -8, -4, -2, -1, 1, 2, 4, 8, 16, 32, 64};
  return index >= 0 && index < 14 ? kSpeeds[index] : 1;
}

void CControlDlg::ShowSpeed(int multiplier) { m_nSpeed.store(multiplier); }

// The clock, the time bar and the transport are not built yet.
void CControlDlg::SetCurrentTime(const Instant&) {}
void CControlDlg::ClearCurrentTime() {}
void CControlDlg::SetSelectedSlot(int) {}
void CControlDlg::SetDayMap(int, const uint16_t*) {}
void CControlDlg::OnStop() {}

void CControlDlg::keyPressEvent(QKeyEvent* event) {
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
