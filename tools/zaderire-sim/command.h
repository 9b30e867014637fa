#pragma once
// zaderire-sim subcommands register themselves here: one file per subcommand.
#include <string>
#include <vector>

struct SimCommand {
  const char* name;
  const char* usage;
  // args: the arguments after the subcommand name. Returns the exit code.
  int (*run)(const std::vector<std::string>& args);
  // What the command does, shown by "zaderire-sim NAME --help"; optional.
  const char* help = nullptr;
};

struct SimRegistrar {
  explicit SimRegistrar(const SimCommand& command);
};

int SimUsage(const char* name);
