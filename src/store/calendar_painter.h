#pragma once
// Draws the calendar's displayed month into its memory image and presents the
// image on the pane: fonts, their measurement, colours.
#include <QFont>
#include <QImage>
#include <QPoint>

#include "store/calendar_grid.h"

class CalendarModel;
class QPainter;

class CCalendarPainter {
 public:
  static constexpr QRgb kTitleFill = 0xFF8C929A;   // RGB(140,146,154)
  static constexpr QRgb kTitleShade = 0xFF34366B;  // RGB(52,54,107)
  static constexpr QRgb kGridFill = 0xFFE5E8EF;    // RGB(229,232,239)
  static constexpr QRgb kMarkedFill = 0xFF8C929A;  // RGB(140,146,154)
  static constexpr QRgb kSelectedFill = 0xFFFF0000;

  // Title font "Arial" 12 pt bold, day font "Arial" 9 pt, sized in pixels for
  // the vertical resolution of the pane's screen.
  void CreateFonts(int logicalDpiY);
  // Measures the month titles and weekday names in the fonts.
  CalendarMetrics Measure() const;
  // Draws title, grid, weekday names, day cells and the line under the
  // weekday names into `image` (W x (7R + 29)).
  void Paint(QImage& image, const CalendarModel& model) const;
  // Copies the title and the grid from `image` to the pane at `origin`.
  static void Present(QPainter& painter, const QImage& image, const CalendarMetrics& m,
                      const QPoint& origin);

  const QFont& TitleFont() const { return titleFont_; }
  const QFont& DayFont() const { return dayFont_; }

 private:
  QFont titleFont_;
  QFont dayFont_;
};
