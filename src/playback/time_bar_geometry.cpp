/*
 * Maps client widths and pointer positions to time-bar geometry. ChooseTimeBarLayout picks a bar
 * mode and the control column's x. CellBoxOf and TimeBarCellAt convert between cells and bar
 * coordinates, both treating an unknown mode as the small bar. A click goes through TimeBarCellAt,
 * then ResolveTimeBarClick, which reads the marks of the row's slot (TimeBarFirstSlot plus the
 * row) to choose the seek target.
 */
#include "playback/time_bar_geometry.h"

#include <algorithm>

#include "playback/time_bar_marks.h"

namespace {

int ClampMode(int mode) { return mode < kBarSmall || mode > kBarLarge ? kBarSmall : mode; }

}  // namespace

TimeBarLayout ChooseTimeBarLayout(int clientWidth, const std::array<int, kBarModes>& barWidths) {
  TimeBarLayout layout;
  // The strict comparison demands spare room. With width 1000 and widths 540, 780, 1020: 1160 does
  // not fit, but 920 < 1000 gives the medium bar.
  if (barWidths[kBarLarge] + kControlColumnWidth < clientWidth) {
    layout.mode = kBarLarge;
  } else if (barWidths[kBarMedium] + kControlColumnWidth < clientWidth) {
    layout.mode = kBarMedium;
  } else {
    layout.mode = kBarSmall;
  }
  // Integer division truncates towards zero, then the clamp.
  layout.x = (clientWidth - barWidths[layout.mode] - kControlColumnWidth) / 2;
  if (layout.x < 4) layout.x = 4;
  layout.barLeft = layout.x + kControlColumnWidth;
  return layout;
}

TimeBarCellBox CellBoxOf(int mode, int row, TimeBarSubRow subRow, int index) {
  mode = ClampMode(mode);
  const int rowTop = kFirstRowTop + kRowPitch * row;
  // Second cells fall out of the switch to the return below it, sharing the minute cells' width.
  switch (subRow) {
    case TimeBarSubRow::Hour:
      return {kCellAreaLeft + index * kHourCellWidths[mode], rowTop, kHourCellWidths[mode], kHourCellHeight};
    case TimeBarSubRow::Minute:
      return {kCellAreaLeft + index * kMinuteCellWidths[mode], rowTop + kMinuteRowOffset,
              kMinuteCellWidths[mode], kSubCellHeight};
    case TimeBarSubRow::Second:
      break;
  }
  return {kCellAreaLeft + index * kMinuteCellWidths[mode], rowTop + kSecondRowOffset, kMinuteCellWidths[mode],
          kSubCellHeight};
}

std::optional<TimeBarCell> TimeBarCellAt(int mode, int x, int y) {
  mode = ClampMode(mode);
  // 24 hour cells span the same width as 60 minute cells (480 = 60 * 8 in the small mode), so this
  // one bound covers every sub-row.
  const int cellsWidth = 24 * kHourCellWidths[mode];
  if (x < kCellAreaLeft || x >= kCellAreaLeft + cellsWidth) return std::nullopt;
  if (y < kFirstRowTop || y >= kFirstRowTop + kTimeBarRows * kRowPitch) return std::nullopt;
  const int dx = x - kCellAreaLeft;
  const int dy = y - kFirstRowTop;
  TimeBarCell cell;
  cell.row = dy / kRowPitch;
  // Within a 30-pixel row, offsets 0-8 are hours, 9-18 minutes, 19-28 seconds and 29 the gap; y =
  // 63 gives row 1, offset 12, a minute cell.
  const int offset = dy % kRowPitch;
  if (offset < kMinuteRowOffset) {
    cell.subRow = TimeBarSubRow::Hour;
    cell.index = dx / kHourCellWidths[mode];
  } else if (offset < kSecondRowOffset) {
    cell.subRow = TimeBarSubRow::Minute;
    cell.index = dx / kMinuteCellWidths[mode];
  } else if (offset < kRowPitch - 1) {
    cell.subRow = TimeBarSubRow::Second;
    cell.index = dx / kMinuteCellWidths[mode];
  } else {
    return std::nullopt;  // the gap line between rows
  }
  return cell;
}

int TimeBarFirstSlot(int selectedSlot) {
  const int slot = std::clamp(selectedSlot, 0, kTimeBarSlots - 1);
  // Rounds down to a multiple of four: slot 13 gives 12, and -5 is clamped to 0.
  return slot / kTimeBarRows * kTimeBarRows;
}

std::optional<TimeBarTarget> ResolveTimeBarClick(const TimeBarMarks& marks, const TimeBarCell& cell,
                                                 int hour, int minute, int firstSlot) {
  TimeBarTarget target;
  target.row = cell.row;
  // Each bar row shows the slot firstSlot + row, whose marks decide the click.
  target.slot = firstSlot + cell.row;
  const int slot = target.slot;
  switch (cell.subRow) {
    case TimeBarSubRow::Hour:
      // An unmarked hour gives no target; a marked one goes to its first marked minute, then that
      // minute's first marked second.
      if (marks.HourMark(slot, cell.index) == 0) return std::nullopt;
      target.hour = cell.index;
      target.minute = marks.FirstMarkedMinute(slot, target.hour);
      target.second = marks.FirstMarkedSecond(slot, target.hour, target.minute);
      return target;
    case TimeBarSubRow::Minute:
      if (marks.MinuteMark(slot, hour, cell.index) == 0) return std::nullopt;
      target.hour = hour;
      target.minute = cell.index;
      target.second = marks.FirstMarkedSecond(slot, hour, cell.index);
      return target;
    case TimeBarSubRow::Second:
      break;
  }
  // Second cells use the caller's current hour and minute, not ones taken from the marks.
  if (marks.SecondMark(slot, hour, minute, cell.index) == 0) return std::nullopt;
  target.hour = hour;
  target.minute = minute;
  target.second = cell.index;
  return target;
}
