#pragma once
// Draws the control panel's time bar and clock into a memory image: the bar
// bitmap of the size mode with row captions, recording marks and the cursor
// at the top, the clock box below it (from y 141). Safe to call from the
// playback thread: it touches no widget, only the image it is given.
#include <QColor>
#include <QFont>
#include <QImage>
#include <array>

#include "playback/time_bar_geometry.h"

class TimeBarMarks;
class TimeBarMotionMarks;

// What the bar shows besides the marks.
struct TimeBarState {
  int mode = kBarSmall;
  int firstSlot = 0;    // the slot row 0 shows; row i shows slot firstSlot + i
  int selectedRow = 0;  // highlighted row; none outside 0-3
  bool timeSet = false;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class TimeBarRenderer {
 public:
  // UI thread: loads bitmaps 179/181/180 with 3-D colours mapped and makes
  // the three bold Arial fonts (5, 8 and 12 points at `dpiY`).
  void Load(int dpiY);

  // Width of a mode's bar: the bitmap's, or its nominal width when the bitmap
  // is missing (the bar is then left blank).
  int BarWidth(int mode) const;
  std::array<int, kBarModes> BarWidths() const;
  // An image for Render: as wide as the large bar, bar height + 24 high.
  QImage MakeSurface() const;

  // `motion`, when given, adds the motion-search marks over the recording marks.
  void Render(QImage& surface, const TimeBarState& state, const TimeBarMarks& marks,
              const TimeBarMotionMarks* motion = nullptr) const;

  static const QColor kGreen;      // mark value 1
  static const QColor kPink;       // any other nonzero mark
  static const QColor kCursorFill;
  static const QColor kCursorFrame;

 private:
  void DrawCaptions(QPainter& p, const TimeBarState& state) const;
  void DrawClock(QPainter& p, const TimeBarState& state) const;
  void DrawMarks(QPainter& p, const TimeBarState& state, const TimeBarMarks& marks) const;
  void DrawCursor(QPainter& p, const TimeBarState& state, const TimeBarMarks& marks) const;

  std::array<QImage, kBarModes> bars_;
  QColor face_{192, 192, 192};  // blank bar when its bitmap is missing
  QFont captionFont_;
  QFont rowFont_;
  QFont clockFont_;
};
