/*
 * Turns measured text sizes into the calendar's pixel layout and maps each day of a month to its
 * cell. Columns start at x 4 and repeat every columnWidth + 8 pixels. The first grid row holds the
 * weekday names, and the day rows follow below it.
 */
#include "store/calendar_grid.h"

#include "platform/instant.h"

// Index 0 is empty so a month number 1-12 indexes directly.
const char* const kCalendarMonthNames[13] = {
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};
const char* const kCalendarWeekdayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

CalendarRect CalendarMetrics::TitleRect() const {
  return {kCalendarTitleMargin, 1, width - kCalendarTitleMargin, kCalendarGridTop};
}

CalendarRect CalendarMetrics::GridRect() const {
  return {0, kCalendarGridTop, width, kCalendarGridTop + GridHeight()};
}

CalendarRect CalendarMetrics::HeaderCell(int column) const {
  const int left = 4 + column * (columnWidth + 8);
  return {left, kCalendarGridTop, left + columnWidth, kCalendarGridTop + rowHeight};
}

// Example: rowHeight 18 and week 0 give rowTop 47 and a cell from y 51 to 65, inset 4 pixels from
// the top.
CalendarRect CalendarMetrics::DayCell(int column, int week) const {
  const int left = 4 + column * (columnWidth + 8);
  const int rowTop = kCalendarGridTop + rowHeight * (week + 1);
  return {left, rowTop + 4, left + columnWidth, rowTop + rowHeight};
}

// Example: widest weekday 24 gives width 224; a 200-pixel title needs 240, so columnWidth becomes
// 27 and width 245.
CalendarMetrics ComputeCalendarMetrics(int widestTitle, int widestWeekday, int tallestWeekday) {
  CalendarMetrics m;
  m.width = 7 * (widestWeekday + 8);
  m.columnWidth = widestWeekday;
  if (widestTitle + 2 * kCalendarTitleMargin > m.width) {
    m.columnWidth = (widestTitle - 16) / 7 + 1;
    m.width = 7 * (m.columnWidth + 8);
  }
  m.rowHeight = (3 * tallestWeekday) / 2;
  return m;
}

void CalendarOrigin(const CalendarMetrics& m, int cx, int cy, int& x0, int& y0) {
  x0 = cx < m.width ? 0 : (cx - m.width) / 2;
  // Uses the 28-pixel title band, not the image's 29-pixel grid top, matching where Present puts
  // the grid on the pane.
  const int height = m.GridHeight() + kCalendarTitleHeight;
  y0 = cy < height ? 0 : (cy - height) / 2;
}

int MonthStartColumn(int year, int month) { return DayOfWeek(year, month, 1); }

std::array<CalendarRect, 32> LayoutMonthCells(const CalendarMetrics& m, int year, int month) {
  std::array<CalendarRect, 32> cells{};
  const int days = DaysInMonth(year, month);
  int column = MonthStartColumn(year, month);
  int week = 0;
  for (int d = 1; d <= days; ++d) {
    cells[d] = m.DayCell(column, week);
    // A 31-day month starting on Saturday reaches week 5, the last of the six day rows.
    if (++column == 7) {
      column = 0;
      ++week;
    }
  }
  return cells;
}
