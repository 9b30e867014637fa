// Starting and stopping the playback thread many times, with seeks, repaints
// and speed changes in between. Meant to run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "playback/camera_view.h"
#include "playback/playback_engine.h"
#include "playback/simulated_playback_clock.h"
#include "playback_fixture.h"
#include "temp_dir.h"

namespace {

TEST(PlaybackStressTest, StartStopAThousandTimesWithSeeksBetween) {
  TempDir dir;
  const Instant day = MakeInstant(2012, 12, 5);
  CCameraView view;
  PresenterRecorder presenter;
  PanelRecorder panel;
  EventsRecorder events;
  SimulatedPlaybackClock clock(1'000'000'000, 0, 0);
  view.SetRootPath(dir.Path());
  view.SetPresenter(&presenter);
  view.SetControlPanel(&panel);
  view.SetViewEvents(&events);
  view.Engine().SetClock(&clock);
  view.Layout({0, 0, 640, 480});
  for (int slot = 0; slot < 4; ++slot) {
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
    // What the UI thread does meanwhile: repaint slots and change the zoom.
    {
      std::lock_guard<std::mutex> layout(view.LayoutLock());
      view.Slot(i % 4).zoomOn = (i % 3) == 0;
      view.PresentSlotPictureLocked(i % 4);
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
  EXPECT_FALSE(view.Engine().IsRunning());
  EXPECT_GT(panel.Times().size(), 1100u);  // seeks plus the thread's ticks
  EXPECT_GT(view.DecodedFrameCount(), 1000u);
}

}  // namespace
