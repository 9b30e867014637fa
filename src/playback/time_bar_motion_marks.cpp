/*
 * Holds, per view slot, the per-second marks of one day from a motion search, and derives which
 * minutes and hours contain any marked second. SetMarks takes the vector by move and rebuilds 0/1
 * minute and hour flags. A wrong-sized vector or Clear resets the slot, and Marks treats an empty
 * seconds vector as no search. Every query and the Next/Prev scans go through Marks, so an empty
 * or out-of-range slot yields false or no value.
 */
#include "playback/time_bar_motion_marks.h"

#include <algorithm>
#include <utility>

namespace {
constexpr int kSecondsPerDay = 86400;
}  // namespace

TimeBarMotionMarks::TimeBarMotionMarks() : slots_(kTimeBarSlots) {}

void TimeBarMotionMarks::SetMarks(int slot, std::vector<uint16_t> seconds) {
  if (slot < 0 || slot >= kTimeBarSlots) return;
  SlotMarks& m = slots_[slot];
  // The indexing below assumes a full day, so a vector of any other size empties the slot instead.
  if (seconds.size() != kSecondsPerDay) {
    m = SlotMarks{};
    return;
  }
  m.seconds = std::move(seconds);
  m.minutes.assign(1440, 0);
  m.hours.assign(24, 0);
  for (int s = 0; s < kSecondsPerDay; ++s) {
    if (!m.seconds[s]) continue;
    // Second 3725 flags minute 62 (01:02) and hour 1.
    m.minutes[s / 60] = 1;
    m.hours[s / 3600] = 1;
  }
}

void TimeBarMotionMarks::Clear(int slot) {
  if (slot >= 0 && slot < kTimeBarSlots) slots_[slot] = SlotMarks{};
}

const TimeBarMotionMarks::SlotMarks* TimeBarMotionMarks::Marks(int slot) const {
  if (slot < 0 || slot >= kTimeBarSlots || slots_[slot].seconds.empty()) return nullptr;
  return &slots_[slot];
}

bool TimeBarMotionMarks::HasMarks(int slot) const { return Marks(slot) != nullptr; }

bool TimeBarMotionMarks::Hour(int slot, int hour) const {
  const SlotMarks* m = Marks(slot);
  return m && hour >= 0 && hour < 24 && m->hours[hour];
}

bool TimeBarMotionMarks::Minute(int slot, int hour, int minute) const {
  const SlotMarks* m = Marks(slot);
  return m && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && m->minutes[hour * 60 + minute];
}

bool TimeBarMotionMarks::Second(int slot, int hour, int minute, int second) const {
  const SlotMarks* m = Marks(slot);
  return m && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
         m->seconds[hour * 3600 + minute * 60 + second];
}

std::optional<int> TimeBarMotionMarks::Next(int slot, int secondOfDay) const {
  const SlotMarks* m = Marks(slot);
  if (!m) return std::nullopt;
  // The scan starts just after the given second, clamped to 0: from -5 it begins at 0, and from
  // 86399 it finds nothing.
  for (int s = std::max(secondOfDay + 1, 0); s < kSecondsPerDay; ++s)
    if (m->seconds[s]) return s;
  return std::nullopt;
}

std::optional<int> TimeBarMotionMarks::Prev(int slot, int secondOfDay) const {
  const SlotMarks* m = Marks(slot);
  if (!m) return std::nullopt;
  // Clamping to the day's last second lets a time past the end still find the latest mark; from 0
  // the loop starts at -1 and finds nothing.
  for (int s = std::min(secondOfDay - 1, kSecondsPerDay - 1); s >= 0; --s)
    if (m->seconds[s]) return s;
  return std::nullopt;
}
