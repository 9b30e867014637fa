// The playback engine on recordings written in the test, driven tick by tick
// with the simulated clock (50 ms of counter per tick).
#include "playback/playback_engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "message_box_recorder.h"
#include "playback/camera_view.h"
#include "playback/simulated_playback_clock.h"
#include "playback_fixture.h"
#include "rur_writer.h"
#include "temp_dir.h"

namespace {

using std::chrono::milliseconds;

// A clock whose Counter() blocks, once armed, until released: a tick held up
// as a read of a stalled network share holds it. Otherwise a millisecond
// passes per call and Sleep yields.
class StallingClock : public IPlaybackClock {
 public:
  int64_t Counter() override {
    std::unique_lock<std::mutex> lock(mutex_);
    if (armed_) {
      armed_ = false;
      stalled_ = true;
      cv_.notify_all();
      cv_.wait(lock, [this] { return released_; });
    }
    return counter_ += 1'000'000;
  }
  int64_t Frequency() override { return 1'000'000'000; }
  void Sleep(int) override { std::this_thread::sleep_for(milliseconds(1)); }

  void Arm() {
    std::lock_guard<std::mutex> lock(mutex_);
    armed_ = true;
  }
  // Waits for the playback thread to be held; false after a minute (a guard
  // against hanging the suite, not a measure of speed).
  bool WaitStalled() {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, std::chrono::minutes(1), [this] { return stalled_; });
  }
  void Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    cv_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool armed_ = false, stalled_ = false, released_ = false;
  int64_t counter_ = 0;
};

// Holds on to each slot's last few pictures, as a display painting a late
// repaint may, with a copy of each picture's pixels as it was presented.
class HoldingPresenter : public ISlotPresenter {
 public:
  static constexpr size_t kHeld = 3;
  void PresentPicture(int slot, const SlotPicture& p, bool) override {
    auto& held = held_[slot];
    const size_t bytes = static_cast<size_t>(p.stride) * p.decodedHeight;
    held.push_back({p.owner, p.pixels, std::vector<uint8_t>(p.pixels, p.pixels + bytes)});
    if (held.size() > kHeld) held.erase(held.begin());
    buffers_[slot].insert(p.pixels);
  }
  void PresentEmpty(int slot, const Rect&, bool) override { held_[slot].clear(); }
  void RepaintBatch(const Rect&) override {}
  void ForgetSlot(int slot) override { held_[slot].clear(); }
  // Every held picture still has the pixels it was presented with.
  bool Intact() const {
    for (const auto& held : held_) {
      for (const HeldPicture& h : held) {
        if (!std::equal(h.bytes.begin(), h.bytes.end(), h.pixels)) return false;
      }
    }
    return true;
  }
  size_t HeldCount(int slot) const { return held_[slot].size(); }
  size_t Buffers(int slot) const { return buffers_[slot].size(); }  // distinct buffers presented

 private:
  struct HeldPicture {
    std::shared_ptr<const uint8_t[]> owner;
    const uint8_t* pixels;
    std::vector<uint8_t> bytes;
  };
  std::array<std::vector<HeldPicture>, kSlotCount> held_;
  std::array<std::set<const uint8_t*>, kSlotCount> buffers_;
};

class PlaybackEngineTest : public ::testing::Test {
 protected:
  PlaybackEngineTest() : clock(3'579'545, 123'456'789'012) {
    day = MakeInstant(2012, 12, 5);
    view.SetRootPath(dir.Path());
    view.SetPresenter(&presenter);
    view.SetControlPanel(&panel);
    view.SetViewEvents(&events);
    view.Engine().SetClock(&clock);
    view.Layout({0, 0, 800, 600});
  }

  void Camera(int slot, const std::vector<FrameAt>& frames) {
    const std::string name = "[Site] Cam" + std::to_string(slot);
    WriteCameraDay(dir.Path(), name, day, frames);
    view.BindSlot(slot, name, 0, slot, 3584);
  }

  // Runs ticks until the end or `max` ticks; returns the reported instants.
  std::vector<Instant> Play(int max, int* ended = nullptr) {
    CPlaybackEngine& engine = view.Engine();
    engine.BeginClock();
    std::vector<Instant> out;
    for (int i = 0; i < max; ++i) {
      clock.AdvanceMs(50);
      if (!engine.Tick()) {
        if (ended) *ended = i;
        return out;
      }
      out.push_back(engine.CurrentTime());
      slot0Frames.push_back(FrameTime(0));
    }
    if (ended) *ended = -1;
    return out;
  }

