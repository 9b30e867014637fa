/*
 * Composes the time bar image in layers: the mode's bar bitmap or a plain face, then row captions
 * and the clock box. Once a time is set, recording marks, optional motion marks and the cursor
 * frames are drawn on top. Load must run first to set the bitmaps, face colour and fonts; until
 * then BarWidth falls back to nominal widths. Mark values come from TimeBarMarks, with 1 drawn
 * green and any other nonzero value pink.
 */
#include "playback/time_bar_renderer.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

#include "platform/qt_resources.h"
#include "playback/time_bar_marks.h"
#include "playback/time_bar_motion_painter.h"

const QColor TimeBarRenderer::kGreen{0, 255, 0};
const QColor TimeBarRenderer::kPink{255, 64, 255};
const QColor TimeBarRenderer::kCursorFill{251, 176, 4};
const QColor TimeBarRenderer::kCursorFrame{255, 0, 0};

namespace {

// TextDontClip lets glyphs overhang the narrow cells instead of being cut off.
constexpr int kTextFlags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;

QFont BoldArial(int points, int dpiY) {
  QFont font(QStringLiteral("Arial"));
  font.setBold(true);
  // Converts points to pixels at dpiY with rounding: 8 pt at 96 dpi gives (768 + 36) / 72 = 11
  // pixels, and the result is never below 1.
  font.setPixelSize(std::max(1, (points * dpiY + 36) / 72));
  return font;
}

// A rectangle given by its left, top and exclusive right and bottom edges.
QRect Edges(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

// A one-pixel frame on the outermost pixels of `outer`.
void FrameAround(QPainter& p, const QRect& outer, const QColor& colour) {
  // QRect::bottom and right are the last pixels inside the rectangle, so the four strips lie
  // exactly on its edge.
  p.fillRect(outer.left(), outer.top(), outer.width(), 1, colour);
  p.fillRect(outer.left(), outer.bottom(), outer.width(), 1, colour);
  p.fillRect(outer.left(), outer.top(), 1, outer.height(), colour);
  p.fillRect(outer.right(), outer.top(), 1, outer.height(), colour);
}

const QColor& MarkColour(uint16_t mark) { return mark == 1 ? TimeBarRenderer::kGreen : TimeBarRenderer::kPink; }

// Fills a cell without its right column and bottom row (the grid lines).
void FillCell(QPainter& p, const TimeBarCellBox& box, uint16_t mark) {
  p.fillRect(box.left, box.top, box.width - 1, box.height - 1, MarkColour(mark));
}

}  // namespace

void TimeBarRenderer::Load(int dpiY) {
  for (int mode = 0; mode < kBarModes; ++mode) bars_[mode] = LoadBitmapResource(kBarBitmapIds[mode], true);
  // The palette needs an application object; without one, the default grey face stays.
  if (qApp) face_ = QApplication::palette().color(QPalette::Button);
  captionFont_ = BoldArial(5, dpiY);
  rowFont_ = BoldArial(8, dpiY);
  clockFont_ = BoldArial(12, dpiY);
}

int TimeBarRenderer::BarWidth(int mode) const {
  if (mode < 0 || mode >= kBarModes) return 0;
  // A missing bitmap keeps the nominal width, so cell geometry stays the same for the mode.
  return bars_[mode].isNull() ? kBarNominalWidths[mode] : bars_[mode].width();
}

std::array<int, kBarModes> TimeBarRenderer::BarWidths() const {
  return {BarWidth(kBarSmall), BarWidth(kBarMedium), BarWidth(kBarLarge)};
}

QImage TimeBarRenderer::MakeSurface() const {
  // Wide enough for the larger of the biggest bar and the clock box, and tall enough for both
  // stacked.
  QImage surface(std::max(BarWidth(kBarLarge), kTimeBoxWidth), kTimeBarHeight + kTimeBoxHeight,
                 QImage::Format_RGB32);
  surface.fill(face_);
  return surface;
}

void TimeBarRenderer::Render(QImage& surface, const TimeBarState& state, const TimeBarMarks& marks,
                             const TimeBarMotionMarks* motion) const {
  if (surface.isNull()) return;
  QPainter p(&surface);
  // An invalid mode falls back to the small bar, so bars_ is only indexed within range.
  const int mode = state.mode >= 0 && state.mode < kBarModes ? state.mode : kBarSmall;
  if (bars_[mode].isNull()) {
    p.fillRect(0, 0, BarWidth(mode), kTimeBarHeight, face_);
  } else {
    p.drawImage(0, 0, bars_[mode]);
  }
  // A copy carries the corrected mode into the drawing helpers.
  TimeBarState s = state;
  s.mode = mode;
  DrawCaptions(p, s);
  DrawClock(p, s);
  if (s.timeSet) {
    DrawMarks(p, s, marks);
    // Motion marks go after the recording marks and before the cursor, so the cursor stays on top
    // of both.
    if (motion) PaintTimeBarMotionMarks(p, s.mode, s.hour, s.minute, s.firstSlot, *motion);
    DrawCursor(p, s, marks);
  }
}

void TimeBarRenderer::DrawCaptions(QPainter& p, const TimeBarState& state) const {
  for (int row = 0; row < kTimeBarRows; ++row) {
    const int top = kFirstRowTop + kRowPitch * row;
    p.setFont(captionFont_);
    p.setPen(QColor(64, 64, 64));
    // The caption takes the top third of the row's label area.
    p.drawText(Edges(2, top, kLabelColumnWidth, top + kLabelHeight / 3), kTextFlags, QStringLiteral("CHANNEL"));

    const bool highlighted = row == state.selectedRow;
    const QColor shade = highlighted ? QColor(96, 0, 0) : QColor(96, 96, 96);
    const QColor main = highlighted ? QColor(255, 0, 0) : QColor(0, 0, 0);
    // Rows are labelled from 1: with firstSlot 4, row 0 shows 5.
    const QString number = QString::number(state.firstSlot + row + 1);
    const QRect box = Edges(2, top + kLabelHeight / 6, kLabelColumnWidth, top + kLabelHeight);
    p.setFont(rowFont_);
    p.setPen(shade);
    // The shade is drawn first and the main colour one pixel lower, which gives the number a
    // raised edge.
    p.drawText(box, kTextFlags, number);
    p.setPen(main);
    p.drawText(box.translated(0, 1), kTextFlags, number);
  }
}

void TimeBarRenderer::DrawClock(QPainter& p, const TimeBarState& state) const {
  // The box: black one-pixel frame around a grey face, (0, 141) up to but
  // not including (128, 165).
  const QRect box(0, kTimeBarHeight, kTimeBoxWidth, kTimeBoxHeight);
  p.fillRect(box, QColor(127, 127, 127));
  FrameAround(p, box, Qt::black);

  QString cells[kTimeBoxCells];
  // Cells 2 and 5 are the separators; digits fill cells 0-1, 3-4 and 6-7, giving HH:MM:SS.
  cells[2] = cells[5] = QStringLiteral(":");
  if (state.timeSet) {
    const int fields[3] = {state.hour, state.minute, state.second};
    for (int f = 0; f < 3; ++f) {
      // Tens then units, so 7 becomes "0" and "7"; the % 10 keeps any value to two digits.
      cells[f * 3] = QString::number(fields[f] / 10 % 10);
      cells[f * 3 + 1] = QString::number(fields[f] % 10);
    }
  }
  p.setFont(clockFont_);
  for (int k = 0; k < kTimeBoxCells; ++k) {
    // Without a set time, only the colons are drawn.
    if (cells[k].isEmpty()) continue;
    const int left = kTimeBoxMargin + kTimeBoxCellWidth * k;
    const QRect cell = Edges(left, kTimeBarHeight + 2, left + kTimeBoxCellWidth, kTimeBarHeight + 22);
    p.setPen(Qt::black);
    p.drawText(cell, kTextFlags, cells[k]);
    p.setPen(Qt::white);
    p.drawText(cell.translated(0, 1), kTextFlags, cells[k]);
  }
}

void TimeBarRenderer::DrawMarks(QPainter& p, const TimeBarState& state, const TimeBarMarks& marks) const {
  for (int row = 0; row < kTimeBarRows; ++row) {
    const int slot = state.firstSlot + row;
    // Hour marks OR in every minute, so a row with no marked hour has no marked minute or second
    // either.
    if (!marks.AnyHourMarked(slot)) continue;  // nothing at all in this row
    for (int h = 0; h < 24; ++h)
      if (const uint16_t mark = marks.HourMark(slot, h))
        FillCell(p, CellBoxOf(state.mode, row, TimeBarSubRow::Hour, h), mark);
    // Skipping the seconds here is also sound, because a marked second in the current minute would
    // have marked that minute.
    if (!marks.AnyMinuteMarked(slot, state.hour)) continue;
    for (int m = 0; m < 60; ++m)
      if (const uint16_t mark = marks.MinuteMark(slot, state.hour, m))
        FillCell(p, CellBoxOf(state.mode, row, TimeBarSubRow::Minute, m), mark);
    for (int s = 0; s < 60; ++s)
      if (const uint16_t mark = marks.SecondMark(slot, state.hour, state.minute, s))
        FillCell(p, CellBoxOf(state.mode, row, TimeBarSubRow::Second, s), mark);
  }
}

void TimeBarRenderer::DrawCursor(QPainter& p, const TimeBarState& state, const TimeBarMarks& marks) const {
  for (int row = 0; row < kTimeBarRows; ++row) {
    const int slot = state.firstSlot + row;
    const struct {
      TimeBarSubRow subRow;
      int index;
      bool marked;
    } cells[] = {
        {TimeBarSubRow::Hour, state.hour, marks.HourMark(slot, state.hour) != 0},
        {TimeBarSubRow::Minute, state.minute, marks.MinuteMark(slot, state.hour, state.minute) != 0},
        {TimeBarSubRow::Second, state.second, marks.SecondMark(slot, state.hour, state.minute, state.second) != 0},
    };
    for (const auto& c : cells) {
      const TimeBarCellBox box = CellBoxOf(state.mode, row, c.subRow, c.index);
      // Corners (L - 1, T - 1) and (L + W - 1, T + H - 1) both included.
      const QRect frame(box.left - 1, box.top - 1, box.width + 1, box.height + 1);
      // The orange fill stays inside the frame and is drawn only where the cursor's cell holds a
      // recording.
      if (c.marked) p.fillRect(frame.adjusted(1, 1, -1, -1), kCursorFill);
      FrameAround(p, frame, kCursorFrame);
    }
  }
}
