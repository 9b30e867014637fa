// The control panel's time bars: the printed grid that marks are drawn on.
#include "art_sets.h"

namespace artgen {
namespace {

const QColor kCellLine{168, 168, 168};   // between ordinary cells
const QColor kTenLine{96, 96, 96};       // every tenth minute, every sixth hour
const QColor kSeparator{48, 48, 56};     // dark lines between rows and columns
const QColor kWhite{255, 255, 255};
const QColor kText{0, 0, 0};

// Fixed geometry shared with the panel's renderer.
constexpr int kCellLeft = 59;
constexpr int kFirstRowTop = 21;
constexpr int kRowPitch = 30;
constexpr int kHeight = 141;

void Text(QPainter& p, const QRect& r, int flags, const QString& s) {
  p.setPen(kText);
  p.drawText(r, flags | Qt::TextSingleLine | Qt::TextDontClip, s);
}

QImage TimeBar(int hourWidth, int minuteWidth) {
  const int width = kCellLeft + 24 * hourWidth + 1;
  QImage bar = NewImage(width, kHeight, kFace);
  QPainter p(&bar);
  p.setFont(PixelFont(9, true));

  // Header: hours on the upper line, tens of minutes/seconds on the lower.
  Text(p, QRect(47, 0, 11, 10), Qt::AlignCenter, QStringLiteral("H"));
  Text(p, QRect(28, 10, 30, 10), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("M/S"));
  for (int h = 0; h < 24; ++h)
    Text(p, QRect(kCellLeft + h * hourWidth, 0, hourWidth, 10), Qt::AlignCenter, QString::number(h));
  for (int m = 0; m < 60; m += 10) {
    const int x = kCellLeft + m * minuteWidth;
    p.fillRect(x, 12, 1, 8, kTenLine);
    Text(p, QRect(x + 2, 10, 10 * minuteWidth - 2, 10), Qt::AlignLeft | Qt::AlignVCenter,
         QString::number(m));
  }
  p.fillRect(0, 20, width, 1, kSeparator);

  p.setFont(PixelFont(8, true));
  for (int row = 0; row < 4; ++row) {
    const int t = kFirstRowTop + row * kRowPitch;
    // Caption box and sub-row letters, each closed by a dark line.
    p.fillRect(3, t, 43, 28, kWhite);
    p.fillRect(46, t, 1, 28, kSeparator);
    p.fillRect(58, t, 1, 28, kSeparator);
    Text(p, QRect(47, t, 11, 8), Qt::AlignCenter, QStringLiteral("H"));
    Text(p, QRect(47, t + 9, 11, 9), Qt::AlignCenter, QStringLiteral("M"));
    Text(p, QRect(47, t + 19, 11, 9), Qt::AlignCenter, QStringLiteral("S"));
    // White cells; a cell of width W spans L .. L + W - 2 and its last
    // column is the line to the next cell.
    p.fillRect(kCellLeft, t, 24 * hourWidth, 28, kWhite);
    p.fillRect(kCellLeft, t + 8, 24 * hourWidth, 1, kCellLine);
    p.fillRect(kCellLeft, t + 18, 24 * hourWidth, 1, kCellLine);
    for (int h = 1; h <= 24; ++h)
      p.fillRect(kCellLeft + h * hourWidth - 1, t, 1, 8, h % 6 == 0 ? kTenLine : kCellLine);
    for (int m = 1; m <= 60; ++m) {
      const QColor line = m % 10 == 0 ? kTenLine : kCellLine;
      p.fillRect(kCellLeft + m * minuteWidth - 1, t + 9, 1, 9, line);
      p.fillRect(kCellLeft + m * minuteWidth - 1, t + 19, 1, 9, line);
    }
    p.fillRect(0, t + 28, width, 2, kSeparator);
  }
  return bar;
}

}  // namespace

void DrawTimeBarArt(ArtSet& set) {
  AddBitmap(set, 179, TimeBar(20, 8));
  AddBitmap(set, 181, TimeBar(30, 12));
  AddBitmap(set, 180, TimeBar(40, 16));
}

}  // namespace artgen
