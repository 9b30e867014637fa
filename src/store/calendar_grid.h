#pragma once
// Geometry of the calendar pane, in the coordinates of its memory image: the
// title band on top (28 rows, drawn from y 1), then a grid of seven rows of
// height R (weekday names, then six weeks) of seven columns of width Wc
// separated by 8 pixels.
#include <array>

struct CalendarRect {
  int left = 0;
  int top = 0;
  int right = 0;  // exclusive
  int bottom = 0; // exclusive

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool operator==(const CalendarRect&) const = default;
};

constexpr int kCalendarTitleHeight = 28;
constexpr int kCalendarGridTop = 29;
constexpr int kCalendarTitleMargin = 20;  // the month buttons sit in these margins
constexpr int kCalendarButtonWidth = 20;

struct CalendarMetrics {
  int columnWidth = 0;  // Wc
  int rowHeight = 0;    // R
  int width = 0;        // W

  int GridHeight() const { return 7 * rowHeight; }
  int ImageHeight() const { return GridHeight() + kCalendarGridTop; }
  CalendarRect TitleRect() const;
  CalendarRect GridRect() const;
  // Weekday name cell of column 0-6 (Sunday first).
  CalendarRect HeaderCell(int column) const;
  // Day cell in column 0-6 of week row 0-5.
  CalendarRect DayCell(int column, int week) const;
};

// Column width, row height and width from the widest month title ("%s XXXX"),
// the widest weekday name and the tallest weekday name, all in pixels. When the
// title with its margins is wider than the grid the columns widen, and the
// width follows them so the seventh column stays inside the image.
CalendarMetrics ComputeCalendarMetrics(int widestTitle, int widestWeekday, int tallestWeekday);

// Where the calendar sits in a client area of cx x cy: centred, or at 0 along
// an axis that is too small.
void CalendarOrigin(const CalendarMetrics& m, int cx, int cy, int& x0, int& y0);

// Column (0 = Sunday) of day 1 of the month.
int MonthStartColumn(int year, int month);
// Cell rectangles of days 1 to the month's length; the other entries are
// empty. `month` must be 1-12.
std::array<CalendarRect, 32> LayoutMonthCells(const CalendarMetrics& m, int year, int month);

// Month names indexed 1-12 (0 is empty) and weekday names Sunday first.
extern const char* const kCalendarMonthNames[13];
extern const char* const kCalendarWeekdayNames[7];
