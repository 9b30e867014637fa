/*
 * Tests for the Instant calendar helpers: conversion between broken-down instants (year, month,
 * day of week, day, hour, minute, second, millisecond) and a tick count from 1601-01-01,
 * day-of-week and month-length rules, range checks, normalisation and text parsing. Each test
 * builds its values with the helpers themselves, so the tests also check that these functions
 * agree with each other.
 */
#include "platform/instant.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Tick 0 is 1601-01-01 00:00. The 1970 case fixes the tick at 100 ns: 11644473600 s times 10^7
// gives 116444736000000000.
TEST(Instant, KnownTickCounts) {
  struct Case {
    Instant t;
    int64_t ticks;
  } cases[] = {
      {{1601, 1, 1, 1, 0, 0, 0, 0}, 0},
      // 1970-01-01 is 11644473600 s after 1601-01-01.
      {{1970, 1, 4, 1, 0, 0, 0, 0}, 116444736000000000},
  };
  int64_t ticks = -1;
  ASSERT_TRUE(InstantToTicks(cases[0].t, ticks));
  EXPECT_EQ(ticks, 0);
  ASSERT_TRUE(InstantToTicks(cases[1].t, ticks));
  EXPECT_EQ(ticks, cases[1].ticks);
  // The conversion back must also fill the day of week (4 for 1970-01-01), because the equality
  // compares every field.
  Instant back;
  ASSERT_TRUE(TicksToInstant(ticks, back));
  EXPECT_EQ(back, cases[1].t);
}

// Days count from Sunday as 0, as the Saturday 6 and Monday 1 cases show. February follows the
// Gregorian rule: 2000 is divisible by 400 and leaps, 1900 only by 100 and does not. An
// out-of-range month gives 0.
TEST(Instant, DayOfWeekAndMonthLengths) {
  EXPECT_EQ(DayOfWeek(2012, 12, 1), 6);   // Saturday
  EXPECT_EQ(DayOfWeek(2012, 12, 5), 3);   // Wednesday
  EXPECT_EQ(DayOfWeek(1601, 1, 1), 1);    // Monday
  EXPECT_EQ(DayOfWeek(2026, 12, 12), 6);  // Saturday
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2012, 2), 29);
  EXPECT_EQ(DaysInMonth(2013, 2), 28);
  EXPECT_EQ(DaysInMonth(2012, 13), 0);
}

TEST(Instant, RejectsFieldsOutOfRange) {
  int64_t ticks = 0;
  // One bad field per case: year before 1601, month 0 or 13, February 29 in a common year, day 0,
  // hour 24, minute 60, second 60, millisecond 1000.
  const Instant bad[] = {
      {1600, 12, 0, 31, 0, 0, 0, 0}, {2012, 0, 0, 1, 0, 0, 0, 0},  {2012, 13, 0, 1, 0, 0, 0, 0},
      {2013, 2, 0, 29, 0, 0, 0, 0},  {2012, 1, 0, 0, 0, 0, 0, 0},  {2012, 1, 0, 1, 24, 0, 0, 0},
      {2012, 1, 0, 1, 0, 60, 0, 0},  {2012, 1, 0, 1, 0, 0, 60, 0}, {2012, 1, 0, 1, 0, 0, 0, 1000},
  };
  for (const Instant& t : bad) EXPECT_FALSE(InstantToTicks(t, ticks)) << FormatInstant(t);
  Instant out;
  // Negative ticks fall before 1601 and have no instant.
  EXPECT_FALSE(TicksToInstant(-1, out));
}

TEST(Instant, RoundTripIsExactForRandomTicks) {
  // The fixed seed makes any failing tick reproducible.
  std::mt19937_64 rng(12345);
  int64_t maxTicks = 0;
  // The upper bound is the last millisecond of year 30827. It passes with day of week 0, so that
  // field is not among the checked ones.
  ASSERT_TRUE(InstantToTicks({30827, 12, 0, 31, 23, 59, 59, 999}, maxTicks));
  std::uniform_int_distribution<int64_t> dist(0, maxTicks);
  for (int i = 0; i < 20000; ++i) {
    // Whole milliseconds: the instant keeps millisecond resolution.
    const int64_t ticks = dist(rng) / kTicksPerMillisecond * kTicksPerMillisecond;
    Instant t;
    ASSERT_TRUE(TicksToInstant(ticks, t));
    // TicksToInstant derives the weekday, and it must match DayOfWeek for the same date.
    EXPECT_EQ(t.wDayOfWeek, DayOfWeek(t.wYear, t.wMonth, t.wDay));
    int64_t back = -1;
    ASSERT_TRUE(InstantToTicks(t, back));
    ASSERT_EQ(back, ticks) << FormatInstant(t);
  }
}

TEST(Instant, MakeInstantNormalisesAndAddTicksCrossesMidnight) {
  // Day 32 of December rolls into 2013-01-02, a Wednesday (3).
  EXPECT_EQ(MakeInstant(2012, 12, 32), (Instant{2013, 1, 2, 1, 0, 0, 0, 0}));
  EXPECT_EQ(MakeInstant(2012, 12, 5, 3), (Instant{2012, 12, 3, 5, 3, 0, 0, 0}));
  Instant t;
  ASSERT_TRUE(AddTicks(MakeInstant(2012, 12, 31, 23, 59, 59, 999), kTicksPerMillisecond, t));
  EXPECT_EQ(t, MakeInstant(2013, 1, 1));
  ASSERT_TRUE(AddTicks(MakeInstant(2013, 1, 1), -kTicksPerSecond, t));
  EXPECT_EQ(t, MakeInstant(2012, 12, 31, 23, 59, 59));
  // One tick before 1601-01-01 cannot be represented, so AddTicks fails.
  EXPECT_FALSE(AddTicks(MakeInstant(1601, 1, 1), -1, t));
}

TEST(Instant, ParsesDaysAndTimes) {
  Instant day;
  EXPECT_TRUE(ParseDay("20121205", day));
  EXPECT_EQ(day, MakeInstant(2012, 12, 5));
  // A day must be exactly eight digits, YYYYMMDD, naming a real date.
  for (const char* bad : {"2012125", "201212055", "2012-12-", "20121232", "20130229", "abcdefgh"})
    EXPECT_FALSE(ParseDay(bad, day)) << bad;
  Instant t = day;
  // The parse keeps the date already in t and replaces only the time of day.
  EXPECT_TRUE(ParseTimeOfDay("07:59:30.250", t));
  EXPECT_EQ(t, MakeInstant(2012, 12, 5, 7, 59, 30, 250));
  EXPECT_TRUE(ParseTimeOfDay("23:59:59", t));
  // Without a fraction the milliseconds are reset, not kept from the earlier 250.
  EXPECT_EQ(t.wMilliseconds, 0);
  for (const char* bad : {"24:00:00", "12:60:00", "12:00:60", "12:00:00.1000", "12:00", "12:00:00x"})
    EXPECT_FALSE(ParseTimeOfDay(bad, t)) << bad;
}

}  // namespace
