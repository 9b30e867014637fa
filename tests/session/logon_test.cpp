// CDbSession::Logon against the stand-in DB server over real TCP on 127.0.0.1.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/db_session.h"
#include "platform/tcp_client.h"
#include "running_db_server.h"
#include "session/logon.h"

namespace {

using std::chrono::milliseconds;

const char* kSite = R"({"header": "Zaderire DB",
  "users": [{"user": "admin", "password": "admin1234"}],
  "servers": [
    {"text1": "Entry one", "serverName": "Harbour Gate", "address": "127.0.0.1", "port": 9100,
     "text3": "", "text4": "",
     "subEntries": [{"name": "Quay Cam", "port": ""}, {"name": "Yard Cam", "port": "9101"}]},
    {"text1": "둘", "serverName": "북문 Nord", "address": "10.1.2.3", "port": 9200,
     "text3": "x", "text4": "y", "subEntries": [{"name": "카메라 1", "port": "9201"}]}]})";

const char* kEmptySite = R"({"header": "", "users": [{"user": "admin", "password": "admin1234"}],
  "servers": []})";

// Short waits for the tests; the defaults come back afterwards.
class LogonTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = GetLogonWaits();
    SetLogonWaits({milliseconds(2000), milliseconds(4000)});
    // A record from before: a logon only ever appends.
    auto earlier = std::make_unique<CVideoServer>();
    earlier->m_strName = "earlier";
    session_.AddVideoServer(std::move(earlier));
  }
  void TearDown() override { SetLogonWaits(saved_); }

  void ExpectOnlyTheEarlierRecord() {
    ASSERT_EQ(session_.ServerCount(), 1);
    EXPECT_EQ(session_.m_videoServers.size(), 1u);
    EXPECT_EQ(session_.ServerAt(0)->m_strName, "earlier");
  }

  LogonWaits saved_;
  CDbSession session_;
};

TEST_F(LogonTest, AcceptedLogonAppendsTheAnnouncedRecords) {
  RunningDbServer server(kSite);
  ASSERT_EQ(session_.Logon("127.0.0.1", server.Port(), "admin", "admin1234"), 0);

  struct Expected {
    const char* entryText;
    const char* serverName;
    const char* name;
    const char* address;
    int port;
  };
  const Expected expected[] = {
      {"Entry one", "Harbour Gate", "Main", "127.0.0.1", 9100},
      {"Entry one", "Harbour Gate", "Quay Cam", "127.0.0.1", 9100},
      {"Entry one", "Harbour Gate", "Yard Cam", "127.0.0.1", 9101},
      {"둘", "북문 Nord", "Main", "10.1.2.3", 9200},
      {"둘", "북문 Nord", "카메라 1", "10.1.2.3", 9201},
  };
  ASSERT_EQ(session_.ServerCount(), 6);
  ASSERT_EQ(session_.m_videoServers.size(), 6u);
  EXPECT_EQ(session_.ServerAt(0)->m_strName, "earlier");
  for (int i = 0; i < 5; ++i) {
    const CVideoServer* r = session_.ServerAt(i + 1);
    EXPECT_EQ(r, session_.m_videoServers[static_cast<size_t>(i + 1)].get());
    EXPECT_EQ(r->m_strEntryText, expected[i].entryText) << i;
    EXPECT_EQ(r->m_strServerName, expected[i].serverName) << i;
    EXPECT_EQ(r->m_strName, expected[i].name) << i;
    EXPECT_EQ(r->m_strAddress, expected[i].address) << i;
    EXPECT_EQ(r->m_nPort, expected[i].port) << i;
    EXPECT_EQ(r->m_nType, kUserCameraType) << i;
  }

  // A host name goes through the lookup; a second logon appends again.
  ASSERT_EQ(session_.Logon("localhost", server.Port(), "admin", "admin1234"), 0);
  EXPECT_EQ(session_.ServerCount(), 11);
}

