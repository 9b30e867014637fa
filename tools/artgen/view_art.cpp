// The camera view's pictures: the context menu's icon strip and the zoom icons.
#include "art_sets.h"

#include <QPolygon>

#include "playback/split_mode_shape.h"

namespace artgen {
namespace {

const QColor kRed{210, 30, 30};
const QColor kBlue{30, 90, 190};
const QColor kPane{90, 140, 220};
const QColor kNavy{20, 40, 110};

// One 16 x 15 menu picture on the magenta key colour.
using MenuPicture = void (*)(QPainter&);

// A small camera, 12 x 8, with its top-left corner at (x, y).
void SmallCamera(QPainter& p, int x, int y) {
  const QColor body(50, 60, 85);
  p.fillRect(x, y + 1, 9, 7, body);
  p.fillRect(x + 9, y + 2, 3, 5, body);  // lens hood
  p.fillRect(x + 2, y + 3, 3, 3, QColor(120, 190, 250));
  p.fillRect(x + 1, y, 3, 1, body);
}

void RedCross(QPainter& p, int x, int y, int size) {
  p.setPen(QPen(kRed, 2));
  p.drawLine(x, y, x + size, y + size);
  p.drawLine(x + size, y, x, y + size);
}

void DisconnectPicture(QPainter& p) {
  SmallCamera(p, 1, 2);
  RedCross(p, 9, 8, 5);
}

void DisconnectAllPicture(QPainter& p) {
  SmallCamera(p, 4, 0);
  SmallCamera(p, 0, 5);
  RedCross(p, 9, 8, 5);
}

void ExitPicture(QPainter& p) {
  // A door with an arrow leaving it.
  p.fillRect(2, 1, 7, 13, QColor(150, 90, 40));
  p.setPen(kInk);
  p.drawRect(2, 1, 7, 13);
  p.fillRect(7, 7, 1, 2, QColor(250, 220, 60));
  p.fillRect(10, 7, 3, 2, kRed);
  p.setPen(Qt::NoPen);
  p.setBrush(kRed);
  p.drawPolygon(QPolygon({{12, 4}, {16, 8}, {12, 12}}));
}

void FullScreenPicture(QPainter& p) {
  p.fillRect(3, 3, 10, 8, kPane);
  p.setPen(kNavy);
  p.drawRect(3, 3, 9, 7);
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawPolygon(QPolygon({{0, 0}, {4, 0}, {0, 4}}));
  p.drawPolygon(QPolygon({{16, 0}, {12, 0}, {16, 4}}));
  p.drawPolygon(QPolygon({{0, 15}, {4, 15}, {0, 11}}));
  p.drawPolygon(QPolygon({{16, 15}, {12, 15}, {16, 11}}));
}

void PanesPicture(QPainter& p, int n) {
  p.fillRect(1, 1, 14, 13, kNavy);
  const int w = 12, h = 11;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      const int l = 2 + c * w / n, t = 2 + r * h / n;
      const int rr = 2 + (c + 1) * w / n, b = 2 + (r + 1) * h / n;
      p.fillRect(l, t, rr - l - (c + 1 < n ? 1 : 0), b - t - (r + 1 < n ? 1 : 0), kPane);
    }
}

void ViewPicture(QPainter& p) {
  // A window with a title bar over a 3 x 3 grid.
  p.fillRect(1, 1, 14, 13, kNavy);
  p.fillRect(2, 4, 12, 9, kPane);
  for (int k = 1; k < 3; ++k) {
    p.fillRect(2 + 4 * k, 4, 1, 9, kNavy);
    p.fillRect(2, 4 + 3 * k, 12, 1, kNavy);
  }
}

void SinglePicture(QPainter& p) { PanesPicture(p, 1); }
void QuadPicture(QPainter& p) { PanesPicture(p, 2); }

QImage MenuStrip() {
  const MenuPicture pictures[12] = {nullptr, DisconnectPicture, DisconnectAllPicture, ExitPicture,
                                    nullptr, nullptr, nullptr, FullScreenPicture,
                                    nullptr, ViewPicture, SinglePicture, QuadPicture};
  QImage strip = NewImage(16 * 12, 16, kMagenta);
  QPainter p(&strip);
  for (int i = 0; i < 12; ++i) {
    if (!pictures[i]) continue;
    const MenuPicture draw = pictures[i];
    const QImage layer = GlyphLayer(16, 15, [draw](QPainter& lp, const QRect&) { draw(lp); });
    p.drawImage(16 * i, 0, layer);
  }
  return strip;
}

// A split mode's shape in a 16 x 15 menu picture: panes split by one-pixel
// navy gaps where the cells are wide enough, else told apart by alternating
// shades (a 7 x 7 grid has under two pixels a cell).
void SplitModeMenuPicture(QPainter& p, const SplitModeShape& shape) {
  p.fillRect(1, 1, 14, 13, kNavy);
  const int n = shape.grid, w = 12, h = 11;
  const bool gaps = w / n >= 3;
  for (const SplitPane& pane : shape.panes) {
    const int l = 2 + pane.col * w / n, t = 2 + pane.row * h / n;
    const int r = 2 + (pane.col + pane.span) * w / n, b = 2 + (pane.row + pane.span) * h / n;
    const bool lastCol = pane.col + pane.span == n, lastRow = pane.row + pane.span == n;
    const QColor shade = pane.span > 1 ? QColor(150, 190, 240)
                         : (gaps || (pane.col + pane.row) % 2 == 0) ? kPane
                                                                     : QColor(60, 100, 190);
    p.fillRect(l, t, r - l - (gaps && !lastCol ? 1 : 0), b - t - (gaps && !lastRow ? 1 : 0), shade);
  }
}

// The "View" submenu's pictures, one per split mode in mode order.
QImage SplitMenuStrip() {
  QImage strip = NewImage(16 * kSplitModeCount, 16, kMagenta);
  QPainter p(&strip);
  for (int mode = 0; mode < kSplitModeCount; ++mode) {
    const SplitModeShape& shape = SplitModeShapeOf(mode);
    const QImage layer =
        GlyphLayer(16, 15, [&shape](QPainter& lp, const QRect&) { SplitModeMenuPicture(lp, shape); });
    p.drawImage(16 * mode, 0, layer);
  }
  return strip;
}

// Magnifying glass on the button face; "+" when zoom is on, "-" when off.
QImage ZoomIcon(bool on) {
  QImage image = NewImage(11, 10, kFace);
  const QImage layer = GlyphLayer(11, 10, [on](QPainter& p, const QRect&) {
    const QColor ring = on ? kBlue : QColor(70, 70, 80);
    p.setPen(ring);
    p.setBrush(on ? QColor(200, 230, 255) : QColor(240, 240, 240));
    p.drawEllipse(0, 0, 7, 7);
    p.setPen(QPen(ring, 2));
    p.drawLine(7, 7, 9, 9);
    p.setPen(on ? kRed : kInk);
    p.drawLine(2, 4, 5, 4);
    if (on) p.drawLine(4, 2, 4, 5);
  });
  QPainter p(&image);
  p.drawImage(0, 0, layer);
  return image;
}

}  // namespace

void DrawViewArt(ArtSet& set) {
  AddBitmap(set, 147, MenuStrip());
  AddBitmap(set, 150, SplitMenuStrip());
  AddBitmap(set, 153, ZoomIcon(true));
  AddBitmap(set, 154, ZoomIcon(false));
}

}  // namespace artgen
