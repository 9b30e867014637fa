// zaderire-sim: stand-ins of the recording system (recorder, DB server, demo site).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command.h"

namespace {
// A function-local static, so registrars in other files can add commands during static
// initialisation whatever order those files are initialised in.
std::vector<SimCommand>& Commands() {
  static std::vector<SimCommand> commands;
  return commands;
}

// Linear search by name; with duplicate names the first registered command wins.
const SimCommand* Find(const std::string& name) {
  for (const auto& c : Commands())
    if (name == c.name) return &c;
  return nullptr;
}

void PrintOverview(FILE* out) {
  std::fprintf(out,
               "usage: zaderire-sim COMMAND ARGS...\n"
               "       zaderire-sim COMMAND --help\n"
               "       zaderire-sim --help | --version\n"
               "\n"
               "Stand-ins of the Zaderire recording system, to test and demonstrate Roreruv:\n"
               "a demo site, a DB server and a recorder.\n"
               "\n"
               "commands:\n");
  // Commands are listed in registration order.
  for (const auto& c : Commands()) std::fprintf(out, "  zaderire-sim %s %s\n", c.name, c.usage);
  std::fprintf(out, "\nexit status: 0 success, 1 failed, 2 usage error\n");
}

int PrintUsage() {
  PrintOverview(stderr);
  return 2;
}

int PrintCommandHelp(const SimCommand& c) {
  std::printf("usage: zaderire-sim %s %s\n", c.name, c.usage);
  if (c.help) std::printf("\n%s\n", c.help);
  std::printf("\nexit status: 0 success, 1 failed, 2 usage error\n");
  return 0;
}

bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }
}  // namespace

SimRegistrar::SimRegistrar(const SimCommand& command) { Commands().push_back(command); }

// Known names get their one-line usage and a pointer to --help, anything else the full overview;
// both return exit status 2.
int SimUsage(const char* name) {
  if (const SimCommand* c = Find(name)) {
    std::fprintf(stderr, "usage: zaderire-sim %s %s\n(zaderire-sim %s --help tells more)\n", c->name, c->usage,
                 c->name);
    return 2;
  }
  return PrintUsage();
}

int main(int argc, char** argv) {
  if (argc < 2) return PrintUsage();
  const std::string name = argv[1];
  // 'help CMD', '--help CMD' and '-h CMD' print that command's help on stdout with status 0, while
  // a bare help prints the overview.
  if (IsHelp(name) || name == "help") {
    if (argc > 2) {
      if (const SimCommand* c = Find(argv[2])) return PrintCommandHelp(*c);
      std::fprintf(stderr, "zaderire-sim: unknown command '%s'\n", argv[2]);
      return PrintUsage();
    }
    PrintOverview(stdout);
    return 0;
  }
  if (name == "--version") {
    std::printf("zaderire-sim %s\n", RORERUV_VERSION);
    return 0;
  }
  const SimCommand* command = Find(name);
  if (!command) {
    std::fprintf(stderr, "zaderire-sim: unknown command '%s'\n", name.c_str());
    return PrintUsage();
  }
  std::vector<std::string> args(argv + 2, argv + argc);
  // A --help or -h anywhere among the arguments prints the command's help instead of running it,
  // even where it could be an option's value.
  for (const auto& a : args)
    if (IsHelp(a)) return PrintCommandHelp(*command);
  return command->run(args);
}
