// Playing a day while the recorder writes it: a writer thread records in step
// with the simulated clock (a new file half way, as after a restart), the day
// follower is refreshed once per tick, and the engine, at 1X and at 64X,
// never ends, never shows a frame out of order or one not written whole, and
// shows the last written frame within a second of the writer's last write.
// Played backward, or on a day that is not today, playback ends as before.
// Core only, so it also runs under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "playback/camera_view.h"
#include "playback/day_follower.h"
#include "playback/playback_engine.h"
#include "playback/simulated_playback_clock.h"
#include "playback_fixture.h"
#include "rur_live_writer.h"
#include "temp_dir.h"

namespace {

constexpr const char* kCamera = "[Quay] Live";
constexpr int kFrames = 80;      // 10 a second from 10:00:00.000
constexpr int kFrameMs = 100;
constexpr int kRestartAt = 40;   // frames from here on go to a second file
constexpr int64_t kCountsPerMs = 1'000'000;

Instant Day() { return MakeInstant(2026, 12, 1); }
int StampMs(int k) { return k * kFrameMs; }  // ms after 10:00:00.000
Instant StampOf(int k) { return At(Day(), 10, StampMs(k) / 60000, StampMs(k) / 1000 % 60, StampMs(k) % 1000); }

// Records frame k once the simulated clock reaches its stamp.
class Recorder {
 public:
  Recorder(const std::string& root, SimulatedPlaybackClock& clock) : dir_(root + "/" + kCamera + "/20261201"), clock_(clock) {
    for (int k = 0; k < kFrames; ++k)
      jpegs_[k] = SolidJpeg(16, 16, static_cast<uint8_t>(3 * k), static_cast<uint8_t>(255 - 3 * k), 60);
  }
  ~Recorder() { Join(); }
  void Start() { thread_ = std::thread([this] { Run(); }); }
  void Join() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  // Waits until every frame stamped at or before `ms` is written; false
  // after 60 s (a hung writer, not a measurement).
  bool WaitWritten(int64_t ms) {
    const int need = static_cast<int>(std::min<int64_t>(kFrames, ms < 0 ? 0 : ms / kFrameMs + 1));
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, std::chrono::seconds(60), [&] { return written_ >= need || failed_; }) && !failed_;
  }
  const std::vector<uint8_t>& Jpeg(int k) const { return jpegs_.at(k); }

 private:
  void Run() {
    std::filesystem::create_directories(dir_);
    RurFileSink sink;
    RurLiveWriter writer;
    for (int k = 0; k < kFrames && !stop_; ++k) {
      while (clock_.Counter() < StampMs(k) * kCountsPerMs && !stop_) std::this_thread::sleep_for(std::chrono::microseconds(200));
      bool ok = true;
      if (k == 0 || k == kRestartAt) {
        sink.Close();
        writer = RurLiveWriter();
        const Instant t = StampOf(k);
        ok = sink.Open(dir_ + "/" + RurFileName('A', t.wHour, t.wMinute, t.wSecond)) && sink.Apply(writer.Start());
      }
      const Instant t = StampOf(k);
      for (const RurWrite& w : writer.PlanFrame(t.wMinute, t.wSecond, t.wMilliseconds, jpegs_[k])) ok = ok && sink.Apply(w);
      std::lock_guard<std::mutex> lock(mutex_);
      failed_ = !ok;
      written_ = k + 1;
      cv_.notify_all();
      if (!ok) return;
    }
  }

  const std::string dir_;
  SimulatedPlaybackClock& clock_;
  std::map<int, std::vector<uint8_t>> jpegs_;  // written before the thread starts
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable cv_;
  int written_ = 0;  // guarded by mutex_
  bool failed_ = false;
};

int FrameIndexOf(const Instant& t) {
  int64_t ticks = 0, base = 0;
  if (!InstantToTicks(t, ticks) || !InstantToTicks(StampOf(0), base)) return -1;
  const int64_t ms = (ticks - base) / kTicksPerMillisecond;
  return ms >= 0 && ms % kFrameMs == 0 && ms / kFrameMs < kFrames ? static_cast<int>(ms / kFrameMs) : -1;
}

class LiveEdgeTest : public ::testing::TestWithParam<int> {};

