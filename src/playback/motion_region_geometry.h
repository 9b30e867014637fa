#pragma once
// Where a rectangle drawn over a slot's picture lies in the image, as
// fractions of its width and height: the picture area shows the image (or,
// zoomed, a region of it) fitted with its aspect kept, so the drawn rectangle
// is first cut to the fitted picture and then mapped into the image.
#include <optional>

#include "playback/rect.h"
#include "store/luma_decoder.h"

// `drawn` is in picture-area coordinates (0, 0 at its top-left), the area
// W x H, the image w x h; `shown` the part of the image on show (the whole
// image when zoom is off). None when the rectangle misses the picture.
std::optional<RegionFractions> DrawnRectToImageRegion(const Rect& drawn, int W, int H, int w, int h,
                                                      const Rect& shown);
