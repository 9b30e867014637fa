// Starting and stopping the playback thread many times, with seeks, repaints,
// page changes, zoom and speed changes in between, while the decode pool
// works and a paint thread reads the pictures presented; and the pool alone.
// Meant to run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "playback/camera_view.h"
#include "playback/decode_pool.h"
#include "playback/playback_engine.h"
#include "playback/simulated_playback_clock.h"
#include "playback_fixture.h"
#include "temp_dir.h"

namespace {

// Keeps each slot's last picture as the display does, while a thread of its
// own takes, reads and lets go of them as the view's paint does, so buffers
// come back to their slots from another thread while the pool decodes.
class PaintingPresenter : public ISlotPresenter {
 public:
  PaintingPresenter() : painter_([this] { PaintLoop(); }) {}
  ~PaintingPresenter() override {
    stop_ = true;
    painter_.join();
  }
  void PresentPicture(int slot, const SlotPicture& picture, bool) override {
    SlotPicture previous;
    std::lock_guard<std::mutex> lock(mutex_);
    previous = std::move(shown_[slot]);
    shown_[slot] = picture;
  }
  void PresentEmpty(int slot, const Rect&, bool) override { ForgetSlot(slot); }
  void RepaintBatch(const Rect&) override {}
  void ForgetSlot(int slot) override {
    SlotPicture previous;
    std::lock_guard<std::mutex> lock(mutex_);
    previous = std::move(shown_[slot]);
    shown_[slot] = SlotPicture();
  }
  uint64_t Paints() const { return paints_.load(); }

 private:
  void PaintLoop() {
    while (!stop_) {
      std::array<SlotPicture, kSlotCount> pictures;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        pictures = shown_;
      }
      uint64_t sum = 0;
      for (const SlotPicture& p : pictures) {
        if (p.pixels == nullptr) continue;
        const size_t bytes = static_cast<size_t>(p.stride) * p.decodedHeight;
        for (size_t i = 0; i < bytes; i += 61) sum += p.pixels[i];
      }
      checksum_ += sum;
      ++paints_;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  std::mutex mutex_;
  std::array<SlotPicture, kSlotCount> shown_;  // guarded by mutex_
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> paints_{0};
  uint64_t checksum_ = 0;  // the paint thread's
  std::thread painter_;
};

TEST(PlaybackStressTest, StartStopAThousandTimesWithSeeksBetween) {
  TempDir dir;
  const Instant day = MakeInstant(2012, 12, 5);
  CCameraView view;
  PaintingPresenter presenter;
  PanelRecorder panel;
  EventsRecorder events;
  SimulatedPlaybackClock clock(1'000'000'000, 0, 0);
  view.SetRootPath(dir.Path());
  view.SetPresenter(&presenter);
  view.SetControlPanel(&panel);
  view.SetViewEvents(&events);
  view.Engine().SetClock(&clock);
  view.Layout({0, 0, 640, 480});
  for (int slot = 0; slot < 6; ++slot) {
    const std::string name = "[S] Cam" + std::to_string(slot);
    WriteCameraDay(dir.Path(), name, day, FramesEvery(250, {8, 0, 0, 0}, {8, 0, 20, 0}));
    view.BindSlot(slot, name, 0, slot, 3584);
  }
  view.SelectDay(day);

  const int speeds[] = {1, 8, 64, -1, -16};
  for (int i = 0; i < 1000; ++i) {
    panel.speed = speeds[i % 5];
    view.Engine().StartPlayback();
    ASSERT_TRUE(view.Engine().IsRunning());
    // What the UI thread does meanwhile: repaint slots, change the zoom, and
    // change the page (Single/2x2, paging), which decodes the slots that come
    // onto it while the thread's pool decodes its tick.
    {
      std::lock_guard<std::mutex> layout(view.LayoutLock());
      view.Slot(i % 4).zoomOn = (i % 3) == 0;
      view.Slot(i % 4).zoomLevel = i % 7 - 3;
      view.PresentSlotPictureLocked(i % 4);
    }
    if (i % 4 == 1) {
      view.SetSplitMode((i / 4) % 2);
      {
        std::lock_guard<std::mutex> layout(view.LayoutLock());
        view.SetFirstVisibleSlot((i / 8) % 6);
      }
      view.Relayout();
      view.PresentPage();
    }
    if (i % 10 == 0) {
      view.Layout({0, 0, 640, 480});
      // Let the thread tick at least once now and then (bounded wait).
      const size_t reports = panel.Times().size();
      for (int wait = 0; wait < 5000 && panel.Times().size() == reports; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    panel.speed = speeds[(i + 2) % 5];
    view.Engine().StopPlayback();
    ASSERT_FALSE(view.Engine().HasThread());
    view.Engine().SeekTo(At(day, 8, 0, i % 20, (i * 37) % 1000), i % 4, true, true);
  }
  view.SetSplitMode(1);
  EXPECT_FALSE(view.Engine().IsRunning());
  EXPECT_GT(panel.Times().size(), 1100u);  // seeks plus the thread's ticks
  EXPECT_GT(view.DecodedFrameCount(), 1000u);
  EXPECT_GT(presenter.Paints(), 0u);
  view.SetPresenter(nullptr);
}

TEST(DecodePoolTest, RunsEveryJobOnceAndServesTwoCallersInTurn) {
  CDecodePool pool(4);
  std::vector<std::atomic<int>> hits(64);
  std::atomic<int> total{0};
  auto caller = [&] {
    for (int round = 0; round < 200; ++round) {
      const int count = round % 9;  // 0 and 1 run on the caller alone
      pool.Run(count, [&](int k) {
        ++hits[k];
        ++total;
      });
    }
  };
  std::thread other(caller);
  caller();
  other.join();
  int expected = 0;
  for (int round = 0; round < 200; ++round) expected += 2 * (round % 9);
  EXPECT_EQ(total.load(), expected);
  // Job k ran once in every run that had more than k jobs.
  for (int k = 0; k < 8; ++k) {
    int runs = 0;
    for (int round = 0; round < 200; ++round) runs += (round % 9) > k ? 2 : 0;
    EXPECT_EQ(hits[k].load(), runs) << k;
  }
}

}  // namespace
