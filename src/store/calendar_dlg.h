#pragma once
// Calendar pane (lower left of the main window).
#include "app/pane_dlg.h"

class CCalendarDlg : public CPaneDlg {
  Q_OBJECT

 public:
  CCalendarDlg();
  ~CCalendarDlg() override;

  // Becomes a child pane of `parent`, initialises itself and publishes itself
  // in g_pCalendarDlg. Returns 1.
  int Create(QWidget* parent);
};

extern CCalendarDlg* g_pCalendarDlg;
