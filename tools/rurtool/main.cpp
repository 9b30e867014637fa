// rurtool: looks into a recording site from the command line, through the same
// code as the client. Every subcommand accepts --json and --help.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command.h"

namespace {
// A function-local static, so the registrars' static initialisers in other files can append to it
// before main, whatever the order in which those files are initialised.
std::vector<RurtoolCommand>& Commands() {
  static std::vector<RurtoolCommand> commands;
  return commands;
}

// Linear search by name; with duplicate names the first one registered is found.
const RurtoolCommand* Find(const std::string& name) {
  for (const auto& c : Commands())
    if (name == c.name) return &c;
  return nullptr;
}

void PrintOverview(FILE* out) {
  std::fprintf(out,
               "usage: rurtool COMMAND ARGS... [--json]\n"
               "       rurtool COMMAND --help\n"
               "       rurtool --help | --version\n"
               "\n"
               "Looks into the recordings of a Zaderire site through the same code as the\n"
               "Roreruv client. Paths are the directories as they lie on this machine.\n"
               "\n"
               "commands:\n");
  int width = 0;
  // The longest command name sets the column width, so the usages line up.
  for (const auto& c : Commands()) width = std::max(width, static_cast<int>(std::strlen(c.name)));
  // Commands are listed in the order their registrars ran.
  for (const auto& c : Commands()) std::fprintf(out, "  %-*s  %s\n", width, c.name, c.usage);
  std::fprintf(out,
               "\n"
               "  --json      print the result as JSON\n"
               "  --help      print the help of rurtool or of one command and exit\n"
               "  --version   print the version and exit\n"
               "\n"
               "exit status: 0 success, 1 not found or failed, 2 usage error\n");
}

int PrintUsage() {
  PrintOverview(stderr);
  return 2;
}

int PrintCommandHelp(const RurtoolCommand& c) {
  std::printf("usage: rurtool %s %s [--json]\n", c.name, c.usage);
  if (c.help) std::printf("\n%s\n", c.help);
  std::printf(
      "\n"
      "  --json   print the result as JSON\n"
      "  --help   print this help and exit\n"
      "\n"
      "exit status: 0 success, 1 not found or failed, 2 usage error\n");
  return 0;
}

bool IsHelp(const char* arg) { return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0; }
}  // namespace

RurtoolRegistrar::RurtoolRegistrar(const RurtoolCommand& command) { Commands().push_back(command); }

// An unknown name falls back to the full overview. Either way the return value is 2, the usage
// exit status.
int RurtoolUsage(const char* name) {
  for (const auto& c : Commands())
    if (std::strcmp(c.name, name) == 0) {
      std::fprintf(stderr, "usage: rurtool %s %s [--json]\n(rurtool %s --help tells more)\n", c.name, c.usage,
                   c.name);
      return 2;
    }
  return PrintUsage();
}

int main(int argc, char** argv) {
  if (argc < 2) return PrintUsage();
  const std::string name = argv[1];
  // Help is checked before --version and before the command lookup, so "rurtool help" and "rurtool
  // --help" never reach a command.
  if (IsHelp(argv[1]) || name == "help") {
    // "rurtool help COMMAND" is the same as "rurtool COMMAND --help".
    if (argc > 2) {
      if (const RurtoolCommand* c = Find(argv[2])) return PrintCommandHelp(*c);
      std::fprintf(stderr, "rurtool: unknown command '%s'\n", argv[2]);
      return PrintUsage();
    }
    PrintOverview(stdout);
    return 0;
  }
  if (name == "--version") {
    std::printf("rurtool %s\n", RORERUV_VERSION);
    return 0;
  }
  const RurtoolCommand* command = Find(name);
  if (!command) {
    std::fprintf(stderr, "rurtool: unknown command '%s'\n", name.c_str());
    return PrintUsage();
  }
  std::vector<std::string> args;
  bool json = false;
  // A --help anywhere after the command wins and exits 0 before the command runs. --json is
  // removed wherever it stands; every other word is passed on in order.
  for (int i = 2; i < argc; ++i) {
    if (IsHelp(argv[i])) return PrintCommandHelp(*command);
    if (std::strcmp(argv[i], "--json") == 0)
      json = true;
    else
      args.emplace_back(argv[i]);
  }
  // The command's return value becomes the process exit status.
  return command->run(args, json);
}
