// zaderire-sim: stand-ins of the recording system (recorder, DB server, demo site).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command.h"

namespace {
std::vector<SimCommand>& Commands() {
  static std::vector<SimCommand> commands;
  return commands;
}

int PrintUsage() {
  std::fprintf(stderr, "usage: zaderire-sim COMMAND ARGS...\ncommands:\n");
  for (const auto& c : Commands()) std::fprintf(stderr, "  zaderire-sim %s %s\n", c.name, c.usage);
  return 2;
}
}  // namespace

SimRegistrar::SimRegistrar(const SimCommand& command) { Commands().push_back(command); }

int SimUsage(const char* name) {
  for (const auto& c : Commands())
    if (std::strcmp(c.name, name) == 0) {
      std::fprintf(stderr, "usage: zaderire-sim %s %s\n", c.name, c.usage);
      return 2;
    }
  return PrintUsage();
}

int main(int argc, char** argv) {
  if (argc < 2) return PrintUsage();
  const std::string name = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  for (const auto& c : Commands())
    if (name == c.name) return c.run(args);
  std::fprintf(stderr, "zaderire-sim: unknown command '%s'\n", name.c_str());
  return PrintUsage();
}
