// Drawing helpers shared by the artwork generator: the 3-D greys that the
// resource loader maps to the palette, bevels, and four-image button strips.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <functional>
#include <map>

namespace artgen {

// Pure greys that follow the palette when a bitmap is loaded with 3-D mapping.
inline const QColor kShadow{128, 128, 128};
inline const QColor kFace{192, 192, 192};
inline const QColor kLight{223, 223, 223};
// Fixed colours of the bevels (not mapped).
inline const QColor kHighlight{255, 255, 255};
inline const QColor kDarkShadow{64, 64, 64};
inline const QColor kInk{24, 24, 32};
inline const QColor kHoverFrame{40, 110, 210};
inline const QColor kMagenta{255, 0, 255};

// Paints a glyph in full colour inside area; the strip builder places it.
using GlyphPainter = std::function<void(QPainter&, const QRect& area)>;

// How a strip's face is filled: the palette grey or a fixed colour.
struct FaceStyle {
  QColor face = kFace;       // face fill
  bool bevel = true;         // draw the 3-D edge
};

// A new 24-bit image filled with colour.
QImage NewImage(int width, int height, const QColor& fill);

// Raised (light top-left, shadow bottom-right) or sunken edge, two pixels.
void DrawBevel(QPainter& p, const QRect& r, bool raised);

// A pixel font (no anti-aliasing, so edges stay pure colours).
QFont PixelFont(int pixelSize, bool bold = false);

// Renders glyph into a transparent layer of the given size, with hard edges
// (alpha thresholded), so it can be stamped without blending into the greys.
QImage GlyphLayer(int width, int height, const GlyphPainter& glyph);

// The same layer with every opaque pixel of at most maxLuma brightness set to
// colour and the others cleared.
QImage TintedLayer(const QImage& layer, const QColor& colour, int maxLuma = 255);

// Four images (normal, pressed, hovered, disabled) of imageWidth x height side
// by side: raised face, sunken face with the glyph shifted by one pixel,
// raised face with a blue inner frame, flat face with the glyph embossed in
// the shadow grey.
QImage ButtonStrip(int imageWidth, int height, const GlyphPainter& glyph,
                   const FaceStyle& style = FaceStyle());

// Generated pictures by path relative to the res directory.
using ArtSet = std::map<QString, QImage>;

void AddBitmap(ArtSet& set, int id, const QImage& image);

}  // namespace artgen
