#include "app/roreruv_app.h"

#include "app/roreruv_dlg.h"
#include "platform/qt_message_box.h"
#include "session/logon_flow.h"

int CRoreruvApp::InitInstance() {
  // POSIX sockets, Qt's widgets and its drag and drop need no start-up call,
  // and libjpeg-turbo needs no one-time initialisation. Messages go through a
  // Qt message box from here on.
  InstallQtMessageBox();
  CRoreruvDlg dlg;
  dlg.SetLogonFlow(RunLogonFlow);
  m_pMainWnd = &dlg;
  dlg.DoModal();
  m_pMainWnd = nullptr;
  return 0;
}
