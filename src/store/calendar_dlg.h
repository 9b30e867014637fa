#pragma once
// Calendar pane (lower left of the main window).
#include <QWidget>

class CCalendarDlg : public QWidget {
  Q_OBJECT

 public:
  CCalendarDlg();
  ~CCalendarDlg() override;

  // Becomes a child pane of `parent`, initialises itself and publishes itself
  // in g_pCalendarDlg. Returns 1.
  int Create(QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

extern CCalendarDlg* g_pCalendarDlg;
