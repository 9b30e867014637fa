// zaderire-sim dbserver: answers logons on 127.0.0.1 from a JSON file of users
// and server entries, one connection after another, until it is stopped.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "command.h"
#include "dbserver_listener.h"

namespace {

// OnSignal sets this flag, which is passed to Serve. std::atomic makes the store from the handler
// visible to the serving code.
std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop.store(true); }

// The whole string must be a base-10 number within [low, high]. "", "80x" and, for 0-65535,
// "70000" are all rejected.
bool ParseNumber(const std::string& text, long low, long high, long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return *end == '\0' && value >= low && value <= high;
}

int RunDbServer(const std::vector<std::string>& args) {
  std::string configPath;
  long port = 18888;
  DbServerFaults faults;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A flag whose value is missing or fails to parse falls through to the usage branch. For
    // example, "--port 99999" prints usage instead of being ignored.
    const bool hasValue = i + 1 < args.size();
    long value = 0;
    if (a == "--config" && hasValue) {
      // ++i consumes the value so the loop does not treat it as a flag.
      configPath = args[++i];
    } else if (a == "--port" && hasValue && ParseNumber(args[i + 1], 0, 65535, value)) {
      port = value;
      ++i;
    } else if (a == "--answer-length" && hasValue && ParseNumber(args[i + 1], 0, 65535, value)) {
      faults.answerLength = static_cast<int>(value);
      ++i;
    } else if (a == "--trickle-ms" && hasValue && ParseNumber(args[i + 1], 1, 10000, value)) {
      faults.trickleMs = static_cast<int>(value);
      ++i;
    } else if (a == "--silent-after-head") {
      faults.silentAfterHead = true;
    } else if (a == "--inflate-counts") {
      faults.inflateCounts = true;
    } else if (a == "--unterminated") {
      faults.unterminated = true;
    } else if (a == "--oversize") {
      faults.oversize = true;
    } else if (a == "--refuse") {
      faults.refuse = true;
    } else {
      return SimUsage("dbserver");
    }
  }
  // --config is the only required option.
  if (configPath.empty()) return SimUsage("dbserver");

  DbServerConfig config;
  std::string error;
  if (!LoadDbServerConfig(configPath, config, error)) {
    std::fprintf(stderr, "zaderire-sim dbserver: %s\n", error.c_str());
    return 1;
  }
  DbServerListener server(std::move(config), faults);
  // Port 0 is passed on unchanged so the listener picks a free port, and Port() below reports the
  // one it chose.
  if (!server.Listen(static_cast<uint16_t>(port), error)) {
    std::fprintf(stderr, "zaderire-sim dbserver: %s\n", error.c_str());
    return 1;
  }
  // The handlers are installed only after a successful listen, so an interrupt during startup
  // still gets the default action.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("dbserver listening on 127.0.0.1:%u\n", static_cast<unsigned>(server.Port()));
  // stdout is flushed so a script reading it through a pipe sees the port before serving begins.
  std::fflush(stdout);
  server.Serve(g_stop);
  return 0;
}

// The command is registered during static initialisation; the help text explains each fault
// option.
const SimRegistrar registrar({"dbserver",
                              "--config FILE [--port N] [--silent-after-head] [--answer-length N] "
                              "[--inflate-counts] [--unterminated] [--oversize] [--trickle-ms N] "
                              "[--refuse]",
                              RunDbServer,
                              "Answers logons on 127.0.0.1 (port 18888 unless --port N; 0 picks a free\n"
                              "one) from a JSON file of users and server entries, one connection after\n"
                              "another, until stopped with Ctrl-C. It prints the port it listens on.\n"
                              "The other options make it misbehave, to test the client:\n"
                              "  --silent-after-head  send the answer's 23-byte head, then nothing\n"
                              "  --answer-length N    announce N (0-65535) as the answer's length\n"
                              "  --inflate-counts     announce more servers and sub-entries than are sent\n"
                              "  --unterminated       leave the answer's last text without its 0 byte\n"
                              "  --oversize           make the answer body larger than 2048 bytes\n"
                              "  --trickle-ms N       send one byte every N ms\n"
                              "  --refuse             answer every logon with a refusal"});

}  // namespace
