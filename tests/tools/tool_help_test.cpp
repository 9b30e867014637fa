// rurtool and zaderire-sim explain themselves: --help and COMMAND --help answer
// on stdout with exit code 0 for every registered command, usage errors go to
// stderr with exit code 2.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>

#include "child_process.h"

namespace {

// name is the word the usage and version lines must start with; path is the executable handed to
// RunProgram.
struct Tool {
  const char* name;
  const char* path;
};

const Tool kTools[] = {{"rurtool", RURTOOL_PATH}, {"zaderire-sim", ZADERIRE_SIM_PATH}};

// gtest calls PrintTo to show a parameter, so failure messages name the tool instead of dumping
// the struct's bytes.
void PrintTo(const Tool& tool, std::ostream* os) { *os << tool.name; }

// The command names listed under "commands:" in the overview.
std::vector<std::string> CommandsOf(const std::string& overview, const std::string& tool) {
  std::vector<std::string> names;
  // The 10 is the length of "commands:\n", so reading starts on the first listed command.
  std::istringstream in(overview.substr(overview.find("commands:\n") + 10));
  std::string line;
  // The list ends at the first blank line or at the end of the output.
  while (std::getline(in, line) && !line.empty()) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    // A line may repeat the tool name before the command; then the second word is the command.
    if (first == tool) words >> first;  // "  zaderire-sim demo DIR"
    names.push_back(first);
  }
  return names;
}

class ToolHelp : public testing::TestWithParam<Tool> {};

TEST_P(ToolHelp, EveryCommandAnswersHelpOnStdoutWithExitCodeZero) {
  const Tool tool = GetParam();
  const ProgramResult overview = RunProgram({tool.path, "--help"});
  ASSERT_EQ(overview.exitCode, 0) << overview.err;
  // rfind at position 0 can only match at the start, so this is a starts-with test.
  EXPECT_EQ(overview.out.rfind(std::string("usage: ") + tool.name, 0), 0u) << overview.out;
  EXPECT_TRUE(overview.err.empty()) << overview.err;
  const std::vector<std::string> commands = CommandsOf(overview.out, tool.name);
  // Requiring at least three commands catches a parse that stops early, which would otherwise
  // leave nothing to check.
  ASSERT_GE(commands.size(), 3u) << overview.out;
  for (const std::string& command : commands) {
    // The trailing space keeps one command's usage from matching another command whose name merely
    // begins the same way.
    const std::string usage = std::string("usage: ") + tool.name + " " + command + " ";
    // Three ways of asking for help per command; the last checks that --help wins over an ordinary
    // argument before it.
    for (const std::vector<std::string>& argv :
         {std::vector<std::string>{tool.path, command, "--help"}, {tool.path, "help", command},
          {tool.path, command, "some-argument", "--help"}}) {
      const ProgramResult help = RunProgram(argv);
      EXPECT_EQ(help.exitCode, 0) << command << ": " << help.err;
      EXPECT_EQ(help.out.rfind(usage, 0), 0u) << command << ": " << help.out;
    }
  }
}

TEST_P(ToolHelp, VersionAndUsageErrors) {
  const Tool tool = GetParam();
  const ProgramResult version = RunProgram({tool.path, "--version"});
  EXPECT_EQ(version.exitCode, 0);
  // Adjacent literals join, so the expected line is the tool name, a space, the version and a
  // newline.
  EXPECT_EQ(version.out, std::string(tool.name) + " " RORERUV_VERSION "\n");

  // No command, an unknown command, and help for an unknown command must all be usage errors.
  for (const std::vector<std::string>& argv : {std::vector<std::string>{tool.path},
                                               {tool.path, "no-such-command"},
                                               {tool.path, "help", "no-such-command"}}) {
    const ProgramResult bad = RunProgram(argv);
    EXPECT_EQ(bad.exitCode, 2) << argv.back();
    EXPECT_TRUE(bad.out.empty()) << bad.out;
    EXPECT_NE(bad.err.find("usage: "), std::string::npos) << bad.err;
  }
  // A command short of its arguments names its own usage.
  const ProgramResult shortOfArgs = RunProgram({tool.path, tool.name == std::string("rurtool") ? "info" : "demo"});
  EXPECT_EQ(shortOfArgs.exitCode, 2);
  EXPECT_NE(shortOfArgs.err.find("--help tells more"), std::string::npos) << shortOfArgs.err;
}

// Test names may hold only letters, digits and underscores, so the hyphen in zaderire-sim becomes
// an underscore.
INSTANTIATE_TEST_SUITE_P(Tools, ToolHelp, testing::ValuesIn(kTools),
                         [](const testing::TestParamInfo<Tool>& info) {
                           return info.param.name == std::string("rurtool") ? std::string("rurtool")
                                                                            : std::string("zaderire_sim");
                         });

}  // namespace
