#pragma once
// The shapes of the view's twelve split modes: each mode divides the view
// into a square grid of cells and places its panes on it, one slot per pane.
// Modes 0-7 are the plain grids 1x1 to 8x8; modes 8-11 have large panes
// among small ones (6, 8, 10 and 13 panes). The picker's pictures and the
// context menu's icons are drawn from these shapes, so they always agree
// with the layout.
#include <vector>

constexpr int kSplitModeCount = 12;

// A square pane: its top-left cell and its size in cells.
struct SplitPane {
  int col = 0;
  int row = 0;
  int span = 1;
  bool operator==(const SplitPane&) const = default;
};

struct SplitModeShape {
  int grid = 0;                  // cells per side; 0 for no such mode
  // In slot order: the large panes, then the small ones, each in reading
  // order of their top-left cells.
  std::vector<SplitPane> panes;
};

// The shape of `mode`; an empty shape (grid 0, no panes) outside 0-11.
const SplitModeShape& SplitModeShapeOf(int mode);
