#include "playback/control_dlg.h"

CControlDlg* g_pControlDlg = nullptr;

CControlDlg::CControlDlg() = default;

CControlDlg::~CControlDlg() {
  if (g_pControlDlg == this) g_pControlDlg = nullptr;
}

int CControlDlg::Create(QWidget* parent) {
  setParent(parent);
  g_pControlDlg = this;
  return 1;
}

void CControlDlg::ShowSpeed(int multiplier) { m_nSpeed.store(multiplier); }

// The clock, the time bar and the transport are not built yet.
void CControlDlg::SetCurrentTime(const Instant&) {}
void CControlDlg::ClearCurrentTime() {}
void CControlDlg::SetSelectedSlot(int) {}
void CControlDlg::SetDayMap(int, const uint16_t*) {}
void CControlDlg::OnStop() {}

