/*
 * Time moves only through Sleep and the advance calls, which convert milliseconds to counts. The
 * optional real pause only keeps a polling thread from spinning.
 */
#include "playback/simulated_playback_clock.h"

#include <chrono>
#include <thread>

SimulatedPlaybackClock::SimulatedPlaybackClock(int64_t frequency, int64_t start, int realSleepMs)
    : frequency_(frequency > 0 ? frequency : 1), realSleepMs_(realSleepMs), counter_(start) {}

// With frequency 1500 and 3 ms: 1 * 3 + 500 * 3 / 1000 = 4 counts; the exact 4.5 is truncated.
void SimulatedPlaybackClock::AdvanceMs(int milliseconds) {
  // frequency * ms / 1000 without overflow for any frequency
  counter_ += frequency_ / 1000 * milliseconds + frequency_ % 1000 * milliseconds / 1000;
}

void SimulatedPlaybackClock::Sleep(int milliseconds) {
  AdvanceMs(milliseconds);
  if (realSleepMs_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(realSleepMs_));
}
