// Motion search over recordings written here: a noisy scene (fresh sensor-like
// noise in every frame) with a block moving through it during known seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "jpeg_encoder.h"
#include "playback/jpeg_decoder.h"
#include "rur_writer.h"
#include "store/luma_decoder.h"
#include "store/motion_search.h"
#include "store/motion_search_job.h"
#include "store/slot_recordings.h"
#include "store_fixture.h"
#include "temp_dir.h"

namespace {

constexpr int kWidth = 320, kHeight = 240;

// A block crossing the picture from left to right during [from, to) (seconds
// of the day), `contrast` luma levels brighter than the scene.
struct Block {
  int from, to;
  int top, size, contrast;
};

struct Footage {
  int fps = 5;
  int noise = 8;  // each pixel of each frame gets up to +-noise
  std::vector<std::pair<int, int>> stretches;  // recorded [first second, last second] of the day
  std::vector<Block> blocks;
  // Extra brightness of the whole picture at a time (ms of the day).
  std::function<int(int64_t)> lighting = [](int64_t) { return 0; };
  std::vector<int64_t> damagedFrames;  // ms of the day whose JPEG is garbage
};

uint8_t Clamp(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

Bytes DrawFrame(const Footage& f, int64_t ms, uint32_t seed) {
  std::vector<uint8_t> px(static_cast<size_t>(kWidth) * kHeight * 3);
  const int light = f.lighting(ms);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Scene: a sky gradient, a ground, two dark buildings.
      int v = y < 140 ? 90 + y / 3 : 70;
      if ((x >= 40 && x < 90 && y >= 100 && y < 140) || (x >= 200 && x < 260 && y >= 90 && y < 140)) v = 45;
      for (const Block& b : f.blocks) {
        if (ms < b.from * 1000LL || ms >= b.to * 1000LL) continue;
        const int64_t span = (b.to - b.from) * 1000LL;
        const int left = static_cast<int>((ms - b.from * 1000LL) * (kWidth - b.size) / span);
        if (x >= left && x < left + b.size && y >= b.top && y < b.top + b.size) v += b.contrast;
      }
      seed = seed * 1103515245u + 12345u;
      const int n = static_cast<int>((seed >> 16) % (2 * f.noise + 1)) - f.noise;
      uint8_t* p = &px[(static_cast<size_t>(y) * kWidth + x) * 3];
      p[0] = Clamp(v + light + n);
      p[1] = Clamp(v + light + n + 5);
      p[2] = Clamp(v + light + n - 5);
    }
  }
  return EncodeJpeg(px.data(), kWidth, kHeight, 3, 80);
}

// Writes the footage as camera "[Test] Cam" of the fixture day (one file per
// stretch and clock hour) and returns the day's files as playback lists them.
std::vector<RecordingFileEntry> Record(const TempDir& root, const Footage& f) {
  uint32_t seed = 1;
  for (const auto& [first, last] : f.stretches) {
    RurWriter w;
    int hour = -1;
    std::string name;
    auto flush = [&] {
      if (hour >= 0) {
        EXPECT_TRUE(w.WriteTo(root / ("[Test] Cam/20261201/" + name)));
      }
    };
    for (int64_t ms = first * 1000LL; ms < (last + 1) * 1000LL; ms += 1000 / f.fps) {
      const int s = static_cast<int>(ms / 1000);
      if (s / 3600 != hour) {
        flush();
        w = RurWriter();
        hour = s / 3600;
        name = RurFileName('A', hour, s / 60 % 60, s % 60);
      }
      const bool damaged = std::find(f.damagedFrames.begin(), f.damagedFrames.end(), ms) != f.damagedFrames.end();
      w.AddFrame(s / 60 % 60, s % 60, static_cast<int>(ms % 1000),
                 damaged ? Payload("not a jpeg") : DrawFrame(f, ms, seed += 7919));
    }
    flush();
  }
  SlotRecordings rec;
  SearchDay(root.Path(), "[Test] Cam", FixtureDay(), rec);
  return rec.dayFiles;
}

int Sec(int h, int m, int s) { return h * 3600 + m * 60 + s; }

