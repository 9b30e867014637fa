#pragma once
// Calendar pane (lower left of the main window).
#include "app/pane_dlg.h"
#include "store/month_data.h"

class CCalendarDlg : public CPaneDlg {
  Q_OBJECT

 public:
  CCalendarDlg();
  ~CCalendarDlg() override;

  // Becomes a child pane of `parent`, initialises itself and publishes itself
  // in g_pCalendarDlg. Returns 1.
  int Create(QWidget* parent);

  // The camera view rebuilds the merged month index with these, in this
  // order: ClearMonths, MergeMonths for every slot 0-63, RefreshMonth.
  void ClearMonths();
  void MergeMonths(const MonthList& months);
  void RefreshMonth();
};

extern CCalendarDlg* g_pCalendarDlg;
