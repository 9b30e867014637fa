// The client's start-up as a user sees it from a shell: help and version
// without a display, one line and exit code 1 when there is no display, exit
// code 2 on a usage error, exit code 1 when --workdir cannot be used.
#include <gtest/gtest.h>

#include "child_process.h"
#include "temp_dir.h"

namespace {

using Env = std::map<std::string, std::optional<std::string>>;

// Only the display variables map to nullopt, so the child starts with none of them naming a
// display. HOME and XDG_DATA_HOME point into the temporary directory.
Env NoDisplay(const TempDir& home) {
  return {{"DISPLAY", std::nullopt},        {"WAYLAND_DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", std::nullopt},
          {"XDG_DATA_HOME", home / "data"}, {"HOME", home.Path()}};
}

// The offscreen platform lets the program start without a display, so any failure comes from the
// arguments.
Env Offscreen(const TempDir& home) {
  Env env = NoDisplay(home);
  env["QT_QPA_PLATFORM"] = "offscreen";
  return env;
}

TEST(StartUp, HelpAndVersionNeedNoDisplay) {
  TempDir home;
  const ProgramResult help = RunProgram({RORERUV_PATH, "--help"}, NoDisplay(home));
  EXPECT_EQ(help.exitCode, 0) << help.err;
  // rfind from position 0 returning 0 checks that the help text starts with the usage line.
  EXPECT_EQ(help.out.rfind("Usage: roreruv [options]\n", 0), 0u) << help.out;
  for (const char* option : {"--workdir <dir>", "--drive <X=DIR>", "--version", "RORERUV_DRIVE_X", "XDG_DATA_HOME"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;

  const ProgramResult shortHelp = RunProgram({RORERUV_PATH, "-?"}, NoDisplay(home));
  EXPECT_EQ(shortHelp.exitCode, 0);
  EXPECT_EQ(shortHelp.out, help.out);

  // Both spellings must print the same single line.
  for (const char* flag : {"--version", "-v"}) {
    const ProgramResult version = RunProgram({RORERUV_PATH, flag}, NoDisplay(home));
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "Roreruv " RORERUV_VERSION "\n");
  }
  // Qt's own options are taken before ours.
  const ProgramResult qtOption = RunProgram({RORERUV_PATH, "-platform", "offscreen", "--help"}, NoDisplay(home));
  EXPECT_EQ(qtOption.exitCode, 0) << qtOption.err;
  EXPECT_EQ(qtOption.out, help.out);
}

TEST(StartUp, NoDisplayIsOneLineAndExitCodeOne) {
  TempDir home;
  // There are two environments: no display at all, and a DISPLAY that names no server. Both must
  // give the same single line.
  for (const Env& env : {NoDisplay(home), [&] {
                           Env e = NoDisplay(home);
                           e["DISPLAY"] = ":97531";  // no X server there
                           return e;
                         }()}) {
    const ProgramResult run = RunProgram({RORERUV_PATH}, env);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "roreruv: no display: run it in a desktop session, or under xvfb-run for a headless try\n");
    EXPECT_EQ(run.out, "");
  }
}

TEST(StartUp, UsageErrorsExitWithCodeTwo) {
  TempDir home;
  // Each case, from an unknown option to a repeated --workdir, must exit with code 2 and point to
  // --help.
  const std::vector<std::vector<std::string>> cases = {
      {"--no-such-option"}, {"stray-argument"}, {"--drive", "1=/x"}, {"--drive", "C="},
      {"--drive", "C"},     {"--workdir"},      {"--workdir", ""},   {"--workdir", "a", "--workdir", "b"}};
  for (const auto& args : cases) {
    std::vector<std::string> argv = {RORERUV_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    const ProgramResult run = RunProgram(argv, Offscreen(home));
    EXPECT_EQ(run.exitCode, 2) << args.front() << ": " << run.err;
    EXPECT_NE(run.err.find("Try 'roreruv --help'."), std::string::npos) << run.err;
  }
}

TEST(StartUp, UnusableWorkDirIsReportedWithExitCodeOne) {
  TempDir home;
  // A regular file at the work directory's path makes creating the directory fail.
  WriteFileBytes(home / "a-file", "x");
  const ProgramResult run = RunProgram({RORERUV_PATH, "--workdir", home / "a-file"}, Offscreen(home));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("roreruv: cannot make the directory " + home / "a-file"), std::string::npos) << run.err;
}

}  // namespace
