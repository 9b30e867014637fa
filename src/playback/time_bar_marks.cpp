/*
 * Keeps each slot's per-second day map and condenses it into minute and hour marks, so the time
 * bar can colour cells at three levels. SetDayMap zeroes the slot's summaries and rebuilds them:
 * each minute is the bitwise OR of its 60 seconds, and each hour is the OR of its 60 minutes.
 * Second marks are not copied; they are read straight from the kept map. Every accessor
 * bounds-checks and returns 0 for out-of-range input, and the Any and First helpers scan through
 * those accessors.
 */
#include "playback/time_bar_marks.h"

#include <algorithm>

namespace {

constexpr int kHours = 24;
// 24 × 60, the stride of one slot in minuteMarks_.
constexpr int kMinutesPerDay = 1440;

bool ValidSlot(int slot) { return slot >= 0 && slot < kTimeBarSlots; }
bool ValidHour(int hour) { return hour >= 0 && hour < kHours; }
bool ValidSixty(int value) { return value >= 0 && value < 60; }

}  // namespace

TimeBarMarks::TimeBarMarks()
    : dayMaps_(kTimeBarSlots, nullptr),
      hourMarks_(kTimeBarSlots * kHours, 0),
      minuteMarks_(kTimeBarSlots * kMinutesPerDay, 0) {}

const uint16_t* TimeBarMarks::DayMapOf(int slot) const { return ValidSlot(slot) ? dayMaps_[slot] : nullptr; }

void TimeBarMarks::SetDayMap(int slot, const uint16_t* dayMap) {
  if (!ValidSlot(slot)) return;
  dayMaps_[slot] = dayMap;
  // Slot 2's hours start at index 48 and its minutes at index 2880.
  uint16_t* hours = &hourMarks_[slot * kHours];
  uint16_t* minutes = &minuteMarks_[slot * kMinutesPerDay];
  // Clearing first means a null map leaves the slot all zero instead of keeping the previous day's
  // marks.
  std::fill(hours, hours + kHours, 0);
  std::fill(minutes, minutes + kMinutesPerDay, 0);
  if (!dayMap) return;
  for (int h = 0; h < kHours; ++h) {
    for (int m = 0; m < 60; ++m) {
      // Minute m of hour h begins at second h*3600 + m*60, so 01:02 starts at 3720.
      const uint16_t* seconds = dayMap + h * 3600 + m * 60;
      uint16_t mark = 0;
      // OR keeps every bit set in any second: seconds holding 1 and 2 give 3, which is drawn pink,
      // while seconds of only 0 and 1 give 1, which is drawn green.
      for (int s = 0; s < 60; ++s) mark |= seconds[s];
      minutes[h * 60 + m] = mark;
      // An hour's mark is the OR of its minutes, built in the same pass.
      hours[h] |= mark;
    }
  }
}

uint16_t TimeBarMarks::HourMark(int slot, int hour) const {
  return ValidSlot(slot) && ValidHour(hour) ? hourMarks_[slot * kHours + hour] : 0;
}

uint16_t TimeBarMarks::MinuteMark(int slot, int hour, int minute) const {
  if (!ValidSlot(slot) || !ValidHour(hour) || !ValidSixty(minute)) return 0;
  return minuteMarks_[slot * kMinutesPerDay + hour * 60 + minute];
}

uint16_t TimeBarMarks::SecondMark(int slot, int hour, int minute, int second) const {
  if (!ValidSlot(slot) || !ValidHour(hour) || !ValidSixty(minute) || !ValidSixty(second)) return 0;
  const uint16_t* dayMap = dayMaps_[slot];
  // Seconds come from the kept map itself, so that memory must stay valid while it is set for the
  // slot.
  return dayMap ? dayMap[hour * 3600 + minute * 60 + second] : 0;
}

bool TimeBarMarks::AnyHourMarked(int slot) const {
  for (int h = 0; h < kHours; ++h)
    if (HourMark(slot, h) != 0) return true;
  return false;
}

bool TimeBarMarks::AnyMinuteMarked(int slot, int hour) const {
  for (int m = 0; m < 60; ++m)
    if (MinuteMark(slot, hour, m) != 0) return true;
  return false;
}

int TimeBarMarks::FirstMarkedMinute(int slot, int hour) const {
  for (int m = 0; m < 60; ++m)
    if (MinuteMark(slot, hour, m) != 0) return m;
  // Also 0 when the hour holds no mark, so AnyMinuteMarked is what tells the two cases apart.
  return 0;
}

int TimeBarMarks::FirstMarkedSecond(int slot, int hour, int minute) const {
  for (int s = 0; s < 60; ++s)
    if (SecondMark(slot, hour, minute, s) != 0) return s;
  return 0;
}
