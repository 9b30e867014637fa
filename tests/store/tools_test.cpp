// The command-line tools end to end: zaderire-sim record writes a file from
// JPEG frames, rurtool finds its frames through the client's store code.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <nlohmann/json.hpp>

#include "jpeg_encoder.h"
#include "platform/shared_file.h"
#include "rur_writer.h"
#include "session/sha1.h"
#include "store/span_export.h"
#include "temp_dir.h"

namespace {

// Exit status of a tool run and its standard output; standard error is discarded.
struct ToolRun {
  int exitCode;
  std::string out;
};

// Single quotes make the shell pass a path such as "[Gate] Main" as one argument.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Runs the tool through the shell and reads standard output to its end. exitCode stays -1 when
// popen fails or the tool did not exit normally, so a crash never passes as 0, 1 or 2.
ToolRun Tool(const std::string& tool, const std::string& args) {
  const std::string command = Quote(tool) + " " + args + " 2>/dev/null";
  ToolRun run{-1, ""};
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

ToolRun Rurtool(const std::string& args) { return Tool(RURTOOL_PATH, args); }
ToolRun Sim(const std::string& args) { return Tool(SIM_PATH, args); }

// Each snprintf writes two hex digits and a terminator that the next call overwrites, leaving 40
// characters ended at hex[40].
std::string Sha1Hex(const std::string& bytes) {
  uint8_t d[20];
  Sha1Digest(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), d);
  char hex[41];
  for (int i = 0; i < 20; ++i) std::snprintf(hex + 2 * i, 3, "%02x", d[i]);
  return hex;
}

class ToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Three grey 16x8 pictures at levels 40, 120 and 200 are saved as f0.jpg to f2.jpg and kept in
    // jpegs for byte comparison. The simulator then records them into one file.
    camera = dir / "site/[Gate] Main";
    for (int i = 0; i < 3; ++i) {
      std::vector<uint8_t> grey(16 * 8, static_cast<uint8_t>(40 + 80 * i));
      const auto jpeg = EncodeJpeg(grey.data(), 16, 8, 1, 90);
      jpegs.emplace_back(jpeg.begin(), jpeg.end());
      WriteFileBytes(dir / ("f" + std::to_string(i) + ".jpg"), jpegs.back());
    }
    // Frames at 08:30:00.000, .500 and 08:30:01.000.
    const ToolRun rec = Sim("record " + Quote(camera + "/20261201/A083000.rur") + " --fps 2 " +
                        Quote(dir / "f0.jpg") + " " + Quote(dir / "f1.jpg") + " " + Quote(dir / "f2.jpg"));
    ASSERT_EQ(rec.exitCode, 0) << rec.out;
  }
  TempDir dir;
  std::string camera;
  std::vector<std::string> jpegs;
};

TEST_F(ToolsTest, FrameReportsAndWritesTheChosenJpeg) {
  const std::string out = dir / "out.jpg";
  // 08:30:00.600 lies between the frames at .500 and 01.000, so the frame at .500, the second
  // picture, is reported and written to out unchanged.
  const ToolRun run = Rurtool("frame " + Quote(camera) + " 20261201 08:30:00.600 --json -o " + Quote(out));
  ASSERT_EQ(run.exitCode, 0);
  const auto j = nlohmann::json::parse(run.out);
  EXPECT_EQ(j["file"], "A083000.rur");
  EXPECT_EQ(j["milliseconds"], 500);
  EXPECT_EQ(j["size"], jpegs[1].size());
  EXPECT_EQ(j["sha1"], Sha1Hex(jpegs[1]));
  std::string written;
  ASSERT_TRUE(ReadWholeFile(out, written));
  EXPECT_EQ(written, jpegs[1]);

  // A moment before the day's first frame finds nothing and exits with 1.
  EXPECT_EQ(Rurtool("frame " + Quote(camera) + " 20261201 08:29:59.999").exitCode, 1);
}

