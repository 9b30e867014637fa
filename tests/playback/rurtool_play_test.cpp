// rurtool play run as a process on a written day, with the simulated clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "playback_fixture.h"
#include "temp_dir.h"

namespace {

std::string RunRurtool(const std::string& args, int& status) {
  const std::string command = std::string(RURTOOL_PATH) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  status = pclose(pipe);
  return out;
}

TEST(RurtoolPlayTest, PrintsEveryTickAndTheEnd) {
  TempDir dir;
  const Instant day = MakeInstant(2012, 12, 5);
  WriteCameraDay(dir.Path(), "[S] A", day, FramesEvery(500, {8, 0, 0, 0}, {8, 0, 1, 500}));
  WriteCameraDay(dir.Path(), "[S] B", day, {{8, 0, 1, 0}});
  const std::string cams = "'" + (dir / "[S] A") + "' '" + (dir / "[S] B") + "'";
  int status = 0;
  const std::string text = RunRurtool("play " + cams + " --day 20121205 --speed 8 --simulated-clock", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(text,
            "tick 0  08:00:00.000  0:08:00:00.500  1:empty\n"
            "tick 1  08:00:00.400  0:08:00:00.500  1:empty\n"
            "tick 2  08:00:00.800  0:08:00:00.500  1:empty\n"
            "tick 3  08:00:01.200  0:08:00:01.500  1:08:00:01.000\n"
            "tick 4  08:00:01.600  0:08:00:01.500  1:08:00:01.000\n"
            "tick 5  08:00:02.000  0:08:00:01.500  1:08:00:01.000\n"
            "tick 6  08:00:02.400  0:08:00:01.500  1:08:00:01.000\n"
            "tick 7  08:00:02.800  0:08:00:01.500  1:08:00:01.000\n"
            "end of recordings\n");

  const auto json = nlohmann::json::parse(
      RunRurtool("play " + cams + " --day 20121205 --ticks 2 --simulated-clock --json", status));
  EXPECT_EQ(json["ended"], false);
  ASSERT_EQ(json["ticks"].size(), 2u);
  EXPECT_EQ(json["ticks"][1]["time"], "08:00:00.050");
  EXPECT_EQ(json["ticks"][1]["slots"][0]["file"], "A080000.rur");
  EXPECT_TRUE(json["ticks"][1]["slots"][1]["frame"].is_null());
}

TEST(RurtoolPlayTest, RejectsBadArguments) {
  TempDir dir;
  int status = 0;
  for (const char* args : {"play --day 20121205", "play /x --day 2012", "play /x --day 20121205 --speed 3"}) {
    RunRurtool(args, status);
    EXPECT_NE(status, 0) << args;
  }
}

}  // namespace
