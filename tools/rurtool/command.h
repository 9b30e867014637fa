#pragma once
// rurtool subcommands register themselves here: one file per subcommand.
#include <string>
#include <vector>

struct RurtoolCommand {
  const char* name;
  const char* usage;  // arguments after the name, e.g. "FILE"
  // args: the arguments after the subcommand name, with --json removed.
  // Returns the process exit code (0 success, 1 not found / failed, 2 usage).
  int (*run)(const std::vector<std::string>& args, bool json);
  // What the command does, shown by "rurtool NAME --help" under the usage
  // line; optional.
  const char* help = nullptr;
};

struct RurtoolRegistrar {
  explicit RurtoolRegistrar(const RurtoolCommand& command);
};

// Prints "usage: rurtool NAME USAGE" to stderr and returns 2.
int RurtoolUsage(const char* name);
