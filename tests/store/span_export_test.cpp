// Export of a span to Matroska, read back with libavformat: exactly the
// recorded frames of the span, byte for byte, at their recorded times; and
// no file under the target name unless the export finished.
#include "store/span_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

#include "jpeg_encoder.h"
#include "rur_writer.h"
#include "store/slot_recordings.h"
#include "store/span_frame_reader.h"
#include "store_fixture.h"
#include "temp_dir.h"

namespace {

// A small JPEG whose bytes differ with `shade` and whose frame is w x h.
Bytes Jpeg(int shade, int w = 16, int h = 8) {
  // A single-channel grey image of w*h bytes, all set to shade, encoded at quality 90.
  std::vector<uint8_t> grey(static_cast<size_t>(w) * h, static_cast<uint8_t>(shade));
  return EncodeJpeg(grey.data(), w, h, 1, 90);
}

// Milliseconds since midnight, for example Ms(8, 1, 0) = (8*60+1)*60*1000 = 28860000.
int Ms(int h, int m, int s, int ms = 0) { return ((h * 60 + m) * 60 + s) * 1000 + ms; }

struct ReadPacket {
  int64_t ptsMs;
  Bytes bytes;
};
// opened stays false unless the file opens and holds exactly one stream; the other fields are then
// left at their defaults.
struct ReadBack {
  bool opened = false;
  std::string codec;
  int width = 0, height = 0;
  std::vector<ReadPacket> packets;
};

// The file as a player sees it: every packet of its one stream, with its
// timestamp in milliseconds.
ReadBack ReadMkv(const std::string& path) {
  ReadBack out;
  AVFormatContext* ctx = nullptr;
  if (avformat_open_input(&ctx, path.c_str(), nullptr, nullptr) < 0) return out;
  if (avformat_find_stream_info(ctx, nullptr) < 0 || ctx->nb_streams != 1) {
    avformat_close_input(&ctx);
    return out;
  }
  out.opened = true;
  const AVStream* stream = ctx->streams[0];
  out.codec = avcodec_get_name(stream->codecpar->codec_id);
  out.width = stream->codecpar->width;
  out.height = stream->codecpar->height;
  AVPacket* packet = av_packet_alloc();
  while (av_read_frame(ctx, packet) >= 0) {
    // Timestamps are rescaled from the stream's time base to 1/1000 s, so they compare directly
    // with the millisecond offsets the test expects.
    out.packets.push_back({av_rescale_q(packet->pts, stream->time_base, AVRational{1, 1000}),
                           Bytes(packet->data, packet->data + packet->size)});
    av_packet_unref(packet);
  }
  av_packet_free(&packet);
  avformat_close_input(&ctx);
  return out;
}

// The names are sorted because directory_iterator gives no fixed order.
std::vector<std::string> DirEntries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class SpanExportTest : public ::testing::Test {
 protected:
  // Camera "[Gate] Main", 2026-12-01:
  //   A080000.rur: 08:00:59.900, 08:01:00.000, 08:01:00.500 (its own image is
  //     part 1 of a three-part block), 08:02:10.250, 08:03:00.000, 09:00
  //     frames are in the next file;
  //   B080130.rur (restarted in the same hour): 08:01:30.000 and a second
  //     copy of 08:02:10.250 (the first file's frame wins);
  //   A090000.rur: 09:00:00.000.
  void SetUp() override {
    RurWriter a;
    a.AddFrame(0, 59, 900, Frame("08:00:59.900", 10));
    a.AddFrame(1, 0, 0, Frame("08:01:00.000", 20));
    // This frame's own image is part 1; the Jpeg(1) and Jpeg(2) parts around it are not recorded
    // in frames.
    a.AddFrameParts(1, 0, 500, {Jpeg(1), Frame("08:01:00.500", 30), Jpeg(2)}, 1);
    a.AddFrame(2, 10, 250, Frame("08:02:10.250", 40));
    a.AddFrame(3, 0, 0, Frame("08:03:00.000", 50));
    ASSERT_TRUE(a.WriteTo(dayDir + "/A080000.rur"));
    RurWriter b;
    b.AddFrame(1, 30, 0, Frame("08:01:30.000", 60));
    // This copy is shade 70, not 40, so a byte comparison can tell which file's 08:02:10.250 frame
    // was exported.
    b.AddFrame(2, 10, 250, Jpeg(70));
    ASSERT_TRUE(b.WriteTo(dayDir + "/B080130.rur"));
    RurWriter c;
    c.AddFrame(0, 0, 0, Frame("09:00:00.000", 80));
    ASSERT_TRUE(c.WriteTo(dayDir + "/A090000.rur"));
  }

  // Frame keeps the JPEG in frames under its time label and returns a reference to it; std::map
  // references stay valid across later inserts.
  const Bytes& Frame(const std::string& at, int shade) {
    frames[at] = Jpeg(shade);
    return frames[at];
  }

  // toMs is exclusive: a span ending exactly on a frame's stamp leaves that frame out.
  SpanExportRequest Request(int from, int to, const std::string& name = "out.mkv") {
    SpanExportRequest r;
    r.root = root.Path();
    r.cameraDir = "[Gate] Main";
    r.day = FixtureDay();
    r.fromMs = from;
    r.toMs = to;
    r.outPath = out / name;
    return r;
  }

  TempDir root, out;
  // Declared after root, so root already exists when this initializer runs.
  std::string dayDir = root / "[Gate] Main/20261201";
  std::map<std::string, Bytes> frames;
};

// Packet times are milliseconds since from. Starting at 08:01:00, the frame at 08:01:30 is at
// 30000 and 08:02:10.250 is at 70250. Starting at 08:00:59.950, the 08:01:00 frame is at 50. The
// end at 08:03:00 leaves out the frame stamped 08:03:00.
TEST_F(SpanExportTest, WritesExactlyTheSpansFramesUnchangedAtTheirRecordedTimes) {
  const struct {
    const char* what;
    int from, to;
    std::vector<std::pair<const char*, int>> expected;  // frame, ms since FROM
  } cases[] = {
      {"half-open minute span across a restarted file",
       Ms(8, 1, 0),
       Ms(8, 3, 0),
       {{"08:01:00.000", 0}, {"08:01:00.500", 500}, {"08:01:30.000", 30000}, {"08:02:10.250", 70250}}},
      {"span starting between frames", Ms(8, 0, 59, 950), Ms(8, 1, 0, 1), {{"08:01:00.000", 50}}},
      {"span ending on a frame's stamp", Ms(8, 1, 0), Ms(8, 1, 0, 500), {{"08:01:00.000", 0}}},
      {"whole day, across hours",
       0,
       kMillisecondsPerDay,
       {{"08:00:59.900", Ms(8, 0, 59, 900)},
        {"08:01:00.000", Ms(8, 1, 0)},
        {"08:01:00.500", Ms(8, 1, 0, 500)},
        {"08:01:30.000", Ms(8, 1, 30)},
        {"08:02:10.250", Ms(8, 2, 10, 250)},
        {"08:03:00.000", Ms(8, 3, 0)},
        {"09:00:00.000", Ms(9, 0, 0)}}},
  };
  for (const auto& c : cases) {
    std::vector<int> progress;
    const SpanExportResult result =
        ExportSpanToMkv(Request(c.from, c.to), nullptr, [&](int p) { progress.push_back(p); });
    ASSERT_EQ(result.status, SpanExportStatus::kDone) << c.what << ": " << result.error;
    EXPECT_EQ(result.framesWritten, static_cast<int64_t>(c.expected.size())) << c.what;
    EXPECT_EQ(result.framesSkipped, 0) << c.what;
    // Dropping the first 11 characters leaves the time text, which matches the frame labels.
    EXPECT_EQ(FormatInstant(result.first).substr(11), c.expected.front().first) << c.what;
    EXPECT_EQ(FormatInstant(result.last).substr(11), c.expected.back().first) << c.what;
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << c.what;
    // Progress must never go down and must end at 1000.
    EXPECT_EQ(progress.back(), 1000) << c.what;

    const ReadBack back = ReadMkv(out / "out.mkv");
    ASSERT_TRUE(back.opened) << c.what;
    EXPECT_EQ(back.codec, "mjpeg");
    EXPECT_EQ(back.width, 16);
    EXPECT_EQ(back.height, 8);
    ASSERT_EQ(back.packets.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(back.packets[i].ptsMs, c.expected[i].second) << c.what << ", frame " << i;
      // The 08:02:10.250 packet must hold the first file's shade-40 image, not B080130's shade-70
      // copy.
      EXPECT_TRUE(back.packets[i].bytes == frames.at(c.expected[i].first))
          << c.what << ": frame " << c.expected[i].first << " differs";
    }
    // Only the target is left in its directory.
    EXPECT_EQ(DirEntries(out.Path()), std::vector<std::string>{"out.mkv"}) << c.what;
  }
}

// Two exports of the same span must produce byte-identical files.
TEST_F(SpanExportTest, SameSpanGivesTheSameBytes) {
  ASSERT_EQ(ExportSpanToMkv(Request(0, kMillisecondsPerDay, "1.mkv"), nullptr, {}).status,
            SpanExportStatus::kDone);
  ASSERT_EQ(ExportSpanToMkv(Request(0, kMillisecondsPerDay, "2.mkv"), nullptr, {}).status,
            SpanExportStatus::kDone);
  std::string one, two;
  ASSERT_TRUE(ReadWholeFile(out / "1.mkv", one, 1 << 24));
  ASSERT_TRUE(ReadWholeFile(out / "2.mkv", two, 1 << 24));
  EXPECT_TRUE(one == two);
}

TEST_F(SpanExportTest, CancelledEmptyOrFailedExportsLeaveNoFile) {
  // Cancelled after the first frame: nothing under the target name, no
  // temporary file either; an older file of that name stays as it was.
  std::atomic<bool> cancel{false};
  // The cancel is set during the second progress call, after exactly one frame has been written.
  // The target name and any temporary file must both be gone afterwards.
  int calls = 0;
  SpanExportResult result = ExportSpanToMkv(Request(0, kMillisecondsPerDay), &cancel, [&](int) {
    if (++calls == 2) cancel = true;
  });
  EXPECT_EQ(result.status, SpanExportStatus::kCancelled);
  EXPECT_EQ(result.framesWritten, 1);
  EXPECT_TRUE(DirEntries(out.Path()).empty());

  WriteFileBytes(out / "old.mkv", "older evidence");
  cancel = false;
  calls = 0;
  // A cancel on the third progress call must leave the existing old.mkv with its original
  // contents.
  result = ExportSpanToMkv(Request(0, kMillisecondsPerDay, "old.mkv"), &cancel, [&](int) {
    if (++calls == 3) cancel = true;
  });
  EXPECT_EQ(result.status, SpanExportStatus::kCancelled);
  std::string old;
  ASSERT_TRUE(ReadWholeFile(out / "old.mkv", old));
  EXPECT_EQ(old, "older evidence");
  std::filesystem::remove(out / "old.mkv");

  const struct {
    const char* what;
    SpanExportRequest request;
    SpanExportStatus status;
  } cases[] = {
      {"no frames in the span", Request(Ms(10, 0, 0), Ms(11, 0, 0)), SpanExportStatus::kNoFrames},
      {"no such camera", [&] { auto r = Request(0, kMillisecondsPerDay); r.cameraDir = "[Gate] None"; return r; }(),
       SpanExportStatus::kNoFrames},
      {"empty span", Request(Ms(8, 1, 0), Ms(8, 1, 0)), SpanExportStatus::kFailed},
      {"reversed span", Request(Ms(8, 2, 0), Ms(8, 1, 0)), SpanExportStatus::kFailed},
      {"past the day", Request(0, kMillisecondsPerDay + 1), SpanExportStatus::kFailed},
      {"target directory missing", Request(0, kMillisecondsPerDay, "missing/out.mkv"),
       SpanExportStatus::kFailed},
  };
  // A span with no frames, or a camera with no recordings, reports kNoFrames. An empty, reversed
  // or past-midnight span, or a missing target directory, reports kFailed with error text. None of
  // them may leave a file behind.
  for (const auto& c : cases) {
    result = ExportSpanToMkv(c.request, nullptr, {});
    EXPECT_EQ(result.status, c.status) << c.what;
    if (c.status == SpanExportStatus::kFailed) {
      EXPECT_FALSE(result.error.empty()) << c.what;
    }
    EXPECT_TRUE(DirEntries(out.Path()).empty()) << c.what;
  }
}

TEST_F(SpanExportTest, UnreadableFramesAreSkippedAndCounted) {
  // A fourth file whose two frames point past its end, one whose part lies on
  // the filler before its JPEG, and one good frame.
  RurWriter w;
  w.AddFrame(0, 0, 0, Frame("10:00:00.000", 90));
  w.AddFrame(0, 1, 0, Jpeg(91));
  w.AddFrame(0, 2, 0, Jpeg(92));
  w.AddFrame(0, 3, 0, Jpeg(93));
  Bytes file = w.Build();
  // Seconds 1 and 2 receive the two extents past the end of the file, and second 3 receives the
  // part lying on the filler, so 10:00:00 is the only frame that can be read.
  rur_damage::SetDataBlock(file, 0, 1, 0, 1u << 30, 100);
  rur_damage::SetPartExtent(file, 0, 2, 0, 0, 0, 1u << 30);
  rur_damage::SetPartExtent(file, 0, 3, 0, 0, 0, 10);
  ASSERT_TRUE(WriteBytes(dayDir + "/A100000.rur", file));

  const SpanExportResult result = ExportSpanToMkv(Request(Ms(10, 0, 0), Ms(11, 0, 0)), nullptr, {});
  ASSERT_EQ(result.status, SpanExportStatus::kDone) << result.error;
  EXPECT_EQ(result.framesWritten, 1);
  // The three damaged frames are counted as skipped, while the export still finishes as kDone.
  EXPECT_EQ(result.framesSkipped, 3);
  const ReadBack back = ReadMkv(out / "out.mkv");
  ASSERT_EQ(back.packets.size(), 1u);
  EXPECT_TRUE(back.packets[0].bytes == frames.at("10:00:00.000"));
}

}  // namespace
