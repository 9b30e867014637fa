// The command-line tools end to end: zaderire-sim dbserver as a real process,
// rurtool logon against it.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

// A child process with its standard output on a pipe.
struct Child {
  pid_t pid = -1;
  int out = -1;
};

// Creates a pipe and forks. The child points its standard output at the pipe's write end and runs
// argv[0] by its path, since execv does not search PATH. If the exec fails, the child exits with
// 127. The parent closes its own copy of the write end, so a read sees end of file once the
// child's copy closes. A failed pipe returns the default Child, whose pid of -1 is what callers
// test.
Child Spawn(const std::vector<std::string>& argv) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], 1);
    ::close(fds[0]);
    ::close(fds[1]);
    // The pointers refer to argv's strings, which live until execv replaces the process; the
    // trailing null is the terminator execv requires.
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  // The parent keeps only the read end. A failed fork gives pid -1 here, which callers treat like
  // a failed pipe.
  return {pid, fds[0]};
}

// Reads the child's output until it closes or `timeoutMs` passes.
std::string ReadOutput(int fd, int timeoutMs, bool untilNewline) {
  // The wait is counted in 50 ms rounds rather than measured time. Each round adds 50 even when
  // data arrived at once, so a timeout of 10000 allows at most 200 polls.
  std::string text;
  for (int waited = 0; waited < timeoutMs; waited += 50) {
    pollfd entry{fd, POLLIN, 0};
    // No data yet, or a poll error, just uses up the round.
    if (::poll(&entry, 1, 50) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A read of 0 means every copy of the write end is closed, normally because the child exited;
    // an error also ends the read.
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
    // Banner mode stops at the first chunk that holds a newline. Anything after the newline in
    // that chunk stays in the returned text.
    if (untilNewline && text.find('\n') != std::string::npos) break;
  }
  return text;
}

// Runs a command to its end; returns its exit code (-1 if it did not end).
int RunTool(const std::vector<std::string>& argv, std::string& output) {
  Child child = Spawn(argv);
  if (child.pid < 0) return -1;
  // Reading before waitpid keeps a child that writes more than the pipe holds from blocking while
  // the parent waits for it.
  output = ReadOutput(child.out, 10000, false);
  ::close(child.out);
  int status = 0;
  // A child ended by a signal, or any waitpid mismatch, gives -1; otherwise the result is the exit
  // status, from 0 to 255.
  if (::waitpid(child.pid, &status, 0) != child.pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Starts zaderire-sim dbserver on a free port with `config` as its JSON;
// `port` is empty when it did not start.
Child StartDbServer(const TempDir& dir, const std::string& config, std::string& port) {
  WriteFileBytes(dir / "db.json", config);
  // Port 0 lets the server choose a port; the test learns the chosen port only from the first line
  // the server prints.
  Child server = Spawn({ZADERIRE_SIM_PATH, "dbserver", "--config", dir / "db.json", "--port", "0"});
  port.clear();
  if (server.pid < 0) return server;
  // Only the first line is read. The pipe stays open so the server's later output does not fail,
  // and the pipe is closed only in StopDbServer.
  const std::string banner = ReadOutput(server.out, 10000, true);
  const auto colon = banner.rfind(':');
  // The port is the text after the last colon, up to the newline; a banner ending "…:40123\n"
  // gives "40123". With no colon, the port stays empty, which the tests assert against.
  if (colon != std::string::npos) port = banner.substr(colon + 1, banner.find('\n') - colon - 1);
  return server;
}

// Expects the server to handle SIGTERM and exit normally with status 0; a process killed by the
// signal fails the WIFEXITED check.
void StopDbServer(Child& server) {
  ::kill(server.pid, SIGTERM);
  int status = 0;
  EXPECT_EQ(::waitpid(server.pid, &status, 0), server.pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ::close(server.out);
}

TEST(LogonTools, RurtoolLogonAgainstTheDbServerProcess) {
  TempDir dir;
  std::string port;
  Child server = StartDbServer(dir, R"({"header": "Zaderire DB",
    "users": [{"user": "admin", "password": "admin1234"}],
    "servers": [{"text1": "t1", "serverName": "Harbour Gate", "address": "127.0.0.1", "port": 9100,
                 "text3": "", "text4": "",
                 "subEntries": [{"name": "Quay Cam", "port": ""}, {"name": "Yard Cam", "port": "9101"}]}]})",
                               port);
  ASSERT_GT(server.pid, 0);
  ASSERT_FALSE(port.empty());

  std::string output;
  // One server entry gives a main record plus its two sub-entries, 3 records in all.
  EXPECT_EQ(RunTool({RURTOOL_PATH, "logon", "127.0.0.1", port, "admin", "admin1234", "--json"}, output), 0);
  // With exceptions off, bad JSON becomes a discarded value, so the assertion shows the raw output
  // instead of throwing.
  const auto json = nlohmann::json::parse(output, nullptr, false);
  ASSERT_FALSE(json.is_discarded()) << output;
  EXPECT_EQ(json["code"], 0);
  ASSERT_EQ(json["records"].size(), 3u);
  EXPECT_EQ(json["records"][2]["name"], "Yard Cam");
  EXPECT_EQ(json["records"][2]["port"], 9101);
  // "Quay Cam" has an empty port, so it takes the server's 9100, while "Yard Cam" keeps its own
  // 9101.
  EXPECT_EQ(json["records"][1]["port"], 9100);

  // Exit code 1 is a refused logon with its message; exit code 2 is a bad command line, whether a
  // non-numeric port or a missing password.
  EXPECT_EQ(RunTool({RURTOOL_PATH, "logon", "127.0.0.1", port, "admin", "wrong"}, output), 1);
  EXPECT_NE(output.find("Login incorrect! Please check ID and password."), std::string::npos) << output;
  EXPECT_EQ(RunTool({RURTOOL_PATH, "logon", "127.0.0.1", "notaport", "admin", "admin1234"}, output), 2);
  EXPECT_EQ(RunTool({RURTOOL_PATH, "logon", "127.0.0.1", port, "admin"}, output), 2);

  StopDbServer(server);
}

// Names a DB server may send: ones that would lead out of the recording root
// are reported unavailable with the reason, and control characters cannot
// reach the terminal, start an escape sequence or forge a row.
TEST(LogonTools, RurtoolLogonReportsHostileNamesAndPrintsNoControlCharacters) {
  TempDir dir;
  std::string port;
  // The entry text carries a terminal escape sequence. The three names are a backslash path, a
  // slash path, and a name with ESC, tab, CR, LF and the code point U+0085.
  Child server = StartDbServer(dir, R"({"header": "Zaderire DB",
    "users": [{"user": "admin", "password": "admin1234"}],
    "servers": [{"text1": "t\u001b]0;owned\u0007", "serverName": "Gate", "address": "127.0.0.1", "port": 9100,
                 "text3": "", "text4": "",
                 "subEntries": [{"name": "Main\\..\\..\\outside", "port": ""},
                                {"name": "Main/../outside", "port": ""},
                                {"name": "Red\u001b[31m\ttab\r\n99\tforged\tGate\u0085", "port": ""}]}]})",
                               port);
  ASSERT_GT(server.pid, 0);
  ASSERT_FALSE(port.empty());

  std::string output;
  EXPECT_EQ(RunTool({RURTOOL_PATH, "logon", "127.0.0.1", port, "admin", "admin1234"}, output), 0);
  for (const char c : {'\x1b', '\x07', '\r'}) EXPECT_EQ(output.find(c), std::string::npos) << output;
  // U+0085 in its UTF-8 form must not pass through either.
  EXPECT_EQ(output.find("\xC2\x85"), std::string::npos) << output;
  // Header line, 4 records, 3 "unavailable" lines: nothing forged.
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 2 + 1 + 4 + 2) << output;
  // The LF inside the third name must not start a line that looks like a row numbered 99.
  EXPECT_EQ(output.find("\n99\t"), std::string::npos) << output;
  EXPECT_NE(output.find("record 1 unavailable: its camera name contains '\\'"), std::string::npos) << output;
  EXPECT_NE(output.find("record 2 unavailable: its camera name contains '/'"), std::string::npos) << output;
  // Rows 0 to 3 each have exactly 6 tabs, so the tab inside a name never adds a column.
  for (const std::string line : {"0\t", "1\t", "2\t", "3\t"}) {
    const size_t at = output.find("\n" + line);
    ASSERT_NE(at, std::string::npos) << line;
    // The row runs from just after its newline to the next newline.
    const std::string row = output.substr(at + 1, output.find('\n', at + 1) - at - 1);
    EXPECT_EQ(std::count(row.begin(), row.end(), '\t'), 6) << row;
  }

  EXPECT_EQ(RunTool({RURTOOL_PATH, "logon", "127.0.0.1", port, "admin", "admin1234", "--json"}, output), 0);
  const auto json = nlohmann::json::parse(output, nullptr, false);
  ASSERT_FALSE(json.is_discarded()) << output;
  ASSERT_EQ(json["records"].size(), 4u);
  // Only the path separators make a record unavailable; the name with control characters (record
  // 3) stays usable and is only cleaned for printing.
  EXPECT_TRUE(json["records"][0]["unavailable"].is_null());
  EXPECT_EQ(json["records"][1]["unavailable"], "camera name contains '\\'");
  EXPECT_EQ(json["records"][2]["unavailable"], "camera name contains '/'");
  EXPECT_TRUE(json["records"][3]["unavailable"].is_null());
  StopDbServer(server);
}

}  // namespace
