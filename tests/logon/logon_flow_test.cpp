// The log-on flow behind Connect, driven through the main window against the
// stand-in DB server on 127.0.0.1, with the real logon dialog answered by a
// script (filled and clicked with QTest) and message boxes recorded.
#include "session/logon_flow.h"

#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/roreruv_dlg.h"
#include "config/db_session.h"
#include "config/system_config.h"
#include "running_db_server.h"
#include "message_box_recorder.h"
#include "session/login_dlg.h"
#include "session/logon.h"
#include "session/saved_logon.h"
#include "temp_dir.h"

namespace {

using std::chrono::milliseconds;

const char* kSite = R"({"header": "Zaderire DB",
  "users": [{"user": "admin", "password": "admin1234"}],
  "servers": [
    {"text1": "Entry one", "serverName": "Harbour Gate", "address": "127.0.0.1", "port": 9100,
     "text3": "", "text4": "",
     "subEntries": [{"name": "Quay Cam", "port": ""}, {"name": "Yard Cam", "port": "9101"}]}]})";

// What the script does with the logon dialog, and what the dialog showed.
struct DialogScript {
  bool ok = true;
  std::string user = "admin";
  std::string password = "admin1234";
  bool save = false;
};
struct DialogShown {
  int runs = 0;
  std::string user, password;
  bool checked = false;
};

class LogonFlowTest : public ::testing::Test {
 protected:
  LogonFlowTest() {
    qputenv("RORERUV_DRIVE_C", QByteArray::fromStdString(drive.Path()));
    savedCwd = std::filesystem::current_path();
    std::filesystem::current_path(work.Path());
    savedWaits = GetLogonWaits();
    SetLogonWaits({milliseconds(2000), milliseconds(4000)});
    previousRunner = SetLoginDialogRunner([this](CLoginDlg& d) { return Answer(d); });

    dlg = std::make_unique<CRoreruvDlg>();
    dlg->OnInitDialog();
    dlg->show();
    // Let the start-up timer go by before the real flow is installed.
    int startupRuns = 0;
    dlg->SetLogonFlow([&](CRoreruvDlg&) { ++startupRuns; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return startupRuns == 1; }, 5000));
    dlg->SetLogonFlow(RunLogonFlow);
    // The camera view finds no Logo/logo.bmp in the empty working directory
    // and says so once while it starts; the flow's messages come after.
    recorder.texts.clear();
    recorder.buttons.clear();
    dlg->m_strServerAddress = "127.0.0.1";
    dlg->m_nServerPort = server.Port();
  }
  ~LogonFlowTest() override {
    dlg.reset();
    g_dbSession.RemoveAll();
    g_nLanguage = 0;
    SetLoginDialogRunner(previousRunner);
    SetLogonWaits(savedWaits);
    std::filesystem::current_path(savedCwd);
  }

  int Answer(CLoginDlg& d) {
    ++shown.runs;
    if (onShown) onShown(d);
    d.OnInitDialog();
    d.show();
    shown.user = d.m_editUserName.text().toStdString();
    shown.password = d.m_editPassword.text().toStdString();
    shown.checked = d.m_checkSaveLogin.isChecked();
    if (!script.ok) {
      QTest::mouseClick(&d.m_btnCancel, Qt::LeftButton);
    } else {
      d.m_editUserName.clear();
      d.m_editPassword.clear();
      QTest::keyClicks(&d.m_editUserName, QString::fromStdString(script.user));
      QTest::keyClicks(&d.m_editPassword, QString::fromStdString(script.password));
      if (d.m_checkSaveLogin.isChecked() != script.save)
        QTest::mouseClick(&d.m_checkSaveLogin, Qt::LeftButton);
      QTest::mouseClick(&d.m_btnOK, Qt::LeftButton);
    }
    return d.result() == IDOK ? IDOK : IDCANCEL;
  }

  void ClickConnect() {
    ASSERT_TRUE(dlg->m_btnConnect.isEnabled());
    QTest::mouseClick(&dlg->m_btnConnect, Qt::LeftButton);
  }

  void ExpectLoggedOff(const std::string& context) {
    EXPECT_EQ(dlg->m_bLoggedOn, 0) << context;
    EXPECT_EQ(g_dbSession.ServerCount(), 0) << context;
    EXPECT_EQ(g_dbSession.m_videoServers.size(), 0u) << context;
    EXPECT_TRUE(dlg->m_btnConnect.isEnabled()) << context;
    EXPECT_FALSE(dlg->m_btnDisconnect.isEnabled()) << context;
  }

  bool SavedFileExists() const { return std::filesystem::exists(work / kSavedLogonFileName); }

  TempDir drive, work;
  std::filesystem::path savedCwd;
  LogonWaits savedWaits;
  LoginDialogRunner previousRunner;
  RunningDbServer server{kSite};
  MessageBoxRecorder recorder{IDOK};
  DialogScript script;
  DialogShown shown;
  std::function<void(CLoginDlg&)> onShown;
  std::unique_ptr<CRoreruvDlg> dlg;
};