MotionSearchRequest Request(const std::vector<RecordingFileEntry>& files, RegionFractions region,
                            int sensitivity = kMotionDefaultSensitivity, int threads = 2) {
  MotionSearchRequest rq;
  rq.files = files;
  rq.region = region;
  rq.sensitivity = sensitivity;
  rq.threads = threads;
  return rq;
}

std::string Describe(const std::vector<MotionSpan>& spans) {
  std::string text;
  for (const MotionSpan& s : spans) {
    text += std::to_string(s.firstSecond) + "-" + std::to_string(s.lastSecond) + " (" +
            std::to_string(static_cast<int>(s.peak * 100)) + "%) ";
  }
  return text.empty() ? "none" : text;
}

// The spans are one span from `first` to `last`, give or take one second at
// each edge.
void ExpectOneSpan(const MotionSearchResult& r, int first, int last) {
  ASSERT_EQ(r.spans.size(), 1u) << Describe(r.spans);
  EXPECT_NEAR(r.spans[0].firstSecond, first, 1) << Describe(r.spans);
  EXPECT_NEAR(r.spans[0].lastSecond, last, 1) << Describe(r.spans);
}

// The top band, where the blocks move, and the ground, where nothing does.
constexpr RegionFractions kPath{0.0, 0.1, 1.0, 0.3};
constexpr RegionFractions kGround{0.1, 0.65, 0.8, 0.3};

// 08:00:00-08:01:29 at 5 frames a second; a block crosses 08:00:10-08:00:15
// and another the minute boundary 08:00:57-08:01:03.
class MotionSearchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new TempDir;
    Footage f;
    f.stretches = {{Sec(8, 0, 0), Sec(8, 1, 29)}};
    f.blocks = {{Sec(8, 0, 10), Sec(8, 0, 15), 40, 40, 60}, {Sec(8, 0, 57), Sec(8, 1, 3), 40, 40, 60}};
    files_ = new std::vector<RecordingFileEntry>(Record(*root_, f));
  }
  static void TearDownTestSuite() {
    delete files_;
    delete root_;
  }
  static TempDir* root_;
  static std::vector<RecordingFileEntry>* files_;
};
TempDir* MotionSearchTest::root_ = nullptr;
std::vector<RecordingFileEntry>* MotionSearchTest::files_ = nullptr;

TEST_F(MotionSearchTest, FindsTheSecondsOfTheBlockOverItsPathAndNothingElsewhere) {
  for (int threads : {1, 2, 3}) {
    SCOPED_TRACE(threads);
    const MotionSearchResult path = CMotionSearch::Run(Request(*files_, kPath, 5, threads), nullptr);
    ASSERT_EQ(path.spans.size(), 2u) << Describe(path.spans);
    EXPECT_NEAR(path.spans[0].firstSecond, Sec(8, 0, 10), 1);
    EXPECT_NEAR(path.spans[0].lastSecond, Sec(8, 0, 14), 1);
    EXPECT_NEAR(path.spans[1].firstSecond, Sec(8, 0, 57), 1);
    EXPECT_NEAR(path.spans[1].lastSecond, Sec(8, 1, 2), 1);
    // The second minute decodes again the five frames before it (a second at
    // 5 fps) as references for its first frames.
    EXPECT_EQ(path.framesDecoded, 90 * 5 + 5);
    EXPECT_EQ(path.framesCompared, 90 * 5 - 1);  // all but the first frame of the day
    EXPECT_EQ(path.framesFailed, 0);
    EXPECT_FALSE(path.cancelled);
    for (const MotionSpan& s : path.spans)
      for (int t = s.firstSecond; t <= s.lastSecond; ++t) EXPECT_EQ(path.marks[t], 1);
    EXPECT_EQ(std::count(path.marks.begin(), path.marks.end(), 1),
              path.spans[0].lastSecond - path.spans[0].firstSecond + path.spans[1].lastSecond -
                  path.spans[1].firstSecond + 2);

    const MotionSearchResult ground = CMotionSearch::Run(Request(*files_, kGround, 10, threads), nullptr);
    EXPECT_TRUE(ground.spans.empty()) << Describe(ground.spans);
  }
}

