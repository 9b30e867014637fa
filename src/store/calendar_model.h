#pragma once
// The calendar's state without a window: the merged month index of all view
// slots, the displayed month, its day flags and cells, and the selected day.
// Drawing, the current time and the camera view's day entry points are
// reached through ICalendarHost, so the rules are tested without a display.
#include <array>
#include <cstdint>
#include <string>

#include "platform/instant.h"
#include "store/calendar_grid.h"
#include "store/month_data.h"

class ICalendarHost {
 public:
  virtual ~ICalendarHost() = default;
  // Draws the displayed month (title, grid, marks, buttons) and presents it.
  virtual void DrawMonth() = 0;
  // The camera view's day selection: `day` is the chosen day at 03:00:00.000.
  virtual void SelectDay(const Instant& day) = 0;
  virtual void ClearDay() = 0;
  virtual Instant Now() = 0;  // local time
};

class CalendarModel {
 public:
  explicit CalendarModel(ICalendarHost& host) : host_(host) {}
  CalendarModel(const CalendarModel&) = delete;
  CalendarModel& operator=(const CalendarModel&) = delete;

  // Sets the grid geometry and shows the current month.
  void Start(const CalendarMetrics& metrics);

  // Rebuilding the index: ClearMonths, MergeMonths for every slot, then
  // RefreshMonth, which keeps a selected day that still holds recordings
  // (searching it again) and otherwise drops the day.
  void ClearMonths();
  void MergeMonths(const MonthList& months);
  void RefreshMonth();
  // In place of RefreshMonth when a camera started recording a new day: the
  // displayed month's marks are read again, the selected day stays.
  void RefreshMarks();

  // Step to the previous or next month of the index; from a month without
  // recordings only NextMonth leads in, to the earliest month.
  void PrevMonth();
  void NextMonth();
  bool PrevEnabled() const;
  bool NextEnabled() const;

  // A click at (x, y) relative to the calendar's origin: chooses the marked
  // day whose cell holds the point. Returns the day chosen, 0 for none.
  int ClickAt(int x, int y);
  // The marked day whose cell holds the point, 0 for none.
  int MarkedDayAt(int x, int y) const;

  const CalendarMetrics& Metrics() const { return metrics_; }
  const MonthList& Merged() const { return merged_; }
  int DisplayedIndex() const { return displayedIndex_; }
  const Instant& DisplayedTime() const { return displayed_; }
  int SelectedDay() const { return selectedDay_; }
  bool IsMarked(int day) const { return day >= 1 && day <= 31 && dayFlags_[day] != 0; }
  int DaysShown() const { return DaysInMonth(displayed_.wYear, displayed_.wMonth); }
  const CalendarRect& DayCellOf(int day) const { return cells_[day]; }
  std::string Title() const;

 private:
  // Finds the displayed month in the merged list and copies its day marks
  // (all clear when it is not there); true when it is there.
  bool LoadDisplayedMarks();
  void ShowRecord(int index);
  void Redraw();

  ICalendarHost& host_;
  CalendarMetrics metrics_;
  MonthList merged_;
  int displayedIndex_ = -1;
  std::array<uint8_t, 32> dayFlags_{};
  std::array<CalendarRect, 32> cells_{};
  Instant displayed_;
  int selectedDay_ = 0;
};

// A month key the calendar can show as a date: year 1601-30827, month 1-12.
bool IsCalendarMonthKey(int key);
