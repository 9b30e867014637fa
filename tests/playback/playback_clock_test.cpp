#include "playback/playback_clock.h"

#include <gtest/gtest.h>

#include <random>

#include "playback/simulated_playback_clock.h"

namespace {

// The formula in 128-bit arithmetic: multiply first, divide last, toward zero.
__int128 Reference(int64_t delta, int speed, int64_t frequency) {
  return static_cast<__int128>(delta) * speed * 10'000'000 / frequency;
}

TEST(PlaybackClockTest, MatchesWideArithmeticForAnyFrequency) {
  const int64_t frequencies[] = {1,        3,          1000,        3'579'545,   14'318'180,
                                 1'000'000'000, 2'999'999'999, 10'000'000'019, (int64_t{1} << 62) + 7,
                                 INT64_MAX};
  const int speeds[] = {-64, -8, -1, 1, 2, 16, 64};
  std::mt19937_64 rng(12345);
  for (int64_t f : frequencies) {
    // A whole day at 64X and the counter values a long-running machine has.
    const int64_t day = f > INT64_MAX / 86400 ? INT64_MAX : f * 86400;
    for (int speed : speeds) {
      for (int i = 0; i < 200; ++i) {
        int64_t delta = static_cast<int64_t>(rng() % static_cast<uint64_t>(day));
        if (i == 0) delta = day;
        if (i == 1) delta = f - 1;
        if (i % 7 == 3) delta = -delta;
        int64_t got = 0;
        const __int128 want = Reference(delta, speed, f);
        ASSERT_TRUE(ElapsedPlaybackTicks(delta, speed, f, got)) << f << " " << speed << " " << delta;
        ASSERT_EQ(static_cast<__int128>(got), want) << f << " " << speed << " " << delta;
      }
    }
  }
}

TEST(PlaybackClockTest, RefusesWhatDoesNotFit) {
  int64_t ticks = 0;
  EXPECT_FALSE(ElapsedPlaybackTicks(10, 1, 0, ticks));
  EXPECT_FALSE(ElapsedPlaybackTicks(INT64_MAX, 64, 1, ticks));  // result beyond int64
  EXPECT_TRUE(ElapsedPlaybackTicks(INT64_MAX, 64, INT64_MAX, ticks));
  EXPECT_EQ(ticks, 640'000'000);
}

TEST(PlaybackClockTest, TheSleepAfterATickFillsItsPeriod) {
  struct Case {
    int64_t counts;
    int64_t frequency;
    int sleepMs;
  };
  const Case cases[] = {
      {0, 1'000'000'000, 50},                 // no work: the whole period
      {30'000'000, 1'000'000'000, 20},        // a 30 ms tick
      {30'999'999, 1'000'000'000, 20},        // whole milliseconds spent
      {107'387, 3'579'545, 20},               // 30 ms of a 3.58 MHz counter
      {44'999'999, 1'000'000'000, 6},
      {45'000'000, 1'000'000'000, 5},         // from here on the minimum
      {49'000'000, 1'000'000'000, 5},
      {700'000'000, 1'000'000'000, 5},        // far longer than the period
      {INT64_MAX, 1'000'000'000, 5},
      {INT64_MAX, 1, 50},                     // cannot be converted: the period
      {-1'000'000, 1'000'000'000, 50},        // counter went backwards
      {30, 0, 50},                            // no frequency
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SleepAfterTickMs(c.counts, c.frequency, 50, 5), c.sleepMs) << c.counts << " / " << c.frequency;
  }
}

TEST(PlaybackClockTest, SimulatedClockAdvancesByMilliseconds) {
  SimulatedPlaybackClock clock(3'579'545, 1'000'000'000'000);
  clock.Sleep(50);
  clock.Sleep(950);
  EXPECT_EQ(clock.Counter() - 1'000'000'000'000, 178'977 + 3'400'567);
  int64_t ticks = 0;
  ASSERT_TRUE(ElapsedPlaybackTicks(clock.Counter() - 1'000'000'000'000, 1, clock.Frequency(), ticks));
  EXPECT_NEAR(static_cast<double>(ticks), 1e7, 10);
}

}  // namespace
