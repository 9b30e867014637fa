// rurtool play run as a process on a written day, with the simulated clock.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "playback_fixture.h"
#include "rur_writer.h"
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
            "tick 0  08:00:00.000  0:08:00:00.000  1:empty\n"
            "tick 1  08:00:00.400  0:08:00:00.000  1:empty\n"
            "tick 2  08:00:00.800  0:08:00:00.500  1:empty\n"
            "tick 3  08:00:01.200  0:08:00:01.000  1:08:00:01.000\n"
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

// The page and picture size decide what is decoded, as in the client; a
// frame that cannot be decoded is reported as damaged, never shown as the
// picture of its instant.
TEST(RurtoolPlayTest, DecodesThePageOnlyAndReportsDamagedFrames) {
  TempDir dir;
  const Instant day = MakeInstant(2012, 12, 5);
  WriteCameraDay(dir.Path(), "[S] A", day, FramesEvery(1000, {8, 0, 0, 0}, {8, 0, 2, 0}));
  // Camera B: the frame of 08:00:01 starts like a JPEG but its header is junk.
  RurWriter writer;
  writer.AddFrame(0, 0, 0, SolidJpeg(16, 16, 9, 9, 9));
  writer.AddFrame(0, 1, 0, {0xFF, 0xD8, 0xFF, 0x00, 0x12, 0x34, 0x56, 0x78, 0x9A});
  writer.AddFrame(0, 2, 0, SolidJpeg(16, 16, 9, 9, 9));
  ASSERT_TRUE(writer.WriteTo(dir / "[S] B/20121205/" + RurFileName('A', 8, 0, 0)));
  const std::string cams = "'" + (dir / "[S] A") + "' '" + (dir / "[S] B") + "'";
  int status = 0;

  // 2x2: both on the page; B's damaged frame is "(bad)" whenever it is shown.
  std::istringstream lines(RunRurtool("play " + cams + " --day 20121205 --speed 4 --simulated-clock", status));
  EXPECT_EQ(status, 0);
  int bad = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("1:08:00:01.000") != std::string::npos) {
      EXPECT_NE(line.find("1:08:00:01.000(bad)"), std::string::npos) << line;
      ++bad;
    }
    EXPECT_EQ(line.find("0:08:00:01.000(bad)"), std::string::npos) << line;
  }
  EXPECT_GT(bad, 0);

  // Single, page at slot 1: slot 0 follows by lookups only.
  const auto json = nlohmann::json::parse(RunRurtool(
      "play " + cams + " --day 20121205 --ticks 3 --simulated-clock --split 0 --first 1 --view 640x480 "
      "--timing --json", status));
  EXPECT_EQ(json["split"], 0);
  EXPECT_EQ(json["first"], 1);
  EXPECT_EQ(json["view"], "640x480");
  ASSERT_EQ(json["ticks"].size(), 3u);
  for (const auto& tick : json["ticks"]) {
    EXPECT_EQ(tick["slots"][0]["onPage"], false);
    EXPECT_EQ(tick["slots"][0]["decoded"], false);
    EXPECT_EQ(tick["slots"][0]["frame"], "08:00:00.000");
    EXPECT_EQ(tick["slots"][1]["onPage"], true);
    EXPECT_EQ(tick["slots"][1]["decoded"], true);
    EXPECT_EQ(tick["slots"][1]["damaged"], false);
    EXPECT_TRUE(tick["cpuMs"].is_number());
    EXPECT_TRUE(tick["wallMs"].is_number());
    EXPECT_EQ(tick["decodes"], 0);  // the frame shown since the day was selected
  }

  // Every split mode plays its page: 4x4 from slot 0 holds both cameras; a
  // 6-pane page from slot 1 leaves slot 0 off it; the 13-pane page asked for
  // at slot 60 ends at slot 63, so it starts at 51, whose first slot (now the
  // selected one, which drives playback) has no camera: nothing to play.
  const struct {
    int split, first, wantFirst;
    bool onPage;
  } pages[] = {{3, 0, 0, true}, {8, 1, 1, false}, {7, 5, 0, true}, {11, 60, 51, false}};
  for (const auto& p : pages) {
    SCOPED_TRACE(testing::Message() << "split " << p.split);
    auto page = nlohmann::json::parse(RunRurtool(
        "play " + cams + " --day 20121205 --ticks 1 --simulated-clock --split " + std::to_string(p.split) +
            " --first " + std::to_string(p.first) + " --json",
        status));
    EXPECT_EQ(page["split"], p.split);
    EXPECT_EQ(page["first"], p.wantFirst);
    if (p.split == 11) {
      EXPECT_TRUE(page["ticks"].empty());
      EXPECT_EQ(page["ended"], true);
      continue;
    }
    ASSERT_EQ(page["ticks"].size(), 1u) << page.dump();
    EXPECT_EQ(page["ticks"][0]["slots"][0]["onPage"], p.onPage);
    EXPECT_EQ(page["ticks"][0]["slots"][1]["onPage"], true);
  }

  const std::string text = RunRurtool(
      "play " + cams + " --day 20121205 --ticks 1 --simulated-clock --split 0 --first 1 --timing", status);
  EXPECT_TRUE(std::regex_search(
      text, std::regex(R"(^tick 0  08:00:00\.000  0:08:00:00\.000\(off\)  1:08:00:00\.000  cpu [0-9.]+ ms  wall [0-9.]+ ms  decodes 0\n$)")))
      << text;
}