TEST_F(MotionSearchTest, TheSpanLimitsTheSearchButItsFirstFrameIsComparedWithTheOneBefore) {
  MotionSearchRequest rq = Request(*files_, kPath);
  rq.fromSecond = Sec(8, 0, 12);
  rq.toSecond = Sec(8, 0, 59);
  MotionSearchControl control;
  const MotionSearchResult r = CMotionSearch::Run(rq, &control);
  ASSERT_EQ(r.spans.size(), 2u) << Describe(r.spans);
  EXPECT_EQ(r.spans[0].firstSecond, Sec(8, 0, 12));  // the block is already moving at the start
  EXPECT_NEAR(r.spans[0].lastSecond, Sec(8, 0, 14), 1);
  EXPECT_NEAR(r.spans[1].firstSecond, Sec(8, 0, 57), 1);
  EXPECT_EQ(r.spans[1].lastSecond, Sec(8, 0, 59));
  EXPECT_EQ(r.framesCompared, 48 * 5);
  EXPECT_EQ(control.secondsTotal.load(), 48);
  EXPECT_EQ(control.secondsDone.load(), 48);

  rq.fromSecond = Sec(9, 0, 0);  // nothing recorded
  rq.toSecond = Sec(23, 59, 59);
  const MotionSearchResult none = CMotionSearch::Run(rq, &control);
  EXPECT_TRUE(none.spans.empty());
  EXPECT_EQ(none.framesDecoded, 0);
  EXPECT_EQ(control.secondsTotal.load(), 0);
}

TEST_F(MotionSearchTest, CancelStopsEveryWorkerWithinOneFrame) {
  for (int threads : {1, 2}) {
    SCOPED_TRACE(threads);
    MotionSearchControl control;
    control.onFrame = [&control] {
      if (control.framesDecoded.load() >= 7) control.cancel.store(true);
    };
    const MotionSearchResult r = CMotionSearch::Run(Request(*files_, kPath, 5, threads), &control);
    EXPECT_TRUE(r.cancelled);
    // The worker that cancelled decodes no further frame; each other worker
    // finishes the one frame it may have started.
    EXPECT_GE(control.framesDecoded.load(), 7);
    EXPECT_LE(control.framesDecoded.load(), 7 + (threads - 1));
  }
}

TEST_F(MotionSearchTest, ABadRequestFindsNothing) {
  const RegionFractions bad[] = {{0, 0, 0, 0.5}, {0, 0, 0.5, -1}, {1.0, 0, 0.5, 0.5}, {-2, 0, 1, 1}};
  for (const RegionFractions& region : bad) {
    const MotionSearchResult r = CMotionSearch::Run(Request(*files_, region), nullptr);
    EXPECT_TRUE(r.spans.empty());
    EXPECT_EQ(r.framesDecoded, 0);
  }
  MotionSearchRequest backwards = Request(*files_, kPath);
  backwards.fromSecond = Sec(8, 1, 0);
  backwards.toSecond = Sec(8, 0, 0);
  EXPECT_EQ(CMotionSearch::Run(backwards, nullptr).framesDecoded, 0);
  // A region reaching out of the picture is cut to it.
  const MotionSearchResult wide = CMotionSearch::Run(Request(*files_, {-0.5, 0.1, 2.0, 0.3}), nullptr);
  EXPECT_EQ(wide.spans.size(), 2u) << Describe(wide.spans);
}

TEST(MotionSearch, SensitivitySeparatesSensorNoiseFromAFaintMovingBlock) {
  TempDir root;
  Footage f;
  f.noise = 10;
  f.stretches = {{Sec(10, 0, 0), Sec(10, 0, 29)}};
  f.blocks = {{Sec(10, 0, 10), Sec(10, 0, 20), 40, 30, 40}};
  const auto files = Record(root, f);
  for (int threads : {1, 2}) {
    SCOPED_TRACE(threads);
    EXPECT_TRUE(CMotionSearch::Run(Request(files, kPath, 1, threads), nullptr).spans.empty());
    ExpectOneSpan(CMotionSearch::Run(Request(files, kPath, 10, threads), nullptr), Sec(10, 0, 10),
                  Sec(10, 0, 19));
    // Noise alone is never motion, at any level.
    for (int level = kMotionMinSensitivity; level <= kMotionMaxSensitivity; ++level) {
      const MotionSearchResult r = CMotionSearch::Run(Request(files, kGround, level, threads), nullptr);
      EXPECT_TRUE(r.spans.empty()) << "level " << level << ": " << Describe(r.spans);
    }
  }
}

