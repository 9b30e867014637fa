// The main window's button bar, the application icon and the split pictures.
#include "art_sets.h"

#include <QPainterPath>
#include <QPolygon>

#include <vector>

#include "playback/split_mode_shape.h"

namespace artgen {
namespace {

const QColor kGreen{0, 140, 40};
const QColor kRed{200, 30, 30};
const QColor kBlue{30, 90, 190};
const QColor kPane{90, 140, 220};
const QColor kNavy{20, 40, 110};

// A plug seen from the side: body, cable to the right, two prongs to the left.
void DrawPlug(QPainter& p, int x, int cy, const QColor& body) {
  p.fillRect(x, cy - 2, 4, 1, kInk);       // upper prong
  p.fillRect(x, cy + 2, 4, 1, kInk);       // lower prong
  p.fillRect(x + 4, cy - 5, 7, 11, body);  // body
  p.fillRect(x + 4, cy - 5, 7, 1, kInk);
  p.fillRect(x + 4, cy + 5, 7, 1, kInk);
  p.fillRect(x + 11, cy - 1, 6, 3, kInk);  // cable
}

// A wall socket: a box open to the right with two slots.
void DrawSocket(QPainter& p, int right, int cy, const QColor& body) {
  p.fillRect(right - 7, cy - 7, 8, 15, body);
  p.fillRect(right - 7, cy - 7, 8, 1, kInk);
  p.fillRect(right - 7, cy + 7, 8, 1, kInk);
  p.fillRect(right - 7, cy - 7, 1, 15, kInk);
  p.fillRect(right - 2, cy - 2, 3, 1, kInk);
  p.fillRect(right - 2, cy + 2, 3, 1, kInk);
}

void Triangle(QPainter& p, const QPoint& a, const QPoint& b, const QPoint& c, const QColor& colour) {
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPolygon(QPolygon({a, b, c}));
}

void ConnectGlyph(QPainter& p, const QRect& r) {
  const int cy = r.center().y();
  DrawSocket(p, 12, cy, kGreen);
  DrawPlug(p, 13, cy, kGreen);
  p.fillRect(QRect(r.right() - 5, cy - 1, 5, 3), kInk);
}

void DisconnectGlyph(QPainter& p, const QRect& r) {
  const int cy = r.center().y();
  DrawSocket(p, 8, cy, kRed);
  DrawPlug(p, 19, cy, kRed);
  // A small red cross in the gap.
  p.setPen(QPen(kRed, 2));
  p.drawLine(11, cy - 8, 16, cy - 3);
  p.drawLine(16, cy - 8, 11, cy - 3);
  p.fillRect(QRect(r.right() - 1, cy - 1, 2, 3), kInk);
}

void FullScreenGlyph(QPainter& p, const QRect& r) {
  const QRect screen = r.adjusted(7, 5, -7, -5);
  p.fillRect(screen, kPane);
  p.setPen(kNavy);
  p.drawRect(screen.adjusted(0, 0, -1, -1));
  // Corner arrows pointing outwards.
  const QColor c = kInk;
  const int l = r.left() + 1, t = r.top() + 1, rr = r.right() - 1, b = r.bottom() - 1;
  Triangle(p, {l, t}, {l + 6, t}, {l, t + 6}, c);
  Triangle(p, {rr + 1, t}, {rr - 5, t}, {rr + 1, t + 6}, c);
  Triangle(p, {l, b + 1}, {l + 6, b + 1}, {l, b - 5}, c);
  Triangle(p, {rr + 1, b + 1}, {rr - 5, b + 1}, {rr + 1, b - 5}, c);
}

void DoubleArrowGlyph(QPainter& p, const QRect& r, bool left) {
  const int cy = r.center().y() + 1;
  const int cx = r.center().x() + 1;
  for (int k = 0; k < 2; ++k) {
    const int off = (k == 0 ? -8 : 1);
    if (left)
      Triangle(p, {cx + off, cy}, {cx + off + 8, cy - 8}, {cx + off + 8, cy + 8}, kNavy);
    else
      Triangle(p, {cx + off + 8, cy}, {cx + off, cy - 8}, {cx + off, cy + 8}, kNavy);
  }
}

void ViewSplitGlyph(QPainter& p, const QRect& r) {
  const QRect grid(r.left() + 6, r.top() + 3, 20, 16);
  p.fillRect(grid, kNavy);
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 2; ++col)
      p.fillRect(grid.left() + 1 + col * 10, grid.top() + 1 + row * 8, 8, 6, kPane);
  // Opens a picker: a small arrow beside the grid.
  const int x = grid.right() + 3, y = grid.top() + 6;
  Triangle(p, {x, y}, {x + 6, y}, {x + 3, y + 4}, kInk);
  // Baseline under the grid.
  p.fillRect(grid.left(), grid.bottom() + 3, 20, 2, kInk);
}

void ExitGlyph(QPainter& p, const QRect& r) {
  // Power symbol: an open ring with a bar through the gap.
  p.setRenderHint(QPainter::Antialiasing, true);
  const QPointF c(r.center().x() + 0.5, r.center().y() + 1.5);
  p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::FlatCap));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(c.x() - 9, c.y() - 9, 18, 18), 120 * 16, 300 * 16);
  p.drawLine(QPointF(c.x(), c.y() - 12), QPointF(c.x(), c.y() - 2));
}