TEST_F(ToolsTest, StepsMonthsAndDay) {
  EXPECT_EQ(Rurtool("next " + Quote(camera) + " 20261201 08:30:00.500").out, "2026-12-01 08:30:01.000\n");
  EXPECT_EQ(Rurtool("prev " + Quote(camera) + " 20261201 08:30:00.500").out, "2026-12-01 08:30:00.000\n");
  // Stepping past the last frame fails with 1. So does stepping back from a day with no
  // recordings, because prev does not reach into 20261201.
  EXPECT_EQ(Rurtool("next " + Quote(camera) + " 20261201 08:30:01").exitCode, 1);
  EXPECT_EQ(Rurtool("prev " + Quote(camera) + " 20261202 12:00:00").exitCode, 1);

  EXPECT_EQ(Rurtool("months " + Quote(dir / "site/[Gate] Other")).exitCode, 1);
  const auto months = nlohmann::json::parse(Rurtool("months " + Quote(camera) + " --json").out);
  EXPECT_EQ(months, nlohmann::json::parse(R"([{"month": 202612, "days": [1]}])"));
  const auto day = nlohmann::json::parse(Rurtool("day " + Quote(camera) + " 20261201 --json").out);
  // The frames lie in the seconds 08:30:00 and 08:30:01, which gives two recorded seconds forming
  // one span.
  EXPECT_EQ(day["recordedSeconds"], 2);
  EXPECT_EQ(day["spans"], nlohmann::json::parse(R"([{"from": "08:30:00", "to": "08:30:01"}])"));
  const auto info = nlohmann::json::parse(Rurtool("info " + Quote(camera + "/20261201/A083000.rur") + " --json").out);
  EXPECT_EQ(info["frames"], 3);
  EXPECT_EQ(info["firstFrame"], "08:30:00.000");
  EXPECT_EQ(info["lastFrame"], "08:30:01.000");
}

TEST_F(ToolsTest, ExportWritesTheSameFileAsTheClientsExport) {
  const std::string out = dir / "span.mkv";
  // The span from .400 to 01.000 holds only the frame at .500, because the end is exclusive.
  const ToolRun run =
      Rurtool("export " + Quote(camera) + " 20261201 08:30:00.400 08:30:01 -o " + Quote(out) + " --json");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const auto j = nlohmann::json::parse(run.out);
  EXPECT_EQ(j["status"], "done");
  EXPECT_EQ(j["frames"], 1);
  EXPECT_EQ(j["first"], "2026-12-01 08:30:00.500");
  EXPECT_EQ(j["from"], "08:30:00.400");
  EXPECT_EQ(j["to"], "08:30:01.000");

  SpanExportRequest request;
  request.root = dir / "site";
  request.cameraDir = "[Gate] Main";
  request.day = MakeInstant(2026, 12, 1);
  // 8 h 30 min is 30 600 000 ms, so fromMs is 30 600 400 and toMs is 30 601 000, the same span the
  // tool was given.
  request.fromMs = (8 * 3600 + 30 * 60) * 1000 + 400;
  request.toMs = (8 * 3600 + 30 * 60 + 1) * 1000;
  request.outPath = dir / "in-process.mkv";
  ASSERT_EQ(ExportSpanToMkv(request, nullptr, {}).status, SpanExportStatus::kDone);
  std::string fromTool, fromClient;
  ASSERT_TRUE(ReadWholeFile(out, fromTool));
  ASSERT_TRUE(ReadWholeFile(request.outPath, fromClient));
  // Byte equality shows that the tool and the client produce the same file for the same request.
  EXPECT_TRUE(fromTool == fromClient);

  // The whole day up to its end; nothing in the span; bad spans.
  const auto day = nlohmann::json::parse(
      Rurtool("export " + Quote(camera) + " 20261201 00:00:00 24:00:00 -o " + Quote(out) + " --json").out);
  // With 24:00:00 as the exclusive end, the whole day and all three frames are exported.
  EXPECT_EQ(day["frames"], 3);
  EXPECT_EQ(day["last"], "2026-12-01 08:30:01.000");
  const std::string none = dir / "none.mkv";
  // An hour with no frames exits with 1 and creates no output file.
  EXPECT_EQ(Rurtool("export " + Quote(camera) + " 20261201 09:00:00 10:00:00 -o " + Quote(none)).exitCode, 1);
  EXPECT_FALSE(std::filesystem::exists(none));
  // These are usage errors with exit 2: an end before the start, an empty span, an end past
  // 24:00:00 and no end at all.
  for (const char* span : {"08:31:00 08:30:00", "08:30:00 08:30:00", "08:30:00 24:00:01", "08:30:00"}) {
    SCOPED_TRACE(span);
    EXPECT_EQ(Rurtool("export " + Quote(camera) + " 20261201 " + std::string(span) + " -o " + Quote(none)).exitCode, 2);
  }
  // A missing -o is a usage error too, and none of these attempts left the output file behind.
  EXPECT_EQ(Rurtool("export " + Quote(camera) + " 20261201 08:30:00 08:31:00").exitCode, 2);
  EXPECT_FALSE(std::filesystem::exists(none));
}

