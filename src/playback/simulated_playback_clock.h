#pragma once
// A clock that moves only when told: Sleep(ms) advances the counter by that
// many milliseconds' worth of counts, and Advance moves it by hand. With
// `realSleepMs` > 0 each Sleep also yields the thread for that long, so a
// running playback thread does not spin. Thread-safe.
#include <atomic>

#include "playback/playback_clock.h"

class SimulatedPlaybackClock : public IPlaybackClock {
 public:
  explicit SimulatedPlaybackClock(int64_t frequency = 1'000'000'000, int64_t start = 0,
                                  int realSleepMs = 0);
  int64_t Counter() override { return counter_.load(); }
  int64_t Frequency() override { return frequency_; }
  void Sleep(int milliseconds) override;
  void Advance(int64_t counts) { counter_ += counts; }
  void AdvanceMs(int milliseconds);

 private:
  const int64_t frequency_;
  const int realSleepMs_;
  std::atomic<int64_t> counter_;
};
