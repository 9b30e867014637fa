#pragma once
// Motion-search marks of the time bar, per view slot: the seconds of the
// loaded day in which a motion search found motion (a copy of the search's
// result), with the minutes and hours that hold any, and the next or previous
// marked second from a time. Plain data: the control panel guards it with
// its lock.
#include <cstdint>
#include <optional>
#include <vector>

#include "playback/time_bar_marks.h"

class TimeBarMotionMarks {
 public:
  TimeBarMotionMarks();

  // Takes the search's per-second marks (86400 values; another size clears)
  // for `slot`. A slot outside 0-63 is ignored.
  void SetMarks(int slot, std::vector<uint16_t> seconds);
  void Clear(int slot);
  bool HasMarks(int slot) const;

  // False for a slot or time out of range.
  bool Hour(int slot, int hour) const;
  bool Minute(int slot, int hour, int minute) const;
  bool Second(int slot, int hour, int minute, int second) const;

  // The first marked second of the day after / the last one before
  // `secondOfDay`; none when there is no such second.
  std::optional<int> Next(int slot, int secondOfDay) const;
  std::optional<int> Prev(int slot, int secondOfDay) const;

 private:
  struct SlotMarks {
    std::vector<uint16_t> seconds;  // empty when the slot has no search
    std::vector<uint8_t> minutes;   // 1440, non-zero where a second is marked
    std::vector<uint8_t> hours;     // 24
  };
  const SlotMarks* Marks(int slot) const;
  std::vector<SlotMarks> slots_;
};