// A camera directory named in a legacy code page, a file name with byte 0xFF
// and one with ESC: JSON output replaces the bytes that are not UTF-8 instead
// of aborting, and terminal output carries no control character.
TEST_F(ToolsTest, NamesThatAreNotUtf8OrHoldControlCharactersArePrintedSafely) {
  // The same recording is copied into a camera directory whose name is not UTF-8, under names
  // whose first byte is 0xFF or ESC.
  const std::string odd = dir / "site/[\xB0\xA1] \xB3\xAA";
  std::filesystem::create_directories(odd + "/20261201");
  for (const char* name : {"\xFF" "083000.rur", "\x1B" "083000.rur"})
    std::filesystem::copy_file(camera + "/20261201/A083000.rur", odd + "/20261201/" + name);
  const std::string file = Quote(odd + "/20261201/\xFF" "083000.rur");
  for (const std::string& args :
       {"day " + Quote(odd) + " 20261201", "frame " + Quote(odd) + " 20261201 08:30:00.600", "info " + file,
        "months " + Quote(odd), "play " + Quote(odd) + " --day 20261201 --ticks 2 --simulated-clock",
        "export " + Quote(odd) + " 20261201 08:30:00 08:30:02 -o " + Quote(odd + "/\xFF.mkv")}) {
    SCOPED_TRACE(args);
    const ToolRun run = Rurtool(args + " --json");
    EXPECT_EQ(run.exitCode, 0);
    // With exceptions off, parse returns a discarded value on invalid JSON. Bad output then fails
    // this check instead of aborting the test.
    EXPECT_FALSE(nlohmann::json::parse(run.out, nullptr, false).is_discarded()) << run.out;
  }
  const ToolRun day = Rurtool("day " + Quote(odd) + " 20261201");
  EXPECT_EQ(day.exitCode, 0);
  EXPECT_EQ(day.out.find('\x1B'), std::string::npos) << day.out;
  // An unprintable first byte of a file name shows as a question mark.
  EXPECT_NE(day.out.find("?083000.rur"), std::string::npos) << day.out;
  // Output about a missing directory whose name carries an escape sequence still contains no ESC.
  EXPECT_EQ(Rurtool("months " + Quote(odd + "\x1B[2J")).out.find('\x1B'), std::string::npos);
}

TEST_F(ToolsTest, HelpPrintsTheUsage) {
  for (const char* args : {"--help", "-h"}) {
    SCOPED_TRACE(args);
    const ToolRun run = Rurtool(args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("usage: rurtool"), std::string::npos) << run.out;
    // The usage text lists frame on its own line, indented two spaces, followed by its arguments.
    EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(\n  frame +CAMERA_DIR YYYYMMDD )"))) << run.out;
  }
}

TEST_F(ToolsTest, BadArgumentsAndInputsFail) {
  // Malformed dates or times, missing arguments and surplus arguments are usage errors with exit
  // 2.
  for (const std::string& args : {"frame " + Quote(camera) + " 2026-12-01 08:00:00", "frame " + Quote(camera),
                                 "next " + Quote(camera) + " 20261201 8:00", std::string("months"), std::string("day a b c")}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(Rurtool(args).exitCode, 2);
  }
  // A file that is not a recording is an input error and exits with 1.
  EXPECT_EQ(Rurtool("info " + Quote(dir / "f0.jpg")).exitCode, 1);
  // Not a JPEG; frames past the end of the hour.
  EXPECT_EQ(Sim("record " + Quote(dir / "A000000.rur") + " " + Quote(camera + "/20261201/A083000.rur")).exitCode, 1);
  // At 1 fps from 08:59:59, the second frame would fall at 09:00:00, past the file's hour. Record
  // fails and must leave no file.
  EXPECT_EQ(Sim("record " + Quote(dir / "A085959.rur") + " --fps 1 " + Quote(dir / "f0.jpg") + " " +
                Quote(dir / "f1.jpg"))
                .exitCode,
            1);
  EXPECT_FALSE(std::filesystem::exists(dir / "A085959.rur"));
}

}  // namespace