// A question mark in a blue disc: the about box.
void AboutGlyph(QPainter& p, const QRect& r) {
  const QPoint c(r.center().x() + 1, r.center().y() + 1);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(kNavy, 1));
  p.setBrush(kBlue);
  p.drawEllipse(QRectF(c.x() - 10.5, c.y() - 10.5, 21, 21));
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QColor(255, 255, 255));
  p.setFont(PixelFont(17, true));
  p.drawText(QRect(c.x() - 10, c.y() - 10, 21, 21), Qt::AlignCenter, QStringLiteral("?"));
}

// Pictures of the split modes for the picker, drawn from the view's own
// shapes: a navy frame with the panes in light blue, large panes lighter.
QImage SplitPicture(const SplitModeShape& shape) {
  QImage image = NewImage(32, 24, kFace);
  QPainter p(&image);
  const QRect frame(1, 1, 30, 22);
  p.fillRect(frame, kNavy);
  const int n = shape.grid;
  const int x0 = frame.left() + 1, y0 = frame.top() + 1;
  const int w = frame.width() - 2, h = frame.height() - 2;
  for (const SplitPane& pane : shape.panes) {
    const int l = x0 + pane.col * w / n;
    const int r = x0 + (pane.col + pane.span) * w / n;
    const int t = y0 + pane.row * h / n;
    const int b = y0 + (pane.row + pane.span) * h / n;
    // One-pixel gap on the right and bottom separates neighbours.
    p.fillRect(QRect(l, t, r - l - (r < x0 + w ? 1 : 0), b - t - (b < y0 + h ? 1 : 0)),
               pane.span > 1 ? QColor(120, 170, 235) : kPane);
  }
  return image;
}

QImage SplitStrip() {
  QImage strip = NewImage(32 * kSplitModeCount, 24, kFace);
  QPainter p(&strip);
  for (int mode = 0; mode < kSplitModeCount; ++mode)
    p.drawImage(32 * mode, 0, SplitPicture(SplitModeShapeOf(mode)));
  return strip;
}

}  // namespace

QImage AppIcon(int size) {
  QImage icon(size, size, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing, true);
  // Drawn on a 64 x 64 grid.
  p.scale(size / 64.0, size / 64.0);
  // Camera body.
  p.setPen(QPen(QColor(20, 30, 60), 2));
  p.setBrush(QColor(45, 70, 130));
  p.drawRoundedRect(QRectF(4, 16, 42, 32), 6, 6);
  // Lens hood on the right.
  QPainterPath hood;
  hood.moveTo(46, 26);
  hood.lineTo(60, 18);
  hood.lineTo(60, 46);
  hood.lineTo(46, 38);
  hood.closeSubpath();
  p.setBrush(QColor(70, 100, 160));
  p.drawPath(hood);
  // Lens.
  p.setBrush(QColor(230, 236, 245));
  p.drawEllipse(QPointF(22, 32), 11, 11);
  // Play triangle in the lens: the program plays recordings.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(220, 40, 40));
  QPainterPath play;
  play.moveTo(18, 25);
  play.lineTo(29, 32);
  play.lineTo(18, 39);
  play.closeSubpath();
  p.drawPath(play);
  // Recording light.
  p.setBrush(QColor(240, 60, 60));
  p.drawEllipse(QPointF(39, 22), 2.5, 2.5);
  return icon;
}

void DrawMainWindowArt(ArtSet& set) {
  set[QStringLiteral("icons/128.png")] = AppIcon(64);
  AddBitmap(set, 140, ButtonStrip(40, 32, ConnectGlyph));
  AddBitmap(set, 141, ButtonStrip(40, 32, DisconnectGlyph));
  AddBitmap(set, 142, ButtonStrip(40, 32, FullScreenGlyph));
  AddBitmap(set, 143, ButtonStrip(40, 32, [](QPainter& p, const QRect& r) { DoubleArrowGlyph(p, r, true); }));
  AddBitmap(set, 144, ButtonStrip(40, 32, [](QPainter& p, const QRect& r) { DoubleArrowGlyph(p, r, false); }));
  AddBitmap(set, 145, ButtonStrip(40, 32, ViewSplitGlyph));
  AddBitmap(set, 149, ButtonStrip(40, 32, ExitGlyph));
  AddBitmap(set, 148, ButtonStrip(40, 32, AboutGlyph));
  AddBitmap(set, 146, SplitStrip());
}

}  // namespace artgen