TEST_F(LogonTest, EmptyAnswerGivesNoRecords) {
  RunningDbServer server(kEmptySite);  // L = 18, N = 0
  EXPECT_EQ(session_.Logon("127.0.0.1", server.Port(), "admin", "admin1234"), 0);
  ExpectOnlyTheEarlierRecord();
}

TEST_F(LogonTest, RequestsThatCannotBeMadeNeverReachTheNetwork) {
  RunningDbServer server(kSite);
  const std::string cases[][3] = {
      {"", "admin", "admin1234"},
      {"127.0.0.1", "", "admin1234"},
      {"127.0.0.1", "admin", ""},
      {"127.0.0.1", std::string(1015, 'u'), std::string(1015, 'p')},  // u + p = 2030
      {"127.0.0.1", std::string(70000, 'u'), "p"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(session_.Logon(c[0], server.Port(), c[1], c[2]), -1) << c[1].size() << "+" << c[2].size();
  }
  EXPECT_EQ(server.Connections(), 0);
  ExpectOnlyTheEarlierRecord();

  // The largest request (u + p = 2029, sent in 512-byte pieces) arrives whole:
  // the server reads and checks it, then refuses the unknown user.
  EXPECT_EQ(session_.Logon("127.0.0.1", server.Port(), std::string(1000, 'u'), std::string(1029, 'p')), -5);
  EXPECT_EQ(server.Connections(), 1);
  ExpectOnlyTheEarlierRecord();
}

TEST_F(LogonTest, UnresolvableNameAndClosedPort) {
  EXPECT_EQ(session_.Logon("nonexistent.invalid", 18888, "admin", "admin1234"), -2);
  // Three dots and a letter is a host name, not a dotted address.
  EXPECT_EQ(session_.Logon("1.2.3.a", 18888, "admin", "admin1234"), -2);

  // A port that was just free: nothing listens there.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
  socklen_t length = sizeof local;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
  const int closedPort = ntohs(local.sin_port);
  ::close(fd);
  EXPECT_EQ(session_.Logon("127.0.0.1", closedPort, "admin", "admin1234"), -3);
  EXPECT_EQ(session_.Logon("127.0.0.1", 0, "admin", "admin1234"), -3);
  EXPECT_EQ(session_.Logon("127.0.0.1", 70000, "admin", "admin1234"), -3);
  ExpectOnlyTheEarlierRecord();
}

// A listener whose accept queue is full drops further handshakes, as a
// black-holed address does: the logon gives up after the connect wait.
TEST_F(LogonTest, APeerThatNeverCompletesTheHandshakeGivesConnectionFailure) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
  ASSERT_EQ(::listen(listener, 0), 0);
  socklen_t length = sizeof local;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&local), &length);
  const uint16_t port = ntohs(local.sin_port);

  // Fill the accept queue (never accepted) until a connect is left hanging.
  const uint8_t loopback[4] = {127, 0, 0, 1};
  std::vector<TcpSocket> queued;
  bool full = false;
  while (!full && queued.size() < 16) {
    TcpSocket s;
    full = !s.Connect(loopback, port, milliseconds(200));
    if (!full) queued.push_back(std::move(s));
  }
  ASSERT_TRUE(full) << "the accept queue never filled";

  SetLogonWaits({milliseconds(2000), milliseconds(4000), milliseconds(300)});
  auto logon = std::async(std::launch::async,
                          [&] { return session_.Logon("127.0.0.1", port, "admin", "admin1234"); });
  // A guard against hanging the suite (the system's own time-out is minutes),
  // not a measure of speed.
  ASSERT_EQ(logon.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  EXPECT_EQ(logon.get(), -3);
  ExpectOnlyTheEarlierRecord();
  EXPECT_EQ(GetLogonWaits().connect, milliseconds(300));
  ::close(listener);
}

