// The camera tree panel's tab buttons and its item images.
#include "art_sets.h"

#include <QPolygon>

namespace artgen {
namespace {

const QColor kTreeBack{210, 218, 230};  // the trees' background colour
const QColor kBody{60, 70, 90};
const QColor kLens{120, 190, 250};
const QColor kFolder{235, 190, 70};
const QColor kFolderEdge{150, 100, 20};
const QColor kRed{210, 30, 30};

// A small camera, 14 x 9, with its top-left corner at (x, y).
void Camera(QPainter& p, int x, int y, const QColor& body, const QColor& lens) {
  p.fillRect(x, y + 1, 10, 8, body);
  p.fillRect(x + 10, y + 2, 4, 6, body);  // lens hood
  p.fillRect(x + 2, y + 3, 4, 4, lens);
  p.fillRect(x + 1, y, 3, 1, body);       // viewfinder bump
}

void CameraTabGlyph(QPainter& p, const QRect& r) {
  Camera(p, r.center().x() - 7, r.center().y() - 4, kBody, kLens);
}

void ViewTabGlyph(QPainter& p, const QRect& r) {
  const int x = r.center().x() - 7, y = r.center().y() - 5;
  p.fillRect(x, y, 14, 11, kBody);
  p.fillRect(x + 1, y + 1, 5, 4, kLens);
  p.fillRect(x + 8, y + 1, 5, 4, kLens);
  p.fillRect(x + 1, y + 6, 5, 4, kLens);
  p.fillRect(x + 8, y + 6, 5, 4, kLens);
}

void CloseGlyph(QPainter& p, const QRect& r) {
  const QPoint c = r.center();
  p.setPen(QPen(kInk, 2));
  p.drawLine(c.x() - 4, c.y() - 4, c.x() + 4, c.y() + 4);
  p.drawLine(c.x() + 4, c.y() - 4, c.x() - 4, c.y() + 4);
}

// Tabs that hang below the tree: the disabled image is the selected tab,
// joined to the tree above it; the others stand behind the black line.
QImage TabStrip(int w, int h, const GlyphPainter& glyph) {
  QImage strip = NewImage(w * 4, h, kFace);
  const QImage layer = GlyphLayer(w - 4, h - 4, glyph);
  QPainter p(&strip);
  for (int i = 0; i < 4; ++i) {
    const int x = i * w;
    const bool selected = (i == 3);
    p.fillRect(x, 0, w, h, selected ? kTreeBack : kFace);
    // Sides and bottom with cut corners.
    p.setPen(kHighlight);
    p.drawLine(x, 0, x, h - 3);
    p.setPen(selected ? QColor(0, 0, 0) : kDarkShadow);
    p.drawLine(x + w - 1, 0, x + w - 1, h - 3);
    p.drawLine(x + 2, h - 1, x + w - 3, h - 1);
    p.drawPoint(x + 1, h - 2);
    p.drawPoint(x + w - 2, h - 2);
    p.setPen(kShadow);
    p.drawLine(x + w - 2, 0, x + w - 2, h - 3);
    p.drawLine(x + 2, h - 2, x + w - 3, h - 2);
    if (!selected) {
      p.setPen(QColor(0, 0, 0));
      p.drawLine(x, 0, x + w - 1, 0);
    }
    QPoint at(x + 2, 2);
    if (i == 1) at += QPoint(1, 1);
    if (i == 2) {
      p.setPen(kHoverFrame);
      p.drawLine(x + 2, 1, x + w - 3, 1);
    }
    p.drawImage(at, layer);
  }
  return strip;
}

// Item images of the trees: 18 x 18 with a transparent background.
void ItemImage(QImage& strip, int index, const GlyphPainter& glyph) {
  QPainter p(&strip);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(index * 18, 0, GlyphLayer(18, 18, glyph));
}

QImage ItemStrip() {
  QImage strip(18 * 32, 18, QImage::Format_ARGB32);
  strip.fill(Qt::transparent);
  // 0: a camera with one channel.
  ItemImage(strip, 0, [](QPainter& p, const QRect&) { Camera(p, 2, 5, kBody, kLens); });
  // 1: an unavailable camera, greyed and crossed out.
  ItemImage(strip, 1, [](QPainter& p, const QRect&) {
    Camera(p, 1, 3, QColor(140, 140, 150), QColor(200, 200, 205));
    p.setPen(QPen(kRed, 2));
    p.drawLine(10, 10, 16, 16);
    p.drawLine(16, 10, 10, 16);
  });
  // 2: a recorder with several channels: a box with four lit inputs.
  ItemImage(strip, 2, [](QPainter& p, const QRect&) {
    p.fillRect(1, 5, 16, 9, kBody);
    p.fillRect(2, 6, 14, 1, QColor(110, 120, 140));
    for (int k = 0; k < 4; ++k) p.fillRect(3 + 3 * k, 10, 2, 2, QColor(60, 220, 90));
  });
  // 3 and 5: a view group, with members and empty.
  auto folder = [](QPainter& p) {
    p.fillRect(1, 3, 7, 2, kFolderEdge);
    p.fillRect(1, 5, 16, 11, kFolderEdge);
    p.fillRect(2, 6, 14, 9, kFolder);
  };
  ItemImage(strip, 3, [folder](QPainter& p, const QRect&) {
    folder(p);
    Camera(p, 3, 7, kBody, kLens);
  });
  ItemImage(strip, 5, [folder](QPainter& p, const QRect&) { folder(p); });
  return strip;
}

}  // namespace

void DrawTreeArt(ArtSet& set) {
  AddBitmap(set, 130, TabStrip(40, 23, CameraTabGlyph));
  AddBitmap(set, 132, TabStrip(39, 23, ViewTabGlyph));
  AddBitmap(set, 133, ButtonStrip(20, 20, CloseGlyph));
  AddBitmap(set, 134, ItemStrip());
}

}  // namespace artgen
