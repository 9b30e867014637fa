#pragma once
// Base of the main window's four panes: a child widget, hidden until the main
// window shows it, in which Enter and Escape do nothing (they must not reach
// the main window's exit question from inside a pane).
#include <QWidget>

class CPaneDlg : public QWidget {
  Q_OBJECT

 public:
  CPaneDlg();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
