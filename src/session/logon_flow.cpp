/*
 * Drives the log-on flow from the main window. When already logged on, it asks before
 * disconnecting. It then loads the saved logon (which deletes the file), shows the login dialog,
 * stores the credentials again when asked, and runs the exchange through LogonInBackground while
 * the dialog stays up in its busy state. The dialog is run through a replaceable runner held in a
 * function-local static, so tests can swap it with SetLoginDialogRunner. The outcome sets
 * dlg.m_bLoggedOn, and the trees and connect buttons are refreshed whether the logon succeeded or
 * not.
 */
#include "session/logon_flow.h"

#include <unistd.h>

#include <QApplication>

#include <string>
#include <vector>

#include "app/roreruv_dlg.h"
#include "config/db_session.h"
#include "config/system_config.h"
#include "platform/message_box.h"
#include "session/logon_messages.h"
#include "session/background_logon.h"
#include "session/login_dlg.h"
#include "session/saved_logon.h"

namespace {

// A function-local static exists from its first use whatever the order of static initialisation;
// an empty runner means the default modal run.
LoginDialogRunner& Runner() {
  static LoginDialogRunner runner;
  return runner;
}

int RunLoginDialog(CLoginDlg& loginDlg) {
  if (Runner()) return Runner()(loginDlg);
  return loginDlg.DoModal();
}

// The saved file's full path for the operator: working directory, "/", name.
std::string SavedLogonFullPath() {
  // When getcwd returns null (for example a path longer than the buffer), the shown path starts
  // with "." instead.
  std::vector<char> buffer(4096);
  const char* cwd = ::getcwd(buffer.data(), buffer.size());
  return std::string(cwd ? cwd : ".") + "/" + kSavedLogonFileName;
}

}  // namespace

LoginDialogRunner SetLoginDialogRunner(LoginDialogRunner runner) {
  // The current runner is moved out before the new one is assigned, so the caller gets back
  // exactly what was installed; passing an empty function restores the DoModal default.
  LoginDialogRunner previous = std::move(Runner());
  Runner() = std::move(runner);
  return previous;
}

void RunLogonFlow(CRoreruvDlg& dlg) {
  if (dlg.m_bLoggedOn) {
    if (ShowMessageBox(LogOffQuestion(dlg.m_strServerAddress, dlg.m_nServerPort),
                       MsgButtons::YesNo) != IDYES)
      return;
    dlg.OnDisconnect();
  }

  std::string userName, password;
  // Loading also deletes the file, so the credentials survive only if saveLogin stays set and
  // StoreSavedLogon writes them again below.
  const SavedLogonStatus saved = LoadSavedLogon(kSavedLogonFileName, userName, password);
  const std::string fileName = kSavedLogonFileName;
  if (saved == SavedLogonStatus::kReadFailed)
    ShowMessageBox("Empty file: " + fileName);
  else if (saved == SavedLogonStatus::kNotDeciphered)
    ShowMessageBox("Decryption error: " + fileName);
  // Only kLoaded fills the fields; kNoFile, kReadFailed and kNotDeciphered all start with an empty
  // user name and password, and only the last two are reported. The save box starts checked only
  // after a successful load.
  const bool loaded = saved == SavedLogonStatus::kLoaded;
  dlg.m_strUserName = loaded ? userName : std::string();
  dlg.m_strPassword = loaded ? password : std::string();

  int saveLogin = loaded ? 1 : 0;
  CLoginDlg loginDlg(&dlg);
  loginDlg.SetLogonData(dlg.m_strServerAddress, dlg.m_nServerPort, dlg.m_strUserName,
                        dlg.m_strPassword, saveLogin);
  // On cancel, a session disconnected above stays disconnected.
  if (RunLoginDialog(loginDlg) != IDOK) return;
  loginDlg.GetLogonData(dlg.m_strServerAddress, dlg.m_nServerPort, dlg.m_strUserName,
                        dlg.m_strPassword, saveLogin);

  if (saveLogin && !StoreSavedLogon(kSavedLogonFileName, dlg.m_strUserName, dlg.m_strPassword))
    ShowMessageBox("Unable to create file: " + SavedLogonFullPath());

  // The exchange runs off this thread: the dialog stays up with its controls
  // disabled and keeps the other windows from input, which still repaint
  // under a busy cursor until the result arrives.
  loginDlg.SetBusy(true);
  loginDlg.setWindowModality(Qt::ApplicationModal);
  loginDlg.show();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int result = LogonInBackground(dlg.m_strServerAddress, dlg.m_nServerPort, dlg.m_strUserName,
                                       dlg.m_strPassword);
  // The cursor is restored and the dialog re-enabled and hidden before any message box appears, so
  // the result message is not shown under the busy state.
  QApplication::restoreOverrideCursor();
  loginDlg.SetBusy(false);
  loginDlg.hide();

  if (result == 0) {
    dlg.m_bLoggedOn = 1;
  } else {
    ShowMessageBox(LogonResultMessage(result, g_nLanguage));
    dlg.m_bLoggedOn = 0;
  }
  // Runs after both outcomes, so a failed logon also refreshes the trees and buttons to the
  // logged-off state.
  dlg.m_treeDlg.RebuildTrees();
  dlg.UpdateConnectButtons();
}
