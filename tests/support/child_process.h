#pragma once
// Runs a program to its end with its standard output and error captured, for
// black-box tests of the command-line tools and the client's start-up.
#include <map>
#include <optional>
#include <string>
#include <vector>

struct ProgramResult {
  int exitCode = -1;  // -1 when it did not end by itself in time or was killed
  std::string out;
  std::string err;
};

// argv[0] is the program's path. `env` changes the inherited environment: a
// value sets the variable, std::nullopt removes it. A program still running
// after `timeoutMs` is killed.
ProgramResult RunProgram(const std::vector<std::string>& argv,
                         const std::map<std::string, std::optional<std::string>>& env = {},
                         int timeoutMs = 20000);
