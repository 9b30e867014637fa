/*
 * Builds the DB Logon dialog's controls and layout once, in the constructor. A caller stores the
 * logon data with SetLogonData, runs DoModal and reads the result back with GetLogonData; DoModal
 * first fills the controls and puts on the language's texts. Only OK copies the edits back into
 * the members. SetBusy locks the controls and makes reject do nothing while a logon runs.
 */
#include "session/login_dlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "config/system_config.h"
#include "platform/message_box.h"

namespace {

// One set of captions per language; OnInitDialog picks one by g_nLanguage.
struct DialogTexts {
  const char* userName;
  const char* password;
  const char* saveLogin;
  const char* ok;
  const char* cancel;
};

constexpr DialogTexts kEnglishTexts = {"User name:", "Password:", "Save login information", "OK",
                                       "Cancel"};
constexpr DialogTexts kKoreanTexts = {"아이디:", "비밀번호:", "로그인 정보 저장", "로그인", "취소"};
constexpr DialogTexts kJapaneseTexts = {"ID:", "パスワ-ド:", "ログイン情報を保存する", "ログイン",
                                        "キャンセル"};

// Width of the edits: with the labels the dialog is about 166 dialog units of
// an 8-point font wide.
constexpr int kEditWidth = 150;

// Both overloads read their argument as UTF-8, so the Korean and Japanese captions and the stored
// names display intact.
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }
QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

CLoginDlg::CLoginDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setWindowTitle(QStringLiteral("DB Logon"));
  setModal(true);

  for (QLabel* label : {&m_staticUserName, &m_staticPassword})
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (QLineEdit* edit : {&m_editUserName, &m_editPassword}) {
    // Limits what the user can type into each field to kMaxFieldLength characters.
    edit->setMaxLength(kMaxFieldLength);
    edit->setMinimumWidth(kEditWidth);
  }
  m_editPassword.setEchoMode(QLineEdit::Password);
  m_separator.setFrameShape(QFrame::HLine);
  m_separator.setFrameShadow(QFrame::Sunken);
  // Enter presses OK, and Cancel never becomes the default button by taking the focus.
  m_btnOK.setDefault(true);
  m_btnOK.setAutoDefault(true);
  m_btnCancel.setAutoDefault(false);

  auto* fields = new QGridLayout;
  fields->addWidget(&m_staticUserName, 0, 0);
  fields->addWidget(&m_editUserName, 0, 1);
  fields->addWidget(&m_staticPassword, 1, 0);
  fields->addWidget(&m_editPassword, 1, 1);
  fields->addWidget(&m_checkSaveLogin, 2, 1);
  fields->setColumnStretch(1, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(&m_btnOK);
  buttons->addWidget(&m_btnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(&m_separator);
  layout->addLayout(buttons);
  // A modal frame: the dialog keeps the size its texts need, at least the
  // edits' width.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The controls are in the tab order they are laid out in.
  setTabOrder(&m_editUserName, &m_editPassword);
  setTabOrder(&m_editPassword, &m_checkSaveLogin);
  setTabOrder(&m_checkSaveLogin, &m_btnOK);
  setTabOrder(&m_btnOK, &m_btnCancel);

  connect(&m_btnOK, &QPushButton::clicked, this, &CLoginDlg::OnOK);
  connect(&m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Only stores the values. The controls receive them when DoModal calls OnInitDialog, so this must
// come before DoModal.
void CLoginDlg::SetLogonData(const std::string& address, int port, const std::string& userName,
                             const std::string& password, int saveLogin) {
  m_strAddress = address;
  m_nPort = port;
  m_strUserName = userName;
  m_strPassword = password;
  m_bSaveLogin = saveLogin;
}

void CLoginDlg::GetLogonData(std::string& address, int& port, std::string& userName,
                             std::string& password, int& saveLogin) const {
  address = m_strAddress;
  port = m_nPort;
  userName = m_strUserName;
  password = m_strPassword;
  saveLogin = m_bSaveLogin;
}

void CLoginDlg::OnInitDialog() {
  m_editUserName.setText(Text(m_strUserName));
  m_editPassword.setText(Text(m_strPassword));
  m_checkSaveLogin.setChecked(m_bSaveLogin != 0);

  // A value of 1 selects Korean, 2 Japanese, and anything else English.
  const DialogTexts& texts =
      g_nLanguage == 1 ? kKoreanTexts : g_nLanguage == 2 ? kJapaneseTexts : kEnglishTexts;
  m_staticUserName.setText(Text(texts.userName));
  m_staticPassword.setText(Text(texts.password));
  m_checkSaveLogin.setText(Text(texts.saveLogin));
  m_btnOK.setText(Text(texts.ok));
  m_btnCancel.setText(Text(texts.cancel));

  m_editUserName.setFocus();
}

// Reached from the OK button and from accept(). The members change only here, so a cancelled
// dialog leaves the SetLogonData values for GetLogonData to return.
void CLoginDlg::OnOK() {
  m_strUserName = m_editUserName.text().toStdString();
  m_strPassword = m_editPassword.text().toStdString();
  m_bSaveLogin = m_checkSaveLogin.isChecked() ? 1 : 0;
  done(IDOK);
}

int CLoginDlg::DoModal() {
  OnInitDialog();
  // Any exec result other than IDOK, a rejected dialog included, is reported as IDCANCEL.
  return exec() == IDOK ? IDOK : IDCANCEL;
}

void CLoginDlg::SetBusy(bool busy) {
  m_bBusy = busy;
  for (QWidget* w : std::initializer_list<QWidget*>{&m_editUserName, &m_editPassword, &m_checkSaveLogin,
                                                     &m_btnOK, &m_btnCancel})
    w->setEnabled(!busy);
}

// Also reached by Escape and the close box. While busy it returns without closing.
void CLoginDlg::reject() {
  if (!m_bBusy) QDialog::reject();
}