TEST(MotionSearch, LightingGapsAndDamagedFramesAreNotMotion) {
  TempDir root;
  Footage f;
  // Two stretches 10 s apart (the scene is brighter in the second), the lights
  // dimming at 12:00:05 and a garbage frame at 12:00:07.
  f.stretches = {{Sec(12, 0, 0), Sec(12, 0, 9)}, {Sec(12, 0, 20), Sec(12, 0, 29)}};
  f.lighting = [](int64_t ms) {
    if (ms >= Sec(12, 0, 20) * 1000LL) return 60;
    return ms >= Sec(12, 0, 5) * 1000LL ? -30 : 0;
  };
  f.damagedFrames = {Sec(12, 0, 7) * 1000LL + 400};
  f.blocks = {{Sec(12, 0, 24), Sec(12, 0, 27), 40, 40, 60}};
  const auto files = Record(root, f);
  const MotionSearchResult r = CMotionSearch::Run(Request(files, kPath, 8), nullptr);
  ExpectOneSpan(r, Sec(12, 0, 24), Sec(12, 0, 26));
  EXPECT_EQ(r.framesFailed, 1);
  EXPECT_EQ(r.framesDecoded, 20 * 5 - 1);
  EXPECT_EQ(r.framesCompared, 20 * 5 - 1 - 2);  // not the first frame of either stretch
}

TEST(MotionSearch, ChangedFractionIgnoresAShiftOfTheWholeRegion) {
  LumaPatch a, b;
  a.width = b.width = 10;
  a.height = b.height = 10;
  a.pixels.assign(100, 100);
  b.pixels.assign(100, 140);  // brighter everywhere
  EXPECT_EQ(CMotionSearch::ChangedFraction(a, b, 10), 0.0);
  std::fill_n(b.pixels.begin(), 30, 200);  // and 30 pixels much brighter still
  EXPECT_DOUBLE_EQ(CMotionSearch::ChangedFraction(a, b, 10), 0.30);
  EXPECT_DOUBLE_EQ(CMotionSearch::ChangedFraction(a, b, 60), 0.0);
}

TEST(MotionSearchJob, HandsTheResultToItsCallbackAndCancelsOnDestruction) {
  TempDir root;
  Footage f;
  f.stretches = {{Sec(8, 0, 0), Sec(8, 0, 19)}};
  f.blocks = {{Sec(8, 0, 5), Sec(8, 0, 9), 40, 40, 60}};
  const auto files = Record(root, f);
  {
    CMotionSearchJob job;
    MotionSearchResult got;
    std::atomic<bool> called{false};
    job.Start(Request(files, kPath), [&](MotionSearchResult r) {
      got = std::move(r);
      called = true;
    });
    job.Wait();
    ASSERT_TRUE(called);
    ExpectOneSpan(got, Sec(8, 0, 5), Sec(8, 0, 8));
    EXPECT_DOUBLE_EQ(job.Progress(), 1.0);
  }
  std::atomic<bool> cancelled{false};
  {
    CMotionSearchJob job;
    job.Start(Request(files, kPath, 5, 1), [&](MotionSearchResult r) { cancelled = r.cancelled; });
    job.Cancel();
  }  // joined here
  EXPECT_TRUE(cancelled);
}

