#pragma once
// The application object: starts the program and runs the main window.
class QWidget;

class CRoreruvApp {
 public:
  // Runs the main window until it ends. Returns the process exit code.
  int InitInstance();

  QWidget* m_pMainWnd = nullptr;  // the main window while it runs
};
