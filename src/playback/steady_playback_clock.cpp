/*
 * Reads steady_clock as nanoseconds since its unspecified epoch, so only differences are
 * meaningful, and sleeps for real.
 */
#include "playback/steady_playback_clock.h"

#include <chrono>
#include <thread>

int64_t SteadyPlaybackClock::Counter() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void SteadyPlaybackClock::Sleep(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