TEST(LumaDecoder, ChoosesTheSmallestScaleThatKeepsTheRegionBigEnough) {
  struct Case {
    int width, height;
    RegionFractions region;
    int scale;
  };
  const Case cases[] = {
      {1920, 1080, {0, 0, 1, 1}, 1},         // 240 x 135 at 1/8
      {1920, 1080, {0, 0, 0.5, 0.25}, 1},    // 120 x 33.75
      {1920, 1080, {0, 0, 0.5, 0.2}, 2},     // 27 high at 1/8, 54 at 2/8
      {704, 480, {0.4, 0.4, 0.1, 0.1}, 6},   // 70.4 x 48 -> 52.8 x 36 at 6/8
      {704, 480, {0.4, 0.4, 0.05, 0.05}, 8}, // 35 x 24 even at full size
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CLumaDecoder::ChooseScale(c.width, c.height, c.region, 32), c.scale)
        << c.width << "x" << c.height << " " << c.region.w << "x" << c.region.h;
  }
}

TEST(LumaDecoder, DecodesTheRegionLikeAFullDecodeAndNeedsOnlyTheRowsDownToIt) {
  // A grey picture whose every pixel is distinct enough to catch an offset.
  std::vector<uint8_t> grey(256 * 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 256; ++x) grey[y * 256 + x] = static_cast<uint8_t>((x * 3 + y * 7) & 0xff);
  const Bytes jpeg = EncodeJpeg(grey.data(), 256, 128, 1, 95);
  ASSERT_FALSE(jpeg.empty());
  CJpegDecoder full;
  int w, h, ch;
  ASSERT_TRUE(full.ReadHeader(jpeg.data(), jpeg.size(), w, h, ch));
  std::vector<uint8_t> bgr(256 * 128 * 3);
  ASSERT_TRUE(full.Decode(bgr.data(), bgr.size()));

  CLumaDecoder luma;
  LumaPatch patch;
  const RegionFractions region{0.25, 0.125, 0.5, 0.25};  // x 64-191, y 16-47
  ASSERT_TRUE(luma.DecodeRegion(jpeg.data(), jpeg.size(), region, 1000, patch));
  ASSERT_EQ(patch.scaleNum, 8);
  ASSERT_EQ(patch.width, 128);
  ASSERT_EQ(patch.height, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 128; ++x)
      ASSERT_EQ(patch.pixels[y * 128 + x], bgr[((16 + y) * 256 + 64 + x) * 3]) << x << "," << y;

  // At 1/8 every pixel is the mean of an 8 x 8 block.
  ASSERT_TRUE(luma.DecodeRegion(jpeg.data(), jpeg.size(), {0, 0, 1, 1}, 16, patch));
  EXPECT_EQ(patch.scaleNum, 1);
  EXPECT_EQ(patch.width, 32);
  EXPECT_EQ(patch.height, 16);

  // A stream cut below the region still decodes it; one cut inside it fails,
  // and so do garbage and an empty region.
  const Bytes cut = rur_damage::CutAt(jpeg, jpeg.size() * 3 / 4);
  EXPECT_TRUE(luma.DecodeRegion(cut.data(), cut.size(), {0, 0, 1, 0.25}, 1000, patch));
  EXPECT_FALSE(luma.DecodeRegion(cut.data(), cut.size(), {0, 0.75, 1, 0.25}, 1000, patch));
  const Bytes garbage = Payload("garbage");
  EXPECT_FALSE(luma.DecodeRegion(garbage.data(), garbage.size(), region, 32, patch));
  EXPECT_FALSE(luma.DecodeRegion(jpeg.data(), jpeg.size(), {0.5, 0.5, 0, 0.5}, 32, patch));
  EXPECT_FALSE(luma.DecodeRegion(nullptr, 0, region, 32, patch));
  // Wider than any camera's picture (as a damaged header may claim): not searched.
  const std::vector<uint8_t> wideGrey(static_cast<size_t>(kMaxFrameWidth + 8) * 8, 128);
  const Bytes wide = EncodeJpeg(wideGrey.data(), kMaxFrameWidth + 8, 8, 1, 75);
  EXPECT_FALSE(luma.DecodeRegion(wide.data(), wide.size(), region, 32, patch));
  // The context is still good after the failures.
  EXPECT_TRUE(luma.DecodeRegion(jpeg.data(), jpeg.size(), region, 1000, patch));
}

}  // namespace
