#pragma once
// Recording marks of the control panel's time bar, per view slot: a reference
// to the slot's per-second day map and, built from it once per day load, the
// minute marks (bitwise OR of their 60 seconds) and the hour marks (OR of
// their 60 minutes). 0 means nothing recorded; 1 is drawn green, any other
// value pink, so a minute or hour is green only when every mark in it is 1.
#include <cstdint>
#include <vector>

constexpr int kTimeBarSlots = 64;

class TimeBarMarks {
 public:
  TimeBarMarks();

  // Keeps `dayMap` (86400 values, hour*3600+minute*60+second; null for none)
  // as the slot's day map and rebuilds the slot's minute and hour marks. A
  // slot outside 0-63 is ignored.
  void SetDayMap(int slot, const uint16_t* dayMap);
  // The day map kept for the slot (null for none or a slot outside 0-63).
  const uint16_t* DayMapOf(int slot) const;

  // Each returns 0 for a slot or time out of range.
  uint16_t HourMark(int slot, int hour) const;
  uint16_t MinuteMark(int slot, int hour, int minute) const;
  uint16_t SecondMark(int slot, int hour, int minute, int second) const;
  bool AnyHourMarked(int slot) const;
  bool AnyMinuteMarked(int slot, int hour) const;
  // Smallest marked minute of the hour, else 0.
  int FirstMarkedMinute(int slot, int hour) const;
  // Smallest marked second of the minute, else 0.
  int FirstMarkedSecond(int slot, int hour, int minute) const;

 private:
  std::vector<const uint16_t*> dayMaps_;
  std::vector<uint16_t> hourMarks_;    // slot*24 + hour
  std::vector<uint16_t> minuteMarks_;  // slot*1440 + hour*60 + minute
};
