#pragma once
// A calendar time with milliseconds, in the eight fields of the Windows
// SYSTEMTIME record, and its exact conversion to and from the 64-bit count of
// 100-ns ticks since 1601-01-01 00:00:00 (proleptic Gregorian calendar).
// Recording times are local wall-clock times; no time zone is applied.
#include <cstdint>
#include <iosfwd>
#include <string>

struct Instant {
  uint16_t wYear = 0;
  uint16_t wMonth = 0;
  uint16_t wDayOfWeek = 0;  // 0 = Sunday
  uint16_t wDay = 0;
  uint16_t wHour = 0;
  uint16_t wMinute = 0;
  uint16_t wSecond = 0;
  uint16_t wMilliseconds = 0;
};

bool operator==(const Instant& a, const Instant& b);

constexpr int64_t kTicksPerMillisecond = 10'000;
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

// SystemTimeToFileTime: false when a field is out of range (year 1601-30827,
// month 1-12, day within the month, hour < 24, minute < 60, second < 60,
// milliseconds < 1000). wDayOfWeek is ignored.
bool InstantToTicks(const Instant& t, int64_t& ticks);
// FileTimeToSystemTime: false for a negative count or one past year 30827.
// Fills the day of week.
bool TicksToInstant(int64_t ticks, Instant& t);

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);  // 0 for a month outside 1-12
int DayOfWeek(int year, int month, int day);  // 0 = Sunday

// Builds a normalised instant (fields carried over, day of week filled in).
// Out-of-range results give an all-zero instant.
Instant MakeInstant(int year, int month, int day, int hour = 0, int minute = 0,
                    int second = 0, int millisecond = 0);
// Adds a signed number of 100-ns ticks; false when the result leaves the
// representable range.
bool AddTicks(const Instant& t, int64_t delta, Instant& out);
bool SameDate(const Instant& a, const Instant& b);
Instant LocalNow();

// "YYYY-MM-DD HH:MM:SS.mmm"
std::string FormatInstant(const Instant& t);
// Parses "YYYYMMDD" into that day at 00:00:00.000; false when malformed.
bool ParseDay(const std::string& text, Instant& day);
// Parses "HH:MM:SS[.mmm]" into the time fields of `t`; false when malformed.
bool ParseTimeOfDay(const std::string& text, Instant& t);

void PrintTo(const Instant& t, std::ostream* os);
