/*
 * Builds the artwork generator's pictures from a few steps: plain RGB canvases, two-pixel 3-D
 * bevels, glyph layers with hard alpha, and four-cell button strips. ButtonStrip renders the glyph
 * once through GlyphLayer and stamps that layer into each cell. For the disabled cell it stamps
 * two copies recoloured by TintedLayer. AddBitmap then files a finished image in the set under its
 * numbered path.
 */
#include "art_kit.h"

#include <QString>

namespace artgen {

namespace {
// Glyph pixels at most this bright are embossed in a disabled image.
constexpr int kEmbossLuma = 120;
}  // namespace

QImage NewImage(int width, int height, const QColor& fill) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(fill);
  return image;
}

// The outer top-left lines stop one pixel short, so the bottom-right colour owns both far corners;
// the inner ring repeats this one pixel in. A sunken edge swaps the light and dark colours.
void DrawBevel(QPainter& p, const QRect& r, bool raised) {
  const QColor outerTl = raised ? kHighlight : kShadow;
  const QColor innerTl = raised ? kLight : kDarkShadow;
  const QColor innerBr = raised ? kShadow : kLight;
  const QColor outerBr = raised ? kDarkShadow : kHighlight;
  const int l = r.left(), t = r.top(), rr = r.right(), b = r.bottom();
  p.setPen(outerTl);
  p.drawLine(l, t, rr - 1, t);
  p.drawLine(l, t, l, b - 1);
  p.setPen(outerBr);
  p.drawLine(l, b, rr, b);
  p.drawLine(rr, t, rr, b);
  p.setPen(innerTl);
  p.drawLine(l + 1, t + 1, rr - 2, t + 1);
  p.drawLine(l + 1, t + 1, l + 1, b - 2);
  p.setPen(innerBr);
  p.drawLine(l + 1, b - 1, rr - 1, b - 1);
  p.drawLine(rr - 1, t + 1, rr - 1, b - 1);
}

QFont PixelFont(int pixelSize, bool bold) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

QImage GlyphLayer(int width, int height, const GlyphPainter& glyph) {
  QImage layer(width, height, QImage::Format_ARGB32);
  layer.fill(Qt::transparent);
  {
    QPainter p(&layer);
    glyph(p, QRect(0, 0, width, height));
  }
  // Hard edges: a half-covered pixel is either the glyph's colour or nothing.
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(layer.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const QRgb px = row[x];
      const int a = qAlpha(px);
      // Alpha below 128 is cleared, and 128 to 254 becomes fully opaque with its colour kept; for
      // example, alpha 200 becomes 255.
      if (a < 128) {
        row[x] = 0;
      } else if (a < 255) {
        // Undo premultiplication-free blending: keep the colour, drop alpha.
        row[x] = qRgba(qRed(px), qGreen(px), qBlue(px), 255);
      }
    }
  }
  return layer;
}

QImage TintedLayer(const QImage& layer, const QColor& colour, int maxLuma) {
  QImage out = layer;
  const QRgb c = colour.rgb();
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      if (!qAlpha(row[x])) continue;
      // Applies the brightness test from qGray. With the emboss limit 120, kNavy (20,40,110) gives
      // 44 and is kept, while kPane (90,140,220) gives 135 and is cleared.
      row[x] = qGray(row[x]) <= maxLuma ? c : 0;
    }
  }
  return out;
}

QImage ButtonStrip(int w, int h, const GlyphPainter& glyph, const FaceStyle& style) {
  // The strip is four cells of width w, so a 40-pixel button gives a 160-pixel strip.
  QImage strip = NewImage(w * 4, h, style.face);
  // The glyph area is inside the two-pixel bevel.
  const QImage layer = GlyphLayer(w - 4, h - 4, glyph);
  QPainter p(&strip);
  p.setRenderHint(QPainter::Antialiasing, false);
  for (int i = 0; i < 4; ++i) {
    const QRect cell(i * w, 0, w, h);
    p.fillRect(cell, style.face);
    // Only cell 1, the pressed cell, gets the sunken edge.
    if (style.bevel) DrawBevel(p, cell, i != 1);
    const QPoint at(cell.left() + 2, 2);
    switch (i) {
      case 0:
        p.drawImage(at, layer);
        break;
      case 1:
        p.drawImage(at + QPoint(1, 1), layer);
        break;
      case 2:
        p.setPen(kHoverFrame);
        p.drawRect(cell.adjusted(2, 2, -3, -3));
        p.drawImage(at, layer);
        break;
      case 3:
        // Only the dark parts of the glyph are embossed, so inner detail
        // (lines between light areas) stays visible.
        p.drawImage(at + QPoint(1, 1), TintedLayer(layer, kHighlight, kEmbossLuma));
        p.drawImage(at, TintedLayer(layer, kShadow, kEmbossLuma));
        break;
    }
  }
  return strip;
}

void AddBitmap(ArtSet& set, int id, const QImage& image) {
  // The key is the id, so id 140 gives bitmaps/140.png, and a repeated id replaces the earlier
  // image.
  set[QStringLiteral("bitmaps/%1.png").arg(id)] = image;
}

}  // namespace artgen
