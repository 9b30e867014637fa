/*
 * Converts between calendar fields and 100-ns ticks since 1601 by way of day numbers counted from
 * 1970-01-01. DaysFromCivil and CivilFromDays map dates to and from those numbers, and kEpoch1601
 * moves the origin to 1601. Validation, arithmetic, parsing and day-of-week all build on
 * InstantToTicks and TicksToInstant. MakeInstant normalises overflowing fields by going through
 * ticks.
 */
#include "platform/instant.h"

#include <cstdio>
#include <ctime>
#include <ostream>

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day at the end of the year; January and
  // February belong to the year before.
  y -= m <= 2;
  // Rounds toward minus infinity for negative years.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day within the March-based year: 1 March gives 0, and 1 January (month index 10) gives
  // (1530+2)/5 = 306.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the March-based day number of 1970-01-01, so that date gives 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  // Moves to the same March-based origin that DaysFromCivil uses.
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Year within the era, correcting for the leap days at the 4-, 100- and 400-year steps.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // January and February move back into the following January-based year.
  y += m <= 2;
}

// The value is -134774: 369 years of 365 days plus 89 leap days.
const int64_t kEpoch1601 = DaysFromCivil(1601, 1, 1);  // days 1601-01-01 -> 1970-01-01
constexpr int kMaxYear = 30827;

}  // namespace

// Compares wDayOfWeek as well, so an instant with a stale day of week differs from the normalised
// one.
bool operator==(const Instant& a, const Instant& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDayOfWeek == b.wDayOfWeek &&
         a.wDay == b.wDay && a.wHour == b.wHour && a.wMinute == b.wMinute &&
         a.wSecond == b.wSecond && a.wMilliseconds == b.wMilliseconds;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDays[month - 1];
}

int DayOfWeek(int year, int month, int day) {
  const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  // 1970-01-01 was a Thursday (4).
  int64_t w = (days + 4) % 7;
  // C++ % keeps the sign of a negative count. For 1969-12-31, days is -1, and (-1+4)%7 = 3 gives
  // Wednesday.
  if (w < 0) w += 7;
  return static_cast<int>(w);
}

bool InstantToTicks(const Instant& t, int64_t& ticks) {
  // Because the day is checked with DaysInMonth, 29 February passes only in leap years.
  if (t.wYear < 1601 || t.wYear > kMaxYear || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 ||
      t.wDay > DaysInMonth(t.wYear, t.wMonth) || t.wHour > 23 || t.wMinute > 59 ||
      t.wSecond > 59 || t.wMilliseconds > 999)
    return false;
  const int64_t days = DaysFromCivil(t.wYear, t.wMonth, t.wDay) - kEpoch1601;
  const int64_t seconds = days * 86400 + t.wHour * 3600 + t.wMinute * 60 + t.wSecond;
  // 1601-01-02 00:00:00.001 gives 864,000,000,000 + 10,000 ticks.
  ticks = seconds * kTicksPerSecond + int64_t{t.wMilliseconds} * kTicksPerMillisecond;
  return true;
}

bool TicksToInstant(int64_t ticks, Instant& t) {
  // Negative counts are refused first, so the truncating / and % below act as floor division.
  if (ticks < 0) return false;
  const int64_t days = ticks / kTicksPerDay;
  int64_t rest = ticks % kTicksPerDay;
  int64_t y;
  unsigned m, d;
  CivilFromDays(days + kEpoch1601, y, m, d);
  // Only the upper bound can fail here, because non-negative ticks never fall before 1601.
  if (y > kMaxYear) return false;
  Instant r;
  r.wYear = static_cast<uint16_t>(y);
  r.wMonth = static_cast<uint16_t>(m);
  r.wDay = static_cast<uint16_t>(d);
  // 1601-01-01 was a Monday (1).
  r.wDayOfWeek = static_cast<uint16_t>((days + 1) % 7);
  r.wHour = static_cast<uint16_t>(rest / (3600 * kTicksPerSecond));
  rest %= 3600 * kTicksPerSecond;
  r.wMinute = static_cast<uint16_t>(rest / (60 * kTicksPerSecond));
  rest %= 60 * kTicksPerSecond;
  r.wSecond = static_cast<uint16_t>(rest / kTicksPerSecond);
  rest %= kTicksPerSecond;
  r.wMilliseconds = static_cast<uint16_t>(rest / kTicksPerMillisecond);
  // `t` is written only on success.
  t = r;
  return true;
}

