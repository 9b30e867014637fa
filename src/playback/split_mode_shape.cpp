#include "playback/split_mode_shape.h"

#include <algorithm>
#include <array>

namespace {

// A grid of `n` x `n` cells with the `large` panes; single cells fill the rest.
// The large panes come first, so the page's first slot is always shown large
// (also when the large pane sits in the middle); then the small panes. Each
// group is in reading order of its top-left cells.
SplitModeShape MakeShape(int n, std::vector<SplitPane> large) {
  SplitModeShape shape;
  shape.grid = n;
  shape.panes = large;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      const bool covered = std::any_of(large.begin(), large.end(), [&](const SplitPane& p) {
        return c >= p.col && c < p.col + p.span && r >= p.row && r < p.row + p.span;
      });
      if (!covered) shape.panes.push_back({c, r, 1});
    }
  std::stable_sort(shape.panes.begin(), shape.panes.end(), [](const SplitPane& a, const SplitPane& b) {
    if ((a.span > 1) != (b.span > 1)) return a.span > 1;
    return a.row != b.row ? a.row < b.row : a.col < b.col;
  });
  return shape;
}

std::array<SplitModeShape, kSplitModeCount> MakeShapes() {
  std::array<SplitModeShape, kSplitModeCount> shapes;
  for (int n = 1; n <= 8; ++n) shapes[n - 1] = MakeShape(n, {});
  shapes[8] = MakeShape(3, {{0, 0, 2}});              // 1 large + 5
  shapes[9] = MakeShape(4, {{0, 0, 3}});              // 1 large + 7
  shapes[10] = MakeShape(4, {{0, 0, 2}, {2, 0, 2}});  // 2 large + 8
  shapes[11] = MakeShape(4, {{1, 1, 2}});             // 1 large in the centre + 12
  return shapes;
}

}  // namespace

const SplitModeShape& SplitModeShapeOf(int mode) {
  static const std::array<SplitModeShape, kSplitModeCount> shapes = MakeShapes();
  static const SplitModeShape none;
  return mode >= 0 && mode < kSplitModeCount ? shapes[mode] : none;
}