namespace {

TEST_F(ToolsTest, MotionPrintsTheSpansFoundInsideTheRegion) {
  // 08:40:00-08:40:09 at 2 fps; a white block stands in the left half for
  // the second 08:40:04: compared with the picture a second earlier, the
  // frames of 08:40:04 and 08:40:05 changed.
  RurWriter w;
  // Twenty frames 500 ms apart, 64x48 at grey 60; the two frames of second 4 carry a 24 by 32
  // block at level 230 inside the left half.
  for (int ms = 0; ms < 10000; ms += 500) {
    std::vector<uint8_t> grey(64 * 48, 60);
    if (ms >= 4000 && ms < 5000)
      for (int y = 8; y < 40; ++y)
        for (int x = 4; x < 28; ++x) grey[y * 64 + x] = 230;
    w.AddFrame(40, ms / 1000, ms % 1000, EncodeJpeg(grey.data(), 64, 48, 1, 90));
  }
  const std::string cam = dir / "site/[Gate] Yard";
  ASSERT_TRUE(w.WriteTo(cam + "/20261201/A084000.rur"));

  const ToolRun left = Rurtool("motion " + Quote(cam) + " 20261201 --region 0,0,0.5,1 --json");
  ASSERT_EQ(left.exitCode, 0);
  const auto j = nlohmann::json::parse(left.out);
  // The block's 24 x 32 = 768 pixels are half of the left half's 32 x 48 = 1536, which puts the
  // peak near 50.
  ASSERT_EQ(j["spans"].size(), 1u) << left.out;
  EXPECT_EQ(j["spans"][0]["start"], "08:40:04");
  EXPECT_EQ(j["spans"][0]["end"], "08:40:05");
  EXPECT_NEAR(j["spans"][0]["peak"].get<double>(), 50.0, 2.0);  // the block covers half the region
  // Each frame but the first is compared, so 20 frames give 19 comparisons.
  EXPECT_EQ(j["framesCompared"], 19);

  // The right half never changes and yields no span.
  EXPECT_EQ(nlohmann::json::parse(Rurtool("motion " + Quote(cam) + " 20261201 --region 0.5,0,0.5,1 --json").out)["spans"],
            nlohmann::json::array());
  // --from/--to narrow the search.
  const auto late = nlohmann::json::parse(
      Rurtool("motion " + Quote(cam) + " 20261201 --region 0,0,0.5,1 --from 08:40:05 --to 08:40:09 --json").out);
  // Starting at 08:40:05 leaves only the return to plain grey.
  ASSERT_EQ(late["spans"].size(), 1u);
  EXPECT_EQ(late["spans"][0]["start"], "08:40:05");
  EXPECT_NE(Rurtool("motion " + Quote(cam) + " 20261201 --region 0,0,0.5,1").out.find("motion 08:40:04 - 08:40:05"),
            std::string::npos);

  // These are usage errors with exit 2: no region, too few numbers, zero width, a region past the
  // right edge, sensitivity 11, hour 25 and a dashed date.
  for (const std::string& args : {std::string(" 20261201"), std::string(" 20261201 --region 0,0,0"),
                                  std::string(" 20261201 --region 0,0,0,1"), std::string(" 20261201 --region 1,0,1,1"),
                                  std::string(" 20261201 --region 0,0,1,1 --sensitivity 11"),
                                  std::string(" 20261201 --region 0,0,1,1 --from 25:00:00"),
                                  std::string(" 2026-12-01 --region 0,0,1,1")}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(Rurtool("motion " + Quote(cam) + args).exitCode, 2);
  }
  // A day without recordings is an input error and exits with 1.
  EXPECT_EQ(Rurtool("motion " + Quote(cam) + " 20261202 --region 0,0,1,1").exitCode, 1);
  const ToolRun help = Rurtool("motion --help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--region X,Y,W,H"), std::string::npos);
}

}  // namespace