TEST_F(LogonFlowTest, LogsOnSavesTheLogonAndOffersItOnceOnTheNextConnect) {
  script.save = true;
  ClickConnect();
  EXPECT_TRUE(recorder.texts.empty());
  EXPECT_EQ(shown.runs, 1);
  EXPECT_EQ(shown.user, "");
  EXPECT_FALSE(shown.checked);
  EXPECT_EQ(dlg->m_bLoggedOn, 1);
  // The recorder and its two cameras.
  ASSERT_EQ(g_dbSession.ServerCount(), 3);
  EXPECT_EQ(g_dbSession.m_videoServers.size(), 3u);
  EXPECT_EQ(g_dbSession.ServerAt(0)->m_strServerName, "Harbour Gate");
  EXPECT_FALSE(dlg->m_btnConnect.isEnabled());
  EXPECT_TRUE(dlg->m_btnDisconnect.isEnabled());
  EXPECT_EQ(dlg->m_strUserName, "admin");

  // "admin" and "admin1234" with their zero bytes fill exactly one block, so
  // the file takes two.
  struct stat st {};
  ASSERT_EQ(::stat(kSavedLogonFileName, &st), 0);
  EXPECT_EQ(st.st_size, 32);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  QTest::mouseClick(&dlg->m_btnDisconnect, Qt::LeftButton);
  ExpectLoggedOff("after Disconnect");

  // The next Connect offers the saved logon and deletes the file; Cancel
  // leaves none behind and stays logged off.
  script.ok = false;
  ClickConnect();
  EXPECT_EQ(shown.runs, 2);
  EXPECT_EQ(shown.user, "admin");
  EXPECT_EQ(shown.password, "admin1234");
  EXPECT_TRUE(shown.checked);
  EXPECT_FALSE(SavedFileExists());
  EXPECT_TRUE(recorder.texts.empty());
  ExpectLoggedOff("after Cancel");
}

TEST_F(LogonFlowTest, UnreadableSavedFilesAreReportedDeletedAndNotOffered) {
  const struct {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"0 bytes", "", "Empty file: SearchLoginInfo.cfg"},
      {"15 bytes", std::string(15, 'x'), "Decryption error: SearchLoginInfo.cfg"},
      {"4 KiB", std::string(4096, 'x'), "Decryption error: SearchLoginInfo.cfg"},
  };
  script.ok = false;
  for (const auto& c : cases) {
    recorder.texts.clear();
    WriteFileBytes(work / kSavedLogonFileName, c.bytes);
    ClickConnect();
    ASSERT_EQ(recorder.texts.size(), 1u) << c.what;
    EXPECT_EQ(recorder.texts[0], c.message) << c.what;
    EXPECT_EQ(recorder.buttons[0], MsgButtons::Ok);
    EXPECT_FALSE(SavedFileExists()) << c.what;
    EXPECT_EQ(shown.user, "") << c.what;
    EXPECT_EQ(shown.password, "") << c.what;
    EXPECT_FALSE(shown.checked) << c.what;
    ExpectLoggedOff(c.what);
  }
}

TEST_F(LogonFlowTest, FileUnderAnotherKeyLoadsGarbageWithoutAMessage) {
  uint8_t otherKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const std::vector<uint8_t> file = EncipherSavedLogon("admin", "admin1234", otherKey);
  WriteFileBytes(work / kSavedLogonFileName, std::string(file.begin(), file.end()));
  script.ok = false;
  ClickConnect();
  EXPECT_TRUE(recorder.texts.empty());
  EXPECT_TRUE(shown.checked);
  EXPECT_NE(shown.user, "admin");
  EXPECT_FALSE(SavedFileExists());
}

TEST_F(LogonFlowTest, UserNameWithASpaceIsSavedWholeButComesBackCut) {
  script = {true, "ad min", "secret", true};
  ClickConnect();
  // The server does not know that user: the logon fails, the file stays.
  ASSERT_EQ(recorder.texts.size(), 1u);
  EXPECT_EQ(recorder.texts[0], "Login incorrect! Please check ID and password.");
  EXPECT_EQ(dlg->m_strUserName, "ad min");
  ASSERT_TRUE(SavedFileExists());

  script.ok = false;
  ClickConnect();
  EXPECT_EQ(shown.user, "ad");
  EXPECT_EQ(shown.password, "min");
  EXPECT_TRUE(shown.checked);
}

