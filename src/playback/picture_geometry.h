#pragma once
// Geometry of a slot's picture: fitting an image into the picture area with its
// aspect kept, and the digital zoom region. Integer arithmetic in the order the
// display uses, so results match pixel for pixel.
#include <iosfwd>

#include "playback/rect.h"

// Fits w x h into (0, 0, W, H): full height and centred horizontally when the
// image is relatively narrower, else full width and centred vertically. An
// empty rectangle for a non-positive size.
Rect FitAspect(int w, int h, int W, int H);

// The part of a w x h image shown in a W x H picture area with zoom level
// `level` (-10 to 5) around (cx, cy). The region is kept inside the image and
// (cx, cy) is moved to the region's centre.
Rect ComputeZoomRegion(int& cx, int& cy, int level, int W, int H, int w, int h);

// `region` of a w x h image mapped into `fitted`, the rectangle the whole image
// occupies.
Rect MapRegionIntoFit(const Rect& region, const Rect& fitted, int w, int h);

// The DCT scale M (1, 2, 4 or 8) at which to decode a w x h image shown in a
// W x H picture area: the smallest M/8 of these whose output still has at
// least as many pixels as the area shows of the image (the fitted image, or with
// `zoomRegion` the fitted region, given in image pixels); 1 when the area
// shows nothing of it, 8 for an image without pixels.
int ChooseDctScale(int w, int h, int W, int H, const Rect* zoomRegion);

void PrintTo(const Rect& r, std::ostream* os);