TEST_P(LiveEdgeTest, FollowsTheRecorderToItsLastFrame) {
  TempDir root;
  SimulatedPlaybackClock clock;
  Recorder recorder(root.Path(), clock);
  recorder.Start();
  ASSERT_TRUE(recorder.WaitWritten(0));

  CCameraView view;
  PanelRecorder panel;
  panel.speed = GetParam();
  view.SetRootPath(root.Path());
  view.SetControlPanel(&panel);
  view.Engine().SetClock(&clock);
  DayFollower follower(view, [] { return MakeInstant(2026, 12, 1, 10, 0, 0); });
  view.BindSlot(0, kCamera, 0, -1, 3584);
  view.SelectDay(Day());
  ASSERT_TRUE(view.Day().dayLoaded);

  CPlaybackEngine& engine = view.Engine();
  engine.BeginClock();
  int lastShown = -1;
  int64_t lastTicks = 0;
  bool reachedEdge = false;
  int64_t lastShownAtMs = -1;  // simulated time when the last frame first showed
  const int64_t endMs = StampMs(kFrames - 1) + 2000;
  for (int64_t nowMs = 0; nowMs <= endMs; nowMs = clock.Counter() / kCountsPerMs) {
    // The writer keeps up with the clock, give or take 200 ms it may still
    // be writing while the tick reads.
    ASSERT_TRUE(recorder.WaitWritten(nowMs - 200));
    follower.Refresher().RefreshOnce();
    ASSERT_TRUE(engine.Tick()) << "playback ended at " << nowMs << " ms";

    const SlotFrameBuffer& frame = view.Slot(0).frame;
    ASSERT_GT(frame.imageSize, 0u) << "nothing shown at " << nowMs << " ms";
    const int shown = FrameIndexOf(frame.frameTime);
    ASSERT_GE(shown, 0) << ::testing::PrintToString(frame.frameTime);
    ASSERT_EQ(std::vector<uint8_t>(frame.Image(), frame.Image() + frame.imageSize), recorder.Jpeg(shown));
    ASSERT_GE(shown, lastShown) << "out of order at " << nowMs << " ms";
    lastShown = shown;
    if (shown == kFrames - 1 && lastShownAtMs < 0) lastShownAtMs = nowMs;

    // Once at the edge it goes on at 1X: the clock never moves more than a tick.
    const int64_t ticks = Ticks(engine.CurrentTime());
    if (reachedEdge) {
      EXPECT_LE(ticks - lastTicks, 50 * kTicksPerMillisecond) << "at " << nowMs << " ms";
    }
    reachedEdge = reachedEdge || engine.AtLiveEdge();
    lastTicks = ticks;
    clock.Sleep(50);
  }
  EXPECT_TRUE(reachedEdge);
  EXPECT_TRUE(engine.AtLiveEdge()) << "holds the newest frame after the writer stopped";
  EXPECT_EQ(lastShown, kFrames - 1);
  ASSERT_GE(lastShownAtMs, 0);
  EXPECT_LE(lastShownAtMs, StampMs(kFrames - 1) + 1000) << "the last frame showed too late";
  EXPECT_EQ(view.Slot(0).recordings.dayFiles.size(), 2u) << "the restarted file was found";
}

INSTANTIATE_TEST_SUITE_P(Speeds, LiveEdgeTest, ::testing::Values(1, 64),
                         [](const auto& info) { return std::to_string(info.param) + "X"; });

// A finished recording: played backward on a live day, or forward on a day
// that is not today any more, playback ends at the end of the recordings.
TEST(LiveEdge, BackwardOrNotTodayEndsAsBefore) {
  TempDir root;
  WriteCameraDay(root.Path(), kCamera, Day(), FramesEvery(250, {10, 0, 0, 0}, {10, 0, 1, 0}));
  struct Case {
    int speed;
    Instant today;
  };
  for (const Case& c : {Case{-1, MakeInstant(2026, 12, 1, 10)}, Case{1, MakeInstant(2026, 12, 2, 10)},
                        Case{64, MakeInstant(2026, 12, 2, 0)}}) {
    SCOPED_TRACE(c.speed);
    CCameraView view;
    PanelRecorder panel;
    SimulatedPlaybackClock clock;
    panel.speed = c.speed;
    view.SetRootPath(root.Path());
    view.SetControlPanel(&panel);
    view.Engine().SetClock(&clock);
    DayFollower follower(view, [&] { return c.today; });
    view.BindSlot(0, kCamera, 0, -1, 3584);
    view.SelectDay(Day());
    if (c.speed < 0) view.Engine().SeekTo(At(Day(), 10, 0, 1, 0), 0, false, true);
    follower.Refresher().RefreshOnce();
    view.Engine().BeginClock();
    int ticks = 0;
    while (view.Engine().Tick() && ticks < 200) {
      ++ticks;
      clock.Sleep(50);
    }
    EXPECT_LT(ticks, 200) << "playback did not end";
    EXPECT_FALSE(view.Engine().AtLiveEdge());
  }
}

}  // namespace
