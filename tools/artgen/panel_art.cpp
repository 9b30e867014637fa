// The calendar's month buttons and the playback control panel's buttons.
#include "art_sets.h"

#include <QPolygon>

namespace artgen {
namespace {

const QColor kNavy{20, 40, 110};
const QColor kPlay{0, 150, 50};
const QColor kStop{200, 30, 30};

void Fill(QPainter& p, const QPolygon& shape, const QColor& colour) {
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPolygon(shape);
}

void MonthArrowGlyph(QPainter& p, const QRect& r, bool left) {
  const int cy = r.center().y() + 1, cx = r.center().x() + 1;
  for (int off : {-5, 1}) {
    if (left)
      Fill(p, QPolygon({{cx + off, cy}, {cx + off + 5, cy - 5}, {cx + off + 5, cy + 5}}), kNavy);
    else
      Fill(p, QPolygon({{cx + off + 5, cy}, {cx + off, cy - 5}, {cx + off, cy + 5}}), kNavy);
  }
}

// Transport glyphs in the 21 x 21 area of a 25 x 25 button.
void PlayGlyph(QPainter& p, const QRect& r) {
  const QPoint c = r.center();
  Fill(p, QPolygon({{c.x() - 4, c.y() - 7}, {c.x() + 6, c.y() + 1}, {c.x() - 4, c.y() + 8}}), kPlay);
}

void StopGlyph(QPainter& p, const QRect& r) {
  const QPoint c = r.center();
  p.fillRect(c.x() - 5, c.y() - 5, 11, 11, kStop);
}

void FrameStepGlyph(QPainter& p, const QRect& r, bool forward) {
  const QPoint c = r.center();
  if (forward) {
    Fill(p, QPolygon({{c.x() - 5, c.y() - 6}, {c.x() + 3, c.y() + 1}, {c.x() - 5, c.y() + 7}}), kNavy);
    p.fillRect(c.x() + 3, c.y() - 6, 3, 13, kNavy);
  } else {
    Fill(p, QPolygon({{c.x() + 6, c.y() - 6}, {c.x() - 2, c.y() + 1}, {c.x() + 6, c.y() + 7}}), kNavy);
    p.fillRect(c.x() - 5, c.y() - 6, 3, 13, kNavy);
  }
}

// A long arrow across the 58 x 7 area of a 62 x 11 button.
void DirectionGlyph(QPainter& p, const QRect& r, bool positive) {
  const int cy = r.center().y();
  const QColor c = positive ? kPlay : QColor(200, 90, 0);
  if (positive) {
    p.fillRect(r.left() + 8, cy - 1, r.width() - 16, 3, c);
    Fill(p, QPolygon({{r.right() - 2, cy}, {r.right() - 9, cy - 4}, {r.right() - 9, cy + 4}}), c);
  } else {
    p.fillRect(r.left() + 8, cy - 1, r.width() - 16, 3, c);
    Fill(p, QPolygon({{r.left() + 1, cy}, {r.left() + 8, cy - 4}, {r.left() + 8, cy + 4}}), c);
  }
}

// Colour of a speed magnitude: yellow at 1X (step 0) to red at 64X (step 6).
QColor RampColour(int step) {
  return QColor(255, 255 - (255 * step + 3) / 6, 0);
}

QColor Mix(const QColor& a, const QColor& b, int percentB) {
  auto m = [percentB](int x, int y) { return (x * (100 - percentB) + y * percentB) / 100; };
  return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()));
}

void ThinBevel(QPainter& p, const QRect& r, bool raised) {
  p.setPen(raised ? kHighlight : kDarkShadow);
  p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
  p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
  p.setPen(raised ? kDarkShadow : kHighlight);
  p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

// Selected-speed marker: a black diamond in the middle of the face.
void Marker(QPainter& p, const QRect& cell) {
  const QPoint c(cell.left() + cell.width() / 2, cell.top() + cell.height() / 2);
  Fill(p, QPolygon({{c.x(), c.y() - 3}, {c.x() + 3, c.y()}, {c.x(), c.y() + 3}, {c.x() - 3, c.y()}}),
       QColor(0, 0, 0));
}

// Speed button: the whole face in the ramp colour. Image 3 (the selected
// speed) is sunken with a marker.
QImage SpeedStrip(int w, int h, int step) {
  const QColor colour = RampColour(step);
  QImage strip = NewImage(w * 4, h, kFace);
  QPainter p(&strip);
  for (int i = 0; i < 4; ++i) {
    const QRect cell(i * w, 0, w, h);
    QColor face = colour;
    if (i == 1) face = colour.darker(125);
    if (i == 2) face = Mix(colour, QColor(255, 255, 255), 45);
    p.fillRect(cell, face);
    ThinBevel(p, cell, i == 0 || i == 2);
    if (i == 3) Marker(p, cell);
  }
  return strip;
}

// Momentary speed button: a grey face with a narrow coloured core and a
// notch at the top, so it reads as a "hold" key beside the speed keys.
QImage MomentaryStrip(int w, int h, int step) {
  const QColor colour = RampColour(step);
  QImage strip = NewImage(w * 4, h, kFace);
  QPainter p(&strip);
  for (int i = 0; i < 4; ++i) {
    const QRect cell(i * w, 0, w, h);
    p.fillRect(cell, kFace);
    ThinBevel(p, cell, i != 1);
    QColor core = colour;
    if (i == 1) core = colour.darker(125);
    if (i == 2) core = Mix(colour, QColor(255, 255, 255), 45);
    if (i == 3) core = QColor(170, 170, 170);
    const QRect inner = cell.adjusted(2, 4, -2, -2);
    p.fillRect(inner, core);
    p.setPen(kDarkShadow);
    p.drawLine(inner.left(), inner.top() - 2, inner.right(), inner.top() - 2);
  }
  return strip;
}

}  // namespace

void DrawPanelArt(ArtSet& set) {
  AddBitmap(set, 155, ButtonStrip(20, 28, [](QPainter& p, const QRect& r) { MonthArrowGlyph(p, r, true); }));
  AddBitmap(set, 156, ButtonStrip(20, 28, [](QPainter& p, const QRect& r) { MonthArrowGlyph(p, r, false); }));

  AddBitmap(set, 157, ButtonStrip(25, 25, [](QPainter& p, const QRect& r) { FrameStepGlyph(p, r, true); }));
  AddBitmap(set, 158, ButtonStrip(25, 25, PlayGlyph));
  AddBitmap(set, 177, ButtonStrip(25, 25, [](QPainter& p, const QRect& r) { FrameStepGlyph(p, r, false); }));
  AddBitmap(set, 178, ButtonStrip(25, 25, StopGlyph));

  AddBitmap(set, 159, ButtonStrip(62, 11, [](QPainter& p, const QRect& r) { DirectionGlyph(p, r, false); }));
  AddBitmap(set, 160, ButtonStrip(62, 11, [](QPainter& p, const QRect& r) { DirectionGlyph(p, r, true); }));

  // 161-167: 1X to 64X, 168: 64X one pixel wider; 169-176 the momentary ones.
  for (int step = 0; step < 7; ++step) {
    AddBitmap(set, 161 + step, SpeedStrip(9, 17, step));
    AddBitmap(set, 169 + step, MomentaryStrip(9, 17, step));
  }
  AddBitmap(set, 168, SpeedStrip(10, 17, 6));
  AddBitmap(set, 176, MomentaryStrip(10, 17, 6));
}

}  // namespace artgen