  bool Shows(int slot) { return view.Slot(slot).frame.imageSize > 0 && view.Slot(slot).pictureFlag; }
  Instant FrameTime(int slot) { return view.Slot(slot).frame.frameTime; }

  TempDir dir;
  Instant day;
  std::vector<Instant> slot0Frames;  // slot 0's frame after each tick
  SimulatedPlaybackClock clock;
  PresenterRecorder presenter;
  PanelRecorder panel;
  EventsRecorder events;
  CCameraView view;
};

TEST_F(PlaybackEngineTest, SelectingADayStartsAtTheEarliestFrameOfAnySlot) {
  Camera(0, {{7, 59, 30, 250}, {7, 59, 31, 250}});
  Camera(1, {{7, 59, 30, 250}});
  Camera(2, {{8, 0, 0, 0}});
  view.SelectDay(day);
  // The display keeps the whole second; the slots moved on to .250.
  ASSERT_EQ(panel.Times().size(), 1u);
  EXPECT_EQ(panel.Times()[0], At(day, 7, 59, 30, 0));
  EXPECT_EQ(view.Engine().CurrentTime(), At(day, 7, 59, 30, 250));
  EXPECT_TRUE(Shows(0));
  EXPECT_TRUE(Shows(1));
  EXPECT_EQ(FrameTime(0), At(day, 7, 59, 30, 250));
  EXPECT_FALSE(Shows(2));
  EXPECT_TRUE(presenter.EventsOf(2).back().empty);
}

// Without a day loaded the slots must not go on showing the old day's frames.
TEST_F(PlaybackEngineTest, WithoutADayEverySlotShowsItsEmptyLookUntilADayIsLoadedAgain) {
  Camera(0, {{8, 0, 0, 0}});
  Camera(1, {{8, 0, 0, 0}});
  const Instant emptyDay = MakeInstant(2012, 12, 6);
  const struct {
    const char* how;
    std::function<void()> leave;
  } ways[] = {
      {"day cleared", [&] { view.ClearDay(); }},
      {"day without recordings", [&] { view.SelectDay(emptyDay); }},
  };
  for (const auto& w : ways) {
    view.SelectDay(day);
    ASSERT_TRUE(Shows(0) && Shows(1)) << w.how;
    presenter.Clear();
    const int redraws = events.redraws;
    w.leave();
    for (int slot : {0, 1}) {
      EXPECT_FALSE(view.Slot(slot).pictureFlag) << w.how << ", slot " << slot;
      ASSERT_FALSE(presenter.EventsOf(slot).empty()) << w.how << ", slot " << slot;
      EXPECT_TRUE(presenter.EventsOf(slot).back().empty) << w.how << ", slot " << slot;
    }
    EXPECT_GT(events.redraws, redraws) << w.how;
    // A repaint keeps the empty look.
    presenter.Clear();
    view.PresentPage();
    for (const auto& e : presenter.EventsOf(0)) EXPECT_TRUE(e.empty) << w.how;
  }
  // The same frame as before is shown again once its day is back.
  presenter.Clear();
  view.SelectDay(day);
  EXPECT_TRUE(Shows(0));
  ASSERT_FALSE(presenter.EventsOf(0).empty());
  EXPECT_FALSE(presenter.EventsOf(0).back().empty);
}

TEST_F(PlaybackEngineTest, ForwardJumpsAcrossAGapOfHoursInOneTick) {
  Camera(0, {{8, 0, 0, 0}, {8, 0, 1, 0}, {8, 0, 2, 0}, {11, 30, 0, 0}, {11, 30, 1, 0}});
  view.SelectDay(day);
  const std::vector<Instant> times = Play(200);
  size_t jump = 0;
  while (jump < times.size() && times[jump].wHour == 8) ++jump;
  ASSERT_LT(jump, times.size());
  ASSERT_GT(jump, 0u);
  // The last tick before the jump was still in the second after the last frame.
  EXPECT_EQ(times[jump - 1].wSecond, 3);
  EXPECT_EQ(times[jump], At(day, 11, 30, 0, 0));
  EXPECT_EQ(panel.Times().back().wHour, 11);
  // From there the clock runs on from the new base (times are kept to the ms).
  EXPECT_NEAR(static_cast<double>(Ticks(times[jump + 1]) - Ticks(times[jump])), 50 * kTicksPerMillisecond,
              kTicksPerMillisecond);
}

TEST_F(PlaybackEngineTest, BackwardAtMinusOneStepsFiftyMillisecondsPerTick) {
  Camera(0, FramesEvery(1000, {9, 59, 50, 0}, {10, 0, 10, 0}));
  view.SelectDay(day);
  view.Engine().SeekTo(At(day, 10, 0, 0, 500), -1, false, true);
  panel.speed = -1;
  const std::vector<Instant> times = Play(30);
  ASSERT_EQ(times.size(), 30u);
  Instant prev = At(day, 10, 0, 0, 500);
  for (const Instant& t : times) {
    // 50 ms of a 3579545 Hz counter is 178977 counts: a hair under 50 ms.
    const int64_t step = Ticks(prev) - Ticks(t);
    EXPECT_NEAR(static_cast<double>(step), 50 * kTicksPerMillisecond, 10);
    prev = t;
  }
  // A hair under 1.5 s back from 10:00:00.500, and the frame of that second.
  EXPECT_EQ(times.back(), At(day, 9, 59, 59, 0));
  EXPECT_EQ(FrameTime(0), At(day, 9, 59, 59, 0));
}

TEST_F(PlaybackEngineTest, ASpeedChangeContinuesWithoutAJump) {
  Camera(0, FramesEvery(100, {8, 0, 0, 0}, {8, 1, 0, 0}));
  view.SelectDay(day);
  CPlaybackEngine& engine = view.Engine();
  engine.BeginClock();
  Instant last;
  for (int i = 0; i < 10; ++i) {
    clock.AdvanceMs(50);
    ASSERT_TRUE(engine.Tick());
    last = engine.CurrentTime();
  }
  panel.speed = 8;
  clock.AdvanceMs(50);
  ASSERT_TRUE(engine.Tick());
  const Instant rebased = engine.CurrentTime();
  EXPECT_EQ(rebased, last);  // the new speed starts from the time on show
  clock.AdvanceMs(50);
  ASSERT_TRUE(engine.Tick());
  EXPECT_NEAR(static_cast<double>(Ticks(engine.CurrentTime()) - Ticks(rebased)), 400 * kTicksPerMillisecond,
              kTicksPerMillisecond);
}

TEST_F(PlaybackEngineTest, EndsWhenTheSelectedSlotRunsOutWhileAnotherPlaysOnAndEmptySlotsStayEmpty) {
  Camera(0, FramesEvery(500, {8, 0, 0, 0}, {8, 0, 2, 0}));
  Camera(1, FramesEvery(500, {8, 0, 0, 0}, {8, 1, 0, 0}));
  Camera(2, {{8, 0, 0, 0}});  // nothing after its first second
  view.SelectDay(day);
  int ended = 0;
  const std::vector<Instant> times = Play(200, &ended);
  ASSERT_GT(ended, 0);
  // Slot 0's last frame 08:00:02.000 stays on through the fall-back until 08:00:04.
  EXPECT_EQ(times.back().wSecond, 3);
  EXPECT_TRUE(Shows(1));  // slot 1 still had frames
  EXPECT_FALSE(Shows(2));
  EXPECT_TRUE(presenter.EventsOf(2).back().empty);
}

TEST_F(PlaybackEngineTest, ForwardPastMidnightEndsWithinASecond) {
  Camera(0, {{23, 59, 58, 0}, {23, 59, 59, 0}, {23, 59, 59, 500}});
  view.SelectDay(day);
  int ended = 0;
  const std::vector<Instant> times = Play(200, &ended);
  ASSERT_GT(ended, 0);
  // The last frame stayed on into the next day's first second, then the end.
  const Instant last = times.back();
  EXPECT_EQ(last.wDay, 6);
  EXPECT_EQ(last.wSecond, 0);
  EXPECT_EQ(slot0Frames.back(), At(day, 23, 59, 59, 500));
  EXPECT_EQ(view.Slot(0).pictureFlag, kPictureShown);  // still on screen after the end
}

TEST_F(PlaybackEngineTest, BackwardPastMidnightEndsAtTheFirstTickOnThePreviousDay) {
  Camera(0, {{0, 0, 0, 0}, {0, 0, 1, 0}});
  view.SelectDay(day);
  view.Engine().SeekTo(At(day, 0, 0, 1, 0), -1, false, true);
  panel.speed = -1;
  clock.Advance(-1);  // next tick falls just short of the full 50 ms
  int ended = 0;
  const std::vector<Instant> times = Play(200, &ended);
  ASSERT_EQ(ended, 20);  // 20 ticks of a second at 00:00:00.x, the 21st is 23:59:59.x
  EXPECT_EQ(times.back().wSecond, 0);
  EXPECT_EQ(times.back().wDay, 5);
}

TEST_F(PlaybackEngineTest, FrameStepsMoveTheSelectedSlotOrSayThereIsNone) {
  Camera(0, {{9, 0, 0, 100}, {9, 0, 0, 600}});
  view.SelectDay(day);
  MessageBoxRecorder boxes;
  const size_t reports = panel.Times().size();
  view.Engine().StepToPrevFrame();
  EXPECT_EQ(boxes.texts, std::vector<std::string>{"No previous frame!"});
  EXPECT_EQ(view.Engine().CurrentTime(), At(day, 9, 0, 0, 100));
  EXPECT_EQ(panel.Times().size(), reports);

  view.Engine().StepToNextFrame();
  EXPECT_EQ(view.Engine().CurrentTime(), At(day, 9, 0, 0, 600));
  EXPECT_EQ(panel.Times().back(), At(day, 9, 0, 0, 600));
  EXPECT_EQ(FrameTime(0), At(day, 9, 0, 0, 600));
  view.Engine().StepToNextFrame();
  EXPECT_EQ(boxes.texts.back(), "No next frame!");
  EXPECT_EQ(view.Engine().CurrentTime(), At(day, 9, 0, 0, 600));
}

TEST_F(PlaybackEngineTest, SeekWithASlotSelectsItAndSearchesOnlyWithinTheSecond) {
  Camera(0, {{9, 0, 0, 0}});
  Camera(5, {{9, 0, 5, 700}, {9, 0, 9, 0}});
  view.SelectDay(day);
  view.Engine().SeekTo(At(day, 9, 0, 5, 200), 5, true, true);
  EXPECT_EQ(view.SelectedSlot(), 5);
  EXPECT_EQ(view.FirstVisibleSlot(), 5);  // off the page: the page moves
  EXPECT_GT(events.redraws, 0);
  EXPECT_EQ(view.Engine().CurrentTime(), At(day, 9, 0, 5, 700));
  EXPECT_TRUE(Shows(5));
  // The next frame lies in a later second: no search past it.
  view.Engine().SeekTo(At(day, 9, 0, 7, 0), 5, true, true);
  EXPECT_EQ(view.Engine().CurrentTime(), At(day, 9, 0, 7, 0));
  EXPECT_FALSE(Shows(5));
}

TEST_F(PlaybackEngineTest, ASeekToASlotOffThePageDecodesTheNewPageOnce) {
  for (int slot = 0; slot < 12; ++slot) Camera(slot, FramesEvery(250, {8, 0, 0, 0}, {8, 0, 5, 0}));
  view.SelectDay(day);
  events.onRedraw = [this] { view.PresentPage(); };  // as the window does
  const uint64_t before = view.DecodedFrameCount();
  view.Engine().SeekTo(At(day, 8, 0, 3, 0), 6, true, true);
  EXPECT_EQ(view.FirstVisibleSlot(), 6);
  EXPECT_EQ(events.redraws, 1);
  // Slots 6-9 make the new page: each decoded once, at the frame the seek
  // found (not first from the frame it held before).
  EXPECT_EQ(view.DecodedFrameCount(), before + 4);
  for (int slot = 6; slot < 10; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(view.Slot(slot).decodedTime, FrameTime(slot));
    EXPECT_EQ(FrameTime(slot), FrameTime(0));
  }
  events.onRedraw = nullptr;
}

TEST_F(PlaybackEngineTest, ARecordingCutDuringPlaybackLeavesThatSlotEmpty) {
  Camera(0, FramesEvery(100, {8, 0, 0, 0}, {8, 0, 30, 0}));
  Camera(1, FramesEvery(100, {8, 0, 0, 0}, {8, 0, 30, 0}));
  view.SelectDay(day);
  Play(5);
  ASSERT_TRUE(Shows(1));
  // The recorder cuts slot 1's file below its minute index.
  const std::string path = view.Slot(1).recordings.dayFiles.at(0).path;
  std::filesystem::resize_file(path, 8000);
  int ended = 0;
  Play(5, &ended);
  EXPECT_EQ(ended, -1);
  EXPECT_TRUE(Shows(0));
  EXPECT_FALSE(Shows(1));
  // The selected slot's file vanishes: the next tick ends playback.
  std::filesystem::remove(view.Slot(0).recordings.dayFiles.at(0).path);
  Play(5, &ended);
  EXPECT_EQ(ended, 0);
}

TEST_F(PlaybackEngineTest, TheThreadPlaysAndHandsTheEndOver) {
  SimulatedPlaybackClock fast(1'000'000'000, 0, 1);
  view.Engine().SetClock(&fast);
  Camera(0, FramesEvery(500, {8, 0, 0, 0}, {8, 0, 1, 0}));
  view.SelectDay(day);
  panel.speed = 4;
  view.Engine().StartPlayback();
  ASSERT_TRUE(events.WaitEnded(60));
  // The thread ended itself; the running flag waits for the UI thread's stop.
  EXPECT_TRUE(view.Engine().IsRunning());
  view.Engine().StopPlayback();
  EXPECT_FALSE(view.Engine().IsRunning());
  EXPECT_FALSE(view.Engine().HasThread());
  EXPECT_EQ(panel.Times().back().wSecond, 2);
}

TEST_F(PlaybackEngineTest, AThreadThatCannotStartIsReportedAndStopped) {
  MessageBoxRecorder boxes;
  view.Engine().SetThreadLauncher([](std::function<void()>) -> std::thread {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  });
  view.Engine().StartPlayback();
  EXPECT_EQ(boxes.texts, std::vector<std::string>{"Unable to start a thread!"});
  EXPECT_EQ(panel.stops, 1);
  EXPECT_FALSE(view.Engine().IsRunning());
  EXPECT_FALSE(view.Engine().HasThread());
}

// A stop that gives up waiting keeps the thread: until it has ended, nothing
// it reads changes (day, bindings, frame buffers), and starting again is
// refused; once it has ended it is joined and everything works again.
TEST_F(PlaybackEngineTest, AStuckThreadKeepsWhatItUsesUntilItEnds) {
  MessageBoxRecorder boxes;
  StallingClock stalling;
  view.Engine().SetClock(&stalling);
  view.Engine().SetStopWait(milliseconds(20));
  Camera(0, FramesEvery(500, {8, 0, 0, 0}, {8, 5, 0, 0}));
  view.SelectDay(day);
  const RecordingFileEntry* files = view.Slot(0).recordings.dayFiles.data();
  ASSERT_NE(files, nullptr);
  view.Engine().StartPlayback();
  stalling.Arm();
  ASSERT_TRUE(stalling.WaitStalled());
  view.Engine().StopPlayback();
  EXPECT_FALSE(view.Engine().IsRunning());
  EXPECT_TRUE(view.Engine().HasThread());

  view.SelectDay(MakeInstant(2012, 12, 6));
  view.ClearDay();
  view.UnbindSlot(0);
  view.UnbindAll();
  view.Engine().StepToNextFrame();
  view.Engine().SeekTo(At(day, 8, 1, 0, 0), 0, false, true);
  const int stopsBefore = panel.stops;
  view.Engine().StartPlayback();
  EXPECT_EQ(panel.stops, stopsBefore + 1);
  EXPECT_FALSE(view.Engine().IsRunning());
  EXPECT_EQ(boxes.texts, std::vector<std::string>(7, kPlaybackNotEndedMessage));
  EXPECT_EQ(view.Slot(0).state, kSlotBound);
  EXPECT_EQ(view.Slot(0).recordings.dayFiles.data(), files);
  EXPECT_TRUE(view.Day().dayLoaded);

  stalling.Release();
  // Bounded by the guard: the released thread ends within its next tick.
  for (int i = 0; i < 60000 && view.Engine().ThreadLingers(); ++i) std::this_thread::sleep_for(milliseconds(1));
  EXPECT_FALSE(view.Engine().HasThread());
  view.UnbindSlot(0);
  EXPECT_EQ(view.Slot(0).state, kSlotUnbound);
  EXPECT_EQ(boxes.texts.size(), 7u);
}

// A view destroyed while its thread is stuck waits for the thread to end
// before it frees the slots (under AddressSanitizer, a thread left running
// on a freed view is reported).
TEST(PlaybackEngineTeardown, AViewWaitsForAStuckThreadBeforeItGoes) {
  TempDir dir;
  const Instant day = MakeInstant(2012, 12, 5);
  WriteCameraDay(dir.Path(), "[Site] Cam", day, FramesEvery(500, {8, 0, 0, 0}, {8, 5, 0, 0}));
  StallingClock stalling;
  auto view = std::make_unique<CCameraView>();
  view->SetRootPath(dir.Path());
  view->Layout({0, 0, 800, 600});
  view->Engine().SetClock(&stalling);
  view->Engine().SetStopWait(milliseconds(20));
  view->BindSlot(0, "[Site] Cam", 0, -1, 3584);
  view->SelectDay(day);
  view->Engine().StartPlayback();
  stalling.Arm();
  ASSERT_TRUE(stalling.WaitStalled());
  // Released only after the stop wait has long run out.
  std::thread releaser([&] {
    std::this_thread::sleep_for(milliseconds(300));
    stalling.Release();
  });
  view.reset();
  releaser.join();
}

TEST_F(PlaybackEngineTest, AFrameFoundAgainIsPresentedWithoutDecodingItAgain) {
  Camera(0, {{8, 0, 0, 0}, {8, 0, 1, 0}});
  // Another camera with the same file names and frame times, in other colours.
  WriteCameraDay(dir.Path(), "[Site] Other", day, {{8, 0, 0, 0}, {8, 0, 1, 0}}, 24, 8);
  view.SelectDay(day);
  const uint64_t decoded = view.DecodedFrameCount();
  const size_t shown = presenter.EventsOf(0).size();
  Play(10);  // half a second: the same frame every tick
  EXPECT_EQ(view.DecodedFrameCount(), decoded);
  EXPECT_EQ(presenter.EventsOf(0).size(), shown);  // nor drawn again
  Play(15);  // into 08:00:01: one new frame
  EXPECT_EQ(view.DecodedFrameCount(), decoded + 1);
  // Rebinding the slot to a camera with identical paths below the root
  // still decodes its frame.
  view.BindSlot(0, "[Site] Other", 0, 0, 3584);
  view.SelectDay(day);
  EXPECT_EQ(presenter.EventsOf(0).back().width, 24);
}

TEST_F(PlaybackEngineTest, OnlyThePageIsDecodedWhileSlotsOffItFollowTheClock) {
  for (int slot = 0; slot < 8; ++slot) Camera(slot, FramesEvery(250, {8, 0, 0, 0}, {8, 0, 5, 0}));
  view.SelectDay(day);
  EXPECT_EQ(view.DecodedFrameCount(), 4u);  // the day's first frame in slots 0-3 only
  const Instant start = FrameTime(0);
  presenter.Clear();
  Play(40);  // two seconds at 1X
  size_t changes = 0;
  for (size_t i = 0; i < slot0Frames.size(); ++i) {
    if (slot0Frames[i] != (i == 0 ? start : slot0Frames[i - 1])) ++changes;
  }
  ASSERT_GT(changes, 0u);
  EXPECT_EQ(view.DecodedFrameCount(), 4 + 4 * changes);
  // One repaint for each tick that changed the page, holding all of its slots.
  ASSERT_EQ(presenter.repaints.size(), changes);
  EXPECT_EQ(presenter.repaints[0], (Rect{3, 3, 796, 581}));
  for (int slot = 0; slot < 8; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(FrameTime(slot), FrameTime(0));  // every slot follows the clock
    if (slot < 4) {
      EXPECT_EQ(presenter.EventsOf(slot).size(), changes);
      for (const auto& e : presenter.EventsOf(slot)) EXPECT_TRUE(e.batch);
    } else {
      EXPECT_TRUE(view.Slot(slot).frameShown);
      EXPECT_TRUE(presenter.EventsOf(slot).empty());
      EXPECT_EQ(view.Slot(slot).image, nullptr);  // no decoded picture off the page
    }
  }

  // Slot 5 comes onto the page: shown at once from its frame buffer, without
  // a lookup (the frame it holds stays) and without a tick.
  const Instant held = FrameTime(5);
  const uint64_t decoded = view.DecodedFrameCount();
  view.SetSplitMode(0);
  {
    std::lock_guard<std::mutex> layout(view.LayoutLock());
    view.SetFirstVisibleSlot(5);
  }
  view.Relayout();
  view.PresentPage();
  EXPECT_EQ(view.DecodedFrameCount(), decoded + 1);
  EXPECT_EQ(FrameTime(5), held);
  EXPECT_EQ(view.Slot(5).pictureFlag, kPictureShown);
  ASSERT_FALSE(presenter.EventsOf(5).empty());
  EXPECT_FALSE(presenter.EventsOf(5).back().empty);
  for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(view.Slot(slot).image, nullptr);
  // Single shows it larger than a quarter did: decoded at a larger scale.
  EXPECT_GT(presenter.EventsOf(5).back().decodedWidth, 0);
  EXPECT_GT(view.Slot(5).imageScale, 0);
}

TEST_F(PlaybackEngineTest, APictureThePresenterStillHoldsIsNeverOverwritten) {
  // Four cameras whose every frame has a colour of its own.
  const uint8_t shades[][3] = {{250, 10, 10}, {10, 250, 10}, {10, 10, 250}, {250, 250, 10}, {10, 250, 250}};
  for (int slot = 0; slot < 4; ++slot) {
    RurWriter writer;
    int k = slot;
    for (const FrameAt& f : FramesEvery(100, {8, 0, 0, 0}, {8, 0, 9, 900})) {
      const uint8_t* c = shades[k++ % 5];
      writer.AddFrame(f.minute, f.second, f.ms, SolidJpeg(64, 48, c[0], c[1], c[2]));
    }
    const std::string name = "[Site] Shade" + std::to_string(slot);
    writer.WriteTo(dir.Path() + "/" + name + "/20121205/" + RurFileName('A', 8, 0, 0));
    view.BindSlot(slot, name, 0, slot, 3584);
  }
  HoldingPresenter holding;
  view.SetPresenter(&holding);
  view.SelectDay(day);
  panel.speed = 4;  // 8X: a new frame every tick
  view.Engine().BeginClock();
  for (int tick = 0; tick < 30; ++tick) {
    clock.AdvanceMs(50);
    ASSERT_TRUE(view.Engine().Tick());
    ASSERT_TRUE(holding.Intact()) << "tick " << tick;
  }
  for (int slot = 0; slot < 4; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(holding.HeldCount(slot), HoldingPresenter::kHeld);
    // Buffers come back once let go: the pictures held, the one on show and
    // the one being decoded, not one per frame.
    EXPECT_LE(holding.Buffers(slot), HoldingPresenter::kHeld + 2);
  }
  // Off the page, the presenter is told to let go, and the slot keeps no buffer.
  {
    std::lock_guard<std::mutex> layout(view.LayoutLock());
    view.SetFirstVisibleSlot(4);
  }
  view.Relayout();
  view.PresentPage();
  for (int slot = 0; slot < 4; ++slot) {
    EXPECT_EQ(holding.HeldCount(slot), 0u);
    EXPECT_EQ(view.Slot(slot).image, nullptr);
    EXPECT_EQ(view.Slot(slot).buffers.Idle(), 0u);
  }
  view.SetPresenter(&presenter);
}

TEST_F(PlaybackEngineTest, TheFrameOnShowIsDecodedAgainOnlyWhenTheScaleItNeedsChanges) {
  WriteCameraDay(dir.Path(), "[Site] Big", day, {{8, 0, 0, 0}}, 1920, 1080);
  view.BindSlot(0, "[Site] Big", 0, 0, 3584);
  view.SelectDay(day);
  EXPECT_EQ(view.Slot(0).imageScale, 2);  // a quarter of 800 x 600
  struct Step {
    Rect client;
    int scale;
    int decodes;
  };
  const Step steps[] = {
      {{0, 0, 800, 600}, 2, 0},    // the same frame at the same size: nothing
      {{0, 0, 1600, 1200}, 4, 1},  // a larger window: decoded again, larger
      {{0, 0, 1400, 1100}, 4, 0},  // smaller, but 4/8 is still what it needs
      {{0, 0, 800, 600}, 2, 1},    // back down
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.client.right);
    const uint64_t before = view.DecodedFrameCount();
    view.Layout(step.client);
    view.PresentPage();
    EXPECT_EQ(view.DecodedFrameCount() - before, static_cast<uint64_t>(step.decodes));
    EXPECT_EQ(view.Slot(0).imageScale, step.scale);
    EXPECT_EQ(presenter.EventsOf(0).back().decodedWidth, 1920 * step.scale / 8);
  }
}

TEST_F(PlaybackEngineTest, ASlotComingOntoThePageWhilePlayingIsShownWithoutWaitingForATick) {
  for (int slot = 0; slot < 6; ++slot) Camera(slot, FramesEvery(100, {8, 0, 0, 0}, {8, 0, 30, 0}));
  view.SelectDay(day);
  // Ticks of 50 simulated ms, each really waiting 20 ms.
  SimulatedPlaybackClock slow(1'000'000'000, 0, 20);
  view.Engine().SetClock(&slow);
  view.Engine().StartPlayback();
  for (int wait = 0; wait < 5000 && panel.Times().size() < 3; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(view.Slot(5).image, nullptr);
  view.SetSplitMode(0);
  {
    std::lock_guard<std::mutex> layout(view.LayoutLock());
    view.SetFirstVisibleSlot(5);
  }
  view.Relayout();
  view.PresentPage();  // what the window does after a page change
  EXPECT_EQ(view.Slot(5).pictureFlag, kPictureShown);
  ASSERT_FALSE(presenter.EventsOf(5).empty());
  EXPECT_FALSE(presenter.EventsOf(5).back().empty);
  view.Engine().StopPlayback();
  view.Engine().SetClock(&clock);
}

// A simulated clock that notes every sleep of the playback thread, and a
// panel whose SetCurrentTime (called inside every tick) spends `workMs` of
// that clock, standing for the tick's work.
class SleepRecordingClock : public SimulatedPlaybackClock {
 public:
  SleepRecordingClock() : SimulatedPlaybackClock(1'000'000'000, 0, 1) {}
  void Sleep(int milliseconds) override {
    {
      std::lock_guard<std::mutex> lock(mutex);
      sleeps.push_back(milliseconds);
    }
    SimulatedPlaybackClock::Sleep(milliseconds);
  }
  std::vector<int> Sleeps() {
    std::lock_guard<std::mutex> lock(mutex);
    return sleeps;
  }

 private:
  std::mutex mutex;
  std::vector<int> sleeps;
};

class WorkingPanel : public PanelRecorder {
 public:
  WorkingPanel(SimulatedPlaybackClock& clock, int workMs) : clock_(clock), workMs_(workMs) {}
  void SetCurrentTime(const Instant& t) override {
    PanelRecorder::SetCurrentTime(t);
    clock_.AdvanceMs(workMs_);
  }

 private:
  SimulatedPlaybackClock& clock_;
  int workMs_;
};

TEST_F(PlaybackEngineTest, TheThreadBeginsATickEveryFiftyMillisecondsWhateverTheWork) {
  Camera(0, FramesEvery(100, {8, 0, 0, 0}, {8, 10, 0, 0}));
  view.SelectDay(day);
  const Instant start = view.Engine().CurrentTime();
  // Tick work -> the sleep that follows it.
  const std::pair<int, int> cases[] = {{0, 50}, {30, 20}, {44, 6}, {47, 5}, {120, 5}};
  for (const auto& [workMs, sleepMs] : cases) {
    SleepRecordingClock timed;
    WorkingPanel working(timed, workMs);
    view.SetControlPanel(&working);
    view.Engine().SetClock(&timed);
    view.Engine().SetCurrentTime(start);
    view.Engine().StartPlayback();
    for (int wait = 0; wait < 5000 && timed.Sleeps().size() < 4; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    view.Engine().StopPlayback();
    const std::vector<int> sleeps = timed.Sleeps();
    ASSERT_GE(sleeps.size(), 4u) << "work " << workMs;
    for (int got : sleeps) EXPECT_EQ(got, sleepMs) << "work " << workMs;
    // The recording time still follows the counter: from one tick to the
    // next it moves on by the work and the sleep between them.
    const std::vector<Instant> times = working.Times();
    ASSERT_GE(times.size(), 3u);
    EXPECT_EQ(Ticks(times[2]) - Ticks(times[1]), (workMs + sleepMs) * int64_t{10'000}) << "work " << workMs;
  }
  view.SetControlPanel(&panel);
  view.Engine().SetClock(&clock);
}

TEST_F(PlaybackEngineTest, WithNoDayLoadedPlaybackEndsAtTheFirstTick) {
  int ended = 0;
  Play(3, &ended);
  EXPECT_EQ(ended, 0);
}

}  // namespace
