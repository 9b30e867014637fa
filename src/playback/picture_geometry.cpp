#include "playback/picture_geometry.h"

#include <ostream>

Rect FitAspect(int w, int h, int W, int H) {
  if (w <= 0 || h <= 0 || W <= 0 || H <= 0) return {};
  // 64-bit products: a 2592-pixel frame times a screen-wide area overflows
  // nothing, but the caller's sizes are not trusted.
  const long long wH = static_cast<long long>(w) * H;
  const long long hW = static_cast<long long>(h) * W;
  if (wH < hW) {
    const int fw = static_cast<int>(wH / h);
    const int left = (W - fw) / 2;
    return {left, 0, left + fw, H};
  }
  const int fh = static_cast<int>(hW / w);
  const int top = (H - fh) / 2;
  return {0, top, W, top + fh};
}

namespace {

// Shifts [lo, lo + len) into [0, limit) without changing its length; a length
// above the limit is cut to the limit.
void ShiftInto(int& lo, int& len, int limit) {
  if (len > limit) len = limit;
  if (lo < 0) lo = 0;
  if (lo + len > limit) lo = limit - len;
}

}  // namespace

Rect ComputeZoomRegion(int& cx, int& cy, int level, int W, int H, int w, int h) {
  if (W <= 0 || H <= 0 || w <= 0 || h <= 0) return {};
  const int f = 10 - level;
  const int rw = W * f / 10;
  const int rh = H * f / 10;
  int left = cx - W * f / 20;
  int top = cy - H * f / 20;
  int width = rw;
  int height = rh;
  const bool narrow = w < rw;
  const bool low = h < rh;
  if (narrow && low) {
    left = 0;
    top = 0;
    width = w;
    height = h;
  } else if (narrow) {
    left = 0;
    width = w;
    height = static_cast<int>(static_cast<long long>(w) * H / W);
    top = cy - height / 2;
    ShiftInto(top, height, h);
  } else if (low) {
    top = 0;
    height = h;
    width = static_cast<int>(static_cast<long long>(h) * W / H);
    left = cx - width / 2;
    ShiftInto(left, width, w);
  } else {
    ShiftInto(left, width, w);
    ShiftInto(top, height, h);
  }
  cx = left + width / 2;
  cy = top + height / 2;
  return {left, top, left + width, top + height};
}

Rect MapRegionIntoFit(const Rect& region, const Rect& fitted, int w, int h) {
  if (w <= 0 || h <= 0) return {};
  auto mapX = [&](int x) {
    return fitted.left + static_cast<int>(static_cast<long long>(fitted.Width()) * x / w);
  };
  auto mapY = [&](int y) {
    return fitted.top + static_cast<int>(static_cast<long long>(fitted.Height()) * y / h);
  };
  return {mapX(region.left), mapY(region.top), mapX(region.right), mapY(region.bottom)};
}

int ChooseDctScale(int w, int h, int W, int H, const Rect* zoomRegion) {
  if (w <= 0 || h <= 0) return 8;
  // Image pixels (sw x sh of them) shown on fw x fh screen pixels.
  int sw = w, sh = h;
  if (zoomRegion != nullptr && !zoomRegion->IsEmpty()) {
    sw = zoomRegion->Width();
    sh = zoomRegion->Height();
  }
  const Rect shown = FitAspect(sw, sh, W, H);
  if (shown.IsEmpty()) return 1;
  const long long fw = shown.Width();
  const long long fh = shown.Height();
  // Only the scales libjpeg-turbo decodes with its SIMD inverse DCTs: 3/8
  // and 5/8 to 7/8 use plain C ones and cost more than the next of these
  // (on a ~100 KB 1080p frame 3/8 takes 2.6 ms against 2.2 ms at 4/8, and
  // 5/8 to 7/8 take 5-9 ms against 3.5 ms at 8/8).
  for (int m : {1, 2, 4}) {
    // libjpeg rounds a scaled dimension up: ceil(size * m / 8).
    const long long dw = (static_cast<long long>(sw) * m + 7) / 8;
    const long long dh = (static_cast<long long>(sh) * m + 7) / 8;
    if (dw >= fw && dh >= fh) return m;
  }
  return 8;
}

void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ") "
      << r.Width() << "x" << r.Height();
}