TEST(RurtoolPlayTest, FollowWaitsAtTheNewestFrameOfTodayInsteadOfEnding) {
  TempDir dir;
  const Instant now = LocalNow();
  const Instant today = MakeInstant(now.wYear, now.wMonth, now.wDay);
  WriteCameraDay(dir.Path(), "[S] A", today, FramesEvery(500, {8, 0, 0, 0}, {8, 0, 1, 500}));
  const std::string cam = "'" + (dir / "[S] A") + "'";
  int status = 0;
  const std::string text = RunRurtool("play " + cam + " --follow --speed 8 --ticks 12 --simulated-clock", status);
  EXPECT_EQ(status, 0);
  // Where playing to the end stops, following holds and goes on at 1X.
  EXPECT_EQ(text,
            "tick 0  08:00:00.000  -  0:08:00:00.000\n"
            "tick 1  08:00:00.400  -  0:08:00:00.000\n"
            "tick 2  08:00:00.800  -  0:08:00:00.500\n"
            "tick 3  08:00:01.200  -  0:08:00:01.000\n"
            "tick 4  08:00:01.600  -  0:08:00:01.500\n"
            "tick 5  08:00:02.000  -  0:08:00:01.500\n"
            "tick 6  08:00:02.400  -  0:08:00:01.500\n"
            "tick 7  08:00:02.800  -  0:08:00:01.500\n"
            "tick 8  08:00:02.800  live  0:08:00:01.500\n"
            "tick 9  08:00:02.850  live  0:08:00:01.500\n"
            "tick 10  08:00:02.900  live  0:08:00:01.500\n"
            "tick 11  08:00:02.950  live  0:08:00:01.500\n");

  const auto json = nlohmann::json::parse(
      RunRurtool("play " + cam + " --follow --speed 64 --ticks 3 --simulated-clock --json", status));
  EXPECT_EQ(json["ended"], false);
  ASSERT_EQ(json["ticks"].size(), 3u);
  EXPECT_EQ(json["ticks"][2]["live"], true);
  EXPECT_EQ(json["ticks"][2]["slots"][0]["frame"], "08:00:01.500");
  // JSON comes at the end: following without a bound is refused, not run
  // until interrupted with every tick kept.
  RunRurtool("play " + cam + " --follow --simulated-clock --json", status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
}

TEST(RurtoolPlayTest, RejectsBadArguments) {
  TempDir dir;
  int status = 0;
  for (const char* args : {"play --day 20121205", "play /x --day 2012", "play /x --day 20121205 --speed 3",
                           "play /x --day 20121205 --view 640", "play /x --day 20121205 --view 0x480",
                           "play /x --day 20121205 --first 64", "play /x --day 20121205 --split -1",
                           "play /x --day 20121205 --split 12"}) {
    RunRurtool(args, status);
    EXPECT_NE(status, 0) << args;
  }
}

}  // namespace
