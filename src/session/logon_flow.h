#pragma once
// The log-on flow behind the main window's Connect button and its start-up
// timer: offer to log off, load (and delete) the saved logon, ask for user
// name and password, save them again when asked, log on and report the result.
#include <functional>

class CLoginDlg;
class CRoreruvDlg;

void RunLogonFlow(CRoreruvDlg& dlg);

// How the flow runs the logon dialog; returns IDOK or IDCANCEL. The default
// runs it modally (CLoginDlg::DoModal). Tests install a runner that fills the
// dialog and clicks its buttons. Returns the previous runner.
using LoginDialogRunner = std::function<int(CLoginDlg&)>;
LoginDialogRunner SetLoginDialogRunner(LoginDialogRunner runner);
