#pragma once
// The playback thread's time source: a high-resolution counter with its
// frequency, and a sleep. The program uses SteadyPlaybackClock; tests and
// tools use SimulatedPlaybackClock for repeatable runs.
#include <cstdint>

class IPlaybackClock {
 public:
  virtual ~IPlaybackClock() = default;
  virtual int64_t Counter() = 0;
  virtual int64_t Frequency() = 0;  // counts per second, > 0
  virtual void Sleep(int milliseconds) = 0;
};

// Recording time covered by `counterDelta` counts at `speed`: the exact value
// of counterDelta * speed * 10^7 / frequency in 100-ns units, truncated toward
// zero, computed without overflowing any intermediate. False for a frequency
// below 1 or a result outside int64.
bool ElapsedPlaybackTicks(int64_t counterDelta, int speed, int64_t frequency, int64_t& ticks);

// How long the playback thread sleeps after a tick that took `tickCounts`
// counts of a `frequency` counter, so that the next tick begins `periodMs`
// after this one began: periodMs minus the tick's time in whole
// milliseconds, never less than `minimumMs` (the user-interface thread must
// get the view's locks between ticks) nor more than periodMs (a counter
// that went backwards, or a frequency below 1).
int SleepAfterTickMs(int64_t tickCounts, int64_t frequency, int periodMs, int minimumMs);
