/*
 * Paints motion-search marks in blue over the time bar, filling only the lower half of each cell
 * so the recording colour stays visible above it. Also supplies the HTML legend for the bar's
 * tooltip. For each visible row, slots without a search are skipped. The rest get their hours of
 * the day, minutes of the current hour and seconds of the current minute filled.
 */
#include "playback/time_bar_motion_painter.h"

#include <QPainter>

#include "playback/time_bar_geometry.h"
#include "playback/time_bar_motion_marks.h"

const QColor kTimeBarMotionColour{0, 96, 255};

namespace {

// The lower half of a cell, without its right column and bottom row (the grid).
void FillLowerHalf(QPainter& p, const TimeBarCellBox& box) {
  // Leaves off the grid row: for a 13-pixel box, height is 12 and half is 6, so the fill covers
  // rows top+6 to top+11.
  const int height = box.height - 1;
  const int half = height / 2;
  p.fillRect(box.left, box.top + height - half, box.width - 1, half, kTimeBarMotionColour);
}

}  // namespace

void PaintTimeBarMotionMarks(QPainter& p, int mode, int hour, int minute, int firstSlot,
                             const TimeBarMotionMarks& motion) {
  for (int row = 0; row < kTimeBarRows; ++row) {
    const int slot = firstSlot + row;
    // A slot with no search result draws nothing, so only searched rows get blue.
    if (!motion.HasMarks(slot)) continue;
    for (int h = 0; h < 24; ++h)
      if (motion.Hour(slot, h)) FillLowerHalf(p, CellBoxOf(mode, row, TimeBarSubRow::Hour, h));
    for (int m = 0; m < 60; ++m)
      if (motion.Minute(slot, hour, m)) FillLowerHalf(p, CellBoxOf(mode, row, TimeBarSubRow::Minute, m));
    for (int s = 0; s < 60; ++s)
      if (motion.Second(slot, hour, minute, s)) FillLowerHalf(p, CellBoxOf(mode, row, TimeBarSubRow::Second, s));
  }
}

QString TimeBarLegend() {
  return QStringLiteral(
      "<b>Time bar</b><br>"
      "<span style='background:#00ff00'>&nbsp;&nbsp;&nbsp;</span> recorded<br>"
      "<span style='background:#ff40ff'>&nbsp;&nbsp;&nbsp;</span> recorded, other kinds of recording<br>"
      "<span style='background:#0060ff'>&nbsp;&nbsp;&nbsp;</span> motion found by a motion search "
      "(lower half of the cell; Ctrl+Shift+Right / Ctrl+Shift+Left: next / previous)<br>"
      "<span style='background:#fbb004'>&nbsp;&nbsp;&nbsp;</span> current time");
}