TEST_F(LogonFlowTest, ConnectWhileLoggedOnAsksFirst) {
  ClickConnect();
  ASSERT_EQ(dlg->m_bLoggedOn, 1);
  const std::string question = "Are you sure you want to log off from DB server: 127.0.0.1(" +
                               std::to_string(server.Port()) + ")?";

  // No: nothing changes and the dialog does not open.
  recorder.answer = IDNO;
  dlg->OnConnect();
  ASSERT_EQ(recorder.texts.size(), 1u);
  EXPECT_EQ(recorder.texts[0], question);
  EXPECT_EQ(recorder.buttons[0], MsgButtons::YesNo);
  EXPECT_EQ(shown.runs, 1);
  EXPECT_EQ(dlg->m_bLoggedOn, 1);
  EXPECT_EQ(g_dbSession.ServerCount(), 3);
  EXPECT_TRUE(dlg->m_btnDisconnect.isEnabled());

  // Yes: logged off before the dialog; Cancel there keeps it logged off.
  recorder.answer = IDYES;
  script.ok = false;
  dlg->OnConnect();
  EXPECT_EQ(recorder.texts.size(), 2u);
  EXPECT_EQ(shown.runs, 2);
  ExpectLoggedOff("after Yes and Cancel");
}

TEST_F(LogonFlowTest, FailedLogonsShowTheirMessageInTheLanguageAndStayLoggedOff) {
  DbServerFaults oversize;
  oversize.oversize = true;
  RunningDbServer broken(kSite, oversize);
  const struct {
    int language;
    int port;
    const char* password;
    const char* message;
  } cases[] = {
      {0, server.Port(), "wrong", "Login incorrect! Please check ID and password."},
      {1, server.Port(), "wrong", "로그인 실패. 아이디와 암호를 다시 확인해 주세요."},
      {2, broken.Port(), "admin1234", "Communication error!"},
      {1, broken.Port(), "admin1234", "잘못된 서버입니다."},
      {0, 0, "admin1234", "Connection failure!"},
  };
  for (const auto& c : cases) {
    const std::string context = std::string(c.message) + ", language " + std::to_string(c.language);
    g_nLanguage = c.language;
    dlg->m_nServerPort = c.port;
    script.password = c.password;
    recorder.texts.clear();
    ClickConnect();
    ASSERT_EQ(recorder.texts.size(), 1u) << context;
    EXPECT_EQ(recorder.texts[0], c.message) << context;
    ExpectLoggedOff(context);
  }
}

TEST_F(LogonFlowTest, UnwritableSavedFileIsReportedAndTheLogonStillRuns) {
  // A directory with something in it stands where the file would go: it can
  // be neither read as the saved logon nor deleted nor replaced.
  WriteFileBytes(work / "SearchLoginInfo.cfg/inside", "x");
  script.save = true;
  ClickConnect();
  const std::string fullPath =
      (std::filesystem::current_path() / kSavedLogonFileName).string();
  ASSERT_EQ(recorder.texts.size(), 2u);
  EXPECT_EQ(recorder.texts[0], "Empty file: SearchLoginInfo.cfg");
  EXPECT_EQ(recorder.texts[1], "Unable to create file: " + fullPath);
  EXPECT_EQ(dlg->m_bLoggedOn, 1);
  EXPECT_EQ(g_dbSession.ServerCount(), 3);
}

// A peer that takes connections into its backlog and never answers; closing
// it resets them.
class SilentPeer {
 public:
  SilentPeer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd_, 4) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      ADD_FAILURE() << "no listening socket";
      return;
    }
    port_ = ntohs(addr.sin_port);
  }
  ~SilentPeer() { Close(); }
  int Port() const { return port_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST_F(LogonFlowTest, WindowRepaintsUnderABusyCursorWhileTheServerIsSilent) {
  SilentPeer peer;
  dlg->m_nServerPort = peer.Port();
  PaintCounter counter;
  dlg->installEventFilter(&counter);

  // What is seen while the exchange waits; checked from timers that only
  // run if the flow keeps processing events.
  bool flowReturned = false;
  bool sawBusyDialog = false, sawWaitCursor = false, cancelRefused = false;
  int paintsBefore = -1, paintsDuring = -1;
  onShown = [&](CLoginDlg& d) {
    QTimer::singleShot(50, &d, [&] {
      if (flowReturned) return;
      sawBusyDialog = d.isVisible() && d.IsBusy() && !d.m_btnOK.isEnabled() && !d.m_btnCancel.isEnabled() &&
                      !d.m_editUserName.isEnabled();
      const QCursor* cursor = QApplication::overrideCursor();
      sawWaitCursor = cursor && cursor->shape() == Qt::WaitCursor;
      QTest::keyClick(&d, Qt::Key_Escape);
      cancelRefused = d.isVisible();
      paintsBefore = counter.paints;
      dlg->update();
      QTimer::singleShot(100, dlg.get(), [&] {
        paintsDuring = counter.paints;
        // The server hangs up: the exchange fails at once.
        peer.Close();
      });
    });
  };
  ClickConnect();
  flowReturned = true;

  EXPECT_TRUE(sawBusyDialog);
  EXPECT_TRUE(sawWaitCursor);
  EXPECT_TRUE(cancelRefused);
  EXPECT_GE(paintsBefore, 0);
  EXPECT_GT(paintsDuring, paintsBefore) << "no paint event while the logon waited";
  // The result is handled as before: its message, logged off, no cursor left.
  ASSERT_EQ(recorder.texts.size(), 1u);
  EXPECT_EQ(recorder.texts[0], "Communication error!");
  ExpectLoggedOff("after the silent server");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
