#pragma once
// The "DB Logon" dialog: user name, password and "Save login information".
// The server address and port pass through it unchanged.
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>

class CLoginDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CLoginDlg(QWidget* parent = nullptr);

  void SetLogonData(const std::string& address, int port, const std::string& userName,
                    const std::string& password, int saveLogin);
  void GetLogonData(std::string& address, int& port, std::string& userName,
                    std::string& password, int& saveLogin) const;

  // Puts the members into the controls and the texts of g_nLanguage on them.
  void OnInitDialog();
  // Takes the controls into the members and ends the dialog with IDOK.
  void OnOK();
  // Initialises and runs the dialog modally. Returns IDOK or IDCANCEL.
  int DoModal();
  // While the logon exchange runs: the dialog stays on screen with every
  // control disabled, and Cancel, Escape and the close box do nothing.
  void SetBusy(bool busy);
  bool IsBusy() const { return m_bBusy; }

  std::string m_strAddress;
  int m_nPort = 0;
  std::string m_strUserName;
  std::string m_strPassword;
  int m_bSaveLogin = 0;
  QLabel m_staticUserName;  // 1008
  QLabel m_staticPassword;  // 1009
  QLineEdit m_editUserName;  // 1007
  QLineEdit m_editPassword;  // 1010
  QCheckBox m_checkSaveLogin;  // 1047
  QFrame m_separator;          // 1046
  QPushButton m_btnOK;         // 1
  QPushButton m_btnCancel;     // 2

  // Longest user name and password in characters; together they always fit
  // the largest saved logon file (4 bytes per character at most in UTF-8).
  static constexpr int kMaxFieldLength = 255;

 protected:
  void accept() override { OnOK(); }
  void reject() override;

 private:
  bool m_bBusy = false;
};