// Answers that fail the logon leave the lists as they were.
TEST_F(LogonTest, BrokenAndRefusedAnswers) {
  struct Case {
    const char* name;
    DbServerFaults faults;
    const char* password;
    int code;
  };
  DbServerFaults silent, oversize, refuse, shortL, lengthBeyondLimit;
  silent.silentAfterHead = true;
  oversize.oversize = true;
  refuse.refuse = true;
  shortL.answerLength = 17;
  lengthBeyondLimit.answerLength = 2048;
  const Case cases[] = {
      {"silent after the head", silent, "admin1234", -4},
      {"body beyond 2048 bytes", oversize, "admin1234", -4},
      {"L of 2048", lengthBeyondLimit, "admin1234", -4},
      {"wrong password", {}, "admin", -5},
      {"type 7 with a good body", refuse, "admin1234", -5},
      {"L = 17", shortL, "admin1234", -6},
  };
  SetLogonWaits({milliseconds(300), milliseconds(2000)});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunningDbServer server(kSite, c.faults);
    EXPECT_EQ(session_.Logon("127.0.0.1", server.Port(), "admin", c.password), c.code);
    ExpectOnlyTheEarlierRecord();
  }
}

TEST_F(LogonTest, TrickledAnswerIsBoundByTheOverallDeadline) {
  DbServerFaults trickle;
  trickle.trickleMs = 5;  // the answer (about 190 bytes) takes about a second
  {
    // Every byte arrives well within the per-receive wait, but not the whole.
    SetLogonWaits({milliseconds(500), milliseconds(300)});
    RunningDbServer server(kSite, trickle);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(session_.Logon("127.0.0.1", server.Port(), "admin", "admin1234"), -4);
    std::printf("trickled logon gave up after %lld ms (deadline 300 ms)\n",
                static_cast<long long>(std::chrono::duration_cast<milliseconds>(
                                           std::chrono::steady_clock::now() - start)
                                           .count()));
    ExpectOnlyTheEarlierRecord();
  }
  {
    SetLogonWaits({milliseconds(500), milliseconds(5000)});
    RunningDbServer server(kSite, trickle);
    EXPECT_EQ(session_.Logon("127.0.0.1", server.Port(), "admin", "admin1234"), 0);
    EXPECT_EQ(session_.ServerCount(), 6);
  }
}

// Inconsistent answers are parsed as far as L allows and still succeed.
TEST_F(LogonTest, InconsistentAnswersParseWithinL) {
  struct Case {
    const char* name;
    DbServerFaults faults;
    int leadingRealRecords;  // records that must come out as announced
    int records;             // -1: any count (the rest is read from misplaced bytes)
  };
  DbServerFaults inflated, unterminated, cut, padded;
  inflated.inflateCounts = true;
  unterminated.unterminated = true;
  cut.answerLength = 16 + 12 + 1 + 19 + 15;  // ends inside the first entry's second text
  padded.answerLength = 2047;                 // zero fill after the real entries
  const Case cases[] = {
      {"counts larger than the data", inflated, 3, -1},
      {"last text unterminated", unterminated, 5, 5},
      {"L ends inside an entry", cut, 0, 0},
      {"L beyond the data", padded, 5, 5},
  };
  const char* realNames[] = {"Main", "Quay Cam", "Yard Cam", "Main", "카메라 1"};
  const int realPorts[] = {9100, 9100, 9101, 9200, 9201};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunningDbServer server(kSite, c.faults);
    CDbSession session;
    ASSERT_EQ(session.Logon("127.0.0.1", server.Port(), "admin", "admin1234"), 0);
    if (c.records >= 0) {
      EXPECT_EQ(session.ServerCount(), c.records);
    }
    ASSERT_GE(session.ServerCount(), c.leadingRealRecords);
    for (int i = 0; i < c.leadingRealRecords; ++i) {
      EXPECT_EQ(session.ServerAt(i)->m_strName, realNames[i]) << i;
      EXPECT_EQ(session.ServerAt(i)->m_nPort, realPorts[i]) << i;
    }
  }
}

}  // namespace
