#include "playback/playback_clock.h"

#include <limits>

namespace {

// floor(r * m / f) for r < f, with m < 2^31 and f < 2^63, in 64-bit words:
// r = r1 * 2^31 + r0 splits the product, and the part that would overflow is
// divided bit by bit (each step doubles a remainder below f).
uint64_t MulDivBelow(uint64_t r, uint64_t m, uint64_t f) {
  const uint64_t r1 = r >> 31;
  const uint64_t r0 = r & 0x7FFFFFFFu;
  const uint64_t a = r1 * m;  // < 2^32 * 2^31
  uint64_t q = a / f;
  uint64_t rem = a % f;
  for (int i = 0; i < 31; ++i) {  // (q, rem) of a * 2^31 / f
    q <<= 1;
    rem <<= 1;  // rem < f < 2^63, so no overflow
    if (rem >= f) {
      rem -= f;
      q |= 1;
    }
  }
  const uint64_t b = r0 * m;  // < 2^62
  // rem + b < 2^63 + 2^62 fits in 64 bits
  const uint64_t sum = rem + b;
  return q + sum / f;
}

}  // namespace

bool ElapsedPlaybackTicks(int64_t counterDelta, int speed, int64_t frequency, int64_t& ticks) {
  if (frequency < 1) return false;
  const bool negative = (counterDelta < 0) != (speed < 0);
  const uint64_t d = counterDelta < 0 ? 0 - static_cast<uint64_t>(counterDelta)
                                      : static_cast<uint64_t>(counterDelta);
  const uint64_t s = speed < 0 ? 0 - static_cast<uint64_t>(static_cast<int64_t>(speed))
                               : static_cast<uint64_t>(speed);
  const uint64_t m = s * 10'000'000u;
  if (m >= (uint64_t{1} << 31)) return false;  // |speed| above 214, far beyond 64X
  const uint64_t f = static_cast<uint64_t>(frequency);
  const uint64_t whole = d / f;
  const uint64_t rest = d % f;
  constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  if (m != 0 && whole > kMax / m) return false;
  uint64_t magnitude = whole * m;
  const uint64_t frac = MulDivBelow(rest, m, f);
  if (frac > kMax - magnitude) return false;
  magnitude += frac;
  ticks = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

int SleepAfterTickMs(int64_t tickCounts, int64_t frequency, int periodMs, int minimumMs) {
  int64_t ticks = 0;  // 100-ns units
  if (tickCounts < 0 || !ElapsedPlaybackTicks(tickCounts, 1, frequency, ticks)) return periodMs;
  const int64_t spentMs = ticks / 10'000;
  if (spentMs >= periodMs - minimumMs) return minimumMs;
  return periodMs - static_cast<int>(spentMs);
}
