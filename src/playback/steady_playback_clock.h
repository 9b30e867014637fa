#pragma once
// The real clock: std::chrono::steady_clock in nanoseconds (frequency 10^9).
#include "playback/playback_clock.h"

class SteadyPlaybackClock : public IPlaybackClock {
 public:
  int64_t Counter() override;
  int64_t Frequency() override { return 1'000'000'000; }
  void Sleep(int milliseconds) override;
};
