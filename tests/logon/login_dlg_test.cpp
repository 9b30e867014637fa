// The "DB Logon" dialog driven offscreen: its texts by language, the data it
// carries in and out, and OK / Cancel by mouse and keyboard.
#include "session/login_dlg.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "config/system_config.h"
#include "platform/message_box.h"

namespace {

class LoginDlgTest : public ::testing::Test {
 protected:
  // The tests change the global language; resetting it keeps later tests on language 0.
  ~LoginDlgTest() override { g_nLanguage = 0; }
  CLoginDlg dlg;
};

TEST_F(LoginDlgTest, TextsFollowTheLanguageButNotTheCaption) {
  // Languages 0 and 3 both give the English texts, and the caption is "DB Logon" for every
  // language.
  const struct {
    int language;
    const char *user, *password, *save, *ok, *cancel;
  } cases[] = {
      {0, "User name:", "Password:", "Save login information", "OK", "Cancel"},
      {1, "아이디:", "비밀번호:", "로그인 정보 저장", "로그인", "취소"},
      {2, "ID:", "パスワ-ド:", "ログイン情報を保存する", "ログイン", "キャンセル"},
      {3, "User name:", "Password:", "Save login information", "OK", "Cancel"},
  };
  for (const auto& c : cases) {
    g_nLanguage = c.language;
    // A fresh dialog is built and initialised after each language is set, so no texts carry over
    // from the previous case.
    CLoginDlg d;
    d.OnInitDialog();
    EXPECT_EQ(d.windowTitle(), "DB Logon");
    EXPECT_EQ(d.m_staticUserName.text(), QString::fromUtf8(c.user)) << c.language;
    EXPECT_EQ(d.m_staticPassword.text(), QString::fromUtf8(c.password)) << c.language;
    EXPECT_EQ(d.m_checkSaveLogin.text(), QString::fromUtf8(c.save)) << c.language;
    EXPECT_EQ(d.m_btnOK.text(), QString::fromUtf8(c.ok)) << c.language;
    EXPECT_EQ(d.m_btnCancel.text(), QString::fromUtf8(c.cancel)) << c.language;
  }
}

TEST_F(LoginDlgTest, ShowsTheDataItWasGivenWithThePasswordHidden) {
  for (int save : {0, 1}) {
    CLoginDlg d;
    // The save flag 0 or 1 decides whether the check box starts ticked.
    d.SetLogonData("10.0.0.1", 18888, "admin", "secret", save);
    d.OnInitDialog();
    d.show();
    EXPECT_EQ(d.m_editUserName.text(), "admin");
    EXPECT_EQ(d.m_editPassword.text(), "secret");
    EXPECT_EQ(d.m_editPassword.echoMode(), QLineEdit::Password);
    // The edit holds the real password, but password echo mode hides it on screen.
    EXPECT_NE(d.m_editPassword.displayText(), "secret");
    EXPECT_EQ(d.m_checkSaveLogin.isChecked(), save != 0);
    EXPECT_TRUE(d.m_btnOK.isDefault());
  }
}

TEST_F(LoginDlgTest, OkTakesTheEditsAndCarriesAddressAndPortThrough) {
  dlg.SetLogonData("db.local", 4321, "old", "old", 0);
  dlg.OnInitDialog();
  dlg.show();
  dlg.m_editUserName.clear();
  dlg.m_editPassword.clear();
  QTest::keyClicks(&dlg.m_editUserName, "ad min");
  QTest::keyClicks(&dlg.m_editPassword, "pa55");
  // The box starts unticked from save 0, so one click makes the saved flag 1.
  QTest::mouseClick(&dlg.m_checkSaveLogin, Qt::LeftButton);
  QTest::mouseClick(&dlg.m_btnOK, Qt::LeftButton);
  EXPECT_EQ(dlg.result(), IDOK);

  std::string address, user, password;
  int port = 0, save = 0;
  dlg.GetLogonData(address, port, user, password, save);
  // Address and port have no edits; they come back exactly as SetLogonData gave them.
  EXPECT_EQ(address, "db.local");
  EXPECT_EQ(port, 4321);
  // The space typed into the user name is kept as typed.
  EXPECT_EQ(user, "ad min");
  EXPECT_EQ(password, "pa55");
  EXPECT_EQ(save, 1);
}

TEST_F(LoginDlgTest, CancelAndEscapeKeepTheMembers) {
  for (bool escape : {false, true}) {
    CLoginDlg d;
    d.SetLogonData("db.local", 4321, "old", "pw", 1);
    d.OnInitDialog();
    d.show();
    QTest::keyClicks(&d.m_editUserName, "typed");
    if (escape)
      QTest::keyClick(&d.m_editUserName, Qt::Key_Escape);
    else
      QTest::mouseClick(&d.m_btnCancel, Qt::LeftButton);
    // Cancel and Escape both leave result 0, and the members keep the values given before the edit
    // because typed text is not copied into them.
    EXPECT_EQ(d.result(), 0) << (escape ? "Escape" : "Cancel");
    EXPECT_EQ(d.m_strUserName, "old");
    EXPECT_EQ(d.m_bSaveLogin, 1);
  }
}

TEST_F(LoginDlgTest, DoModalRunsUntilEnterPressesTheDefaultButton) {
  dlg.SetLogonData("db.local", 4321, "", "", 0);
  // A zero-delay timer fires only once DoModal's event loop is running, so the keys reach the
  // shown dialog. Return presses the default OK button.
  QTimer::singleShot(0, &dlg, [&] {
    QTest::keyClicks(&dlg.m_editUserName, "admin");
    QTest::keyClicks(&dlg.m_editPassword, "admin1234");
    QTest::keyClick(&dlg.m_editPassword, Qt::Key_Return);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_strUserName, "admin");
  EXPECT_EQ(dlg.m_strPassword, "admin1234");
  // The check box was never clicked, so the save flag stays at its given 0.
  EXPECT_EQ(dlg.m_bSaveLogin, 0);
}

TEST_F(LoginDlgTest, DoModalGivesCancelForTheCloseBox) {
  QTimer::singleShot(0, &dlg, [&] { dlg.close(); });
  // Closing by the close box makes DoModal return IDCANCEL, while a Cancel click leaves result()
  // at 0.
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

}  // namespace
