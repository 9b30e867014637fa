#include "store/calendar_dlg.h"

CCalendarDlg* g_pCalendarDlg = nullptr;

CCalendarDlg::CCalendarDlg() = default;

CCalendarDlg::~CCalendarDlg() {
  if (g_pCalendarDlg == this) g_pCalendarDlg = nullptr;
}

int CCalendarDlg::Create(QWidget* parent) {
  setParent(parent);
  g_pCalendarDlg = this;
  return 1;
}


// The month index and its display are not built yet.
void CCalendarDlg::ClearMonths() {}
void CCalendarDlg::MergeMonths(const MonthList&) {}
void CCalendarDlg::RefreshMonth() {}
