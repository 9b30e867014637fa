// rurtool: looks into a recording site from the command line, through the same
// code as the client. Every subcommand accepts --json.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command.h"

namespace {
std::vector<RurtoolCommand>& Commands() {
  static std::vector<RurtoolCommand> commands;
  return commands;
}

void PrintUsageTo(FILE* out) {
  std::fprintf(out, "usage: rurtool COMMAND ARGS... [--json]\ncommands:\n");
  for (const auto& c : Commands()) std::fprintf(out, "  rurtool %s %s [--json]\n", c.name, c.usage);
}

int PrintUsage() {
  PrintUsageTo(stderr);
  return 2;
}

bool IsHelp(const char* arg) { return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0; }
}  // namespace

RurtoolRegistrar::RurtoolRegistrar(const RurtoolCommand& command) { Commands().push_back(command); }

int RurtoolUsage(const char* name) {
  for (const auto& c : Commands())
    if (std::strcmp(c.name, name) == 0) {
      std::fprintf(stderr, "usage: rurtool %s %s [--json]\n", c.name, c.usage);
      return 2;
    }
  return PrintUsage();
}

int main(int argc, char** argv) {
  if (argc < 2) return PrintUsage();
  if (IsHelp(argv[1])) {
    PrintUsageTo(stdout);
    return 0;
  }
  const std::string name = argv[1];
  std::vector<std::string> args;
  bool json = false;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--json") == 0)
      json = true;
    else
      args.emplace_back(argv[i]);
  }
  for (const auto& c : Commands())
    if (name == c.name) return c.run(args, json);
  std::fprintf(stderr, "rurtool: unknown command '%s'\n", name.c_str());
  return PrintUsage();
}
