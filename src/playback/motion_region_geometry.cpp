/*
 * Cuts the drawn rectangle to the fitted picture, maps its edges linearly into image pixels of the
 * shown region, and divides by the image size.
 */
#include "playback/motion_region_geometry.h"

#include <algorithm>

#include "playback/picture_geometry.h"

std::optional<RegionFractions> DrawnRectToImageRegion(const Rect& drawn, int W, int H, int w, int h,
                                                      const Rect& shown) {
  if (w <= 0 || h <= 0 || shown.IsEmpty()) return std::nullopt;
  const Rect fit = FitAspect(shown.Width(), shown.Height(), W, H);
  if (fit.IsEmpty()) return std::nullopt;
  const int left = std::max(drawn.left, fit.left), right = std::min(drawn.right, fit.right);
  const int top = std::max(drawn.top, fit.top), bottom = std::min(drawn.bottom, fit.bottom);
  if (right <= left || bottom <= top) return std::nullopt;
  // Picture pixels to image pixels, then to fractions of the image.
  auto imageX = [&](int x) { return shown.left + static_cast<double>(x - fit.left) * shown.Width() / fit.Width(); };
  auto imageY = [&](int y) { return shown.top + static_cast<double>(y - fit.top) * shown.Height() / fit.Height(); };
  RegionFractions r;
  // If the fit is the whole area and the shown part is the whole 400 x 200 image, a left edge at
  // 50 in a 200-wide area maps to 100, giving x = 0.25.
  r.x = imageX(left) / w;
  r.y = imageY(top) / h;
  r.w = (imageX(right) - imageX(left)) / w;
  r.h = (imageY(bottom) - imageY(top)) / h;
  return r;
}