Instant MakeInstant(int year, int month, int day, int hour, int minute, int second,
                    int millisecond) {
  Instant out;
  // Only the year and month are range-checked. Day, hour, minute, second and millisecond may
  // overflow or be negative, and they carry into the neighbouring fields through the tick count.
  if (year < 1601 || year > kMaxYear || month < 1 || month > 12) return out;
  // Starts from the first of the month and adds day-1 days, so 32 January lands on 1 February.
  const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), 1) - kEpoch1601 + (day - 1);
  const int64_t ms = ((days * 24 + hour) * 60 + minute) * 60'000 + int64_t{second} * 1000 + millisecond;
  // A carried result before 1601 or past 30827 gives the all-zero instant.
  if (!TicksToInstant(ms * kTicksPerMillisecond, out)) return Instant{};
  return out;
}

bool AddTicks(const Instant& t, int64_t delta, Instant& out) {
  int64_t ticks;
  if (!InstantToTicks(t, ticks)) return false;
  // Guards against overflow of a positive delta. A negative delta cannot overflow because ticks is
  // non-negative here, and a result below zero is refused by TicksToInstant.
  if ((delta > 0 && ticks > INT64_MAX - delta)) return false;
  return TicksToInstant(ticks + delta, out);
}

// Ignores the time fields and the day of week.
bool SameDate(const Instant& a, const Instant& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay;
}

Instant LocalNow() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  // Milliseconds come from the same clock reading as the seconds, and MakeInstant fills in the day
  // of week.
  return MakeInstant(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                     local.tm_min, local.tm_sec, static_cast<int>(ts.tv_nsec / 1'000'000));
}

std::string FormatInstant(const Instant& t) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u:%02u.%03u", t.wYear, t.wMonth, t.wDay,
                t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
  return buf;
}

bool ParseDay(const std::string& text, Instant& day) {
  if (text.size() != 8) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  const int y = std::stoi(text.substr(0, 4)), m = std::stoi(text.substr(4, 2)),
            d = std::stoi(text.substr(6, 2));
  // Four digits cap the year at 9999, inside the conversion limit.
  if (y < 1601 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return false;
  day = MakeInstant(y, m, d);
  return true;
}

bool ParseTimeOfDay(const std::string& text, Instant& t) {
  unsigned h = 0, mi = 0, s = 0, ms = 0;
  char tail = 0;
  // sscanf returns 3 for "HH:MM:SS" and 4 with milliseconds. A fifth conversion means trailing
  // text, which is refused.
  int n = std::sscanf(text.c_str(), "%2u:%2u:%2u.%3u%c", &h, &mi, &s, &ms, &tail);
  // The length checks require full-width fields: "1:02:03" scans 3 values but has length 7.
  if (n == 3 && text.size() != 8) return false;
  if (n != 3 && n != 4) return false;
  // Milliseconds need exactly three digits, so "12:00:00.5" (length 10) fails.
  if (n == 4 && text.size() != 12) return false;
  if (h > 23 || mi > 59 || s > 59 || ms > 999) return false;
  // Only the time fields change; the date and day of week in `t` are kept.
  t.wHour = static_cast<uint16_t>(h);
  t.wMinute = static_cast<uint16_t>(mi);
  t.wSecond = static_cast<uint16_t>(s);
  t.wMilliseconds = static_cast<uint16_t>(ms);
  return true;
}

void PrintTo(const Instant& t, std::ostream* os) {
  *os << FormatInstant(t) << " (dow " << t.wDayOfWeek << ")";
}
