#pragma once
// Geometry of the split-mode picker: a grid of equally sized pictures with a
// 12-pixel gap and a 10-pixel border, and the hit test that enlarges every
// picture by 6 pixels on each side (so neighbouring pictures leave no gap).
#include <vector>

#include "playback/rect.h"

constexpr int kSplitMenuHitMargin = 6;

struct SplitMenuLayout {
  int columns = 0;
  int windowWidth = 0;
  int windowHeight = 0;
  std::vector<Rect> items;  // client coordinates
};

// `itemCount` pictures of itemWidth x itemHeight in `rows` rows. Nonpositive
// counts or sizes give an empty layout.
SplitMenuLayout LayoutSplitMenu(int itemCount, int rows, int itemWidth, int itemHeight);
// An item's rectangle enlarged by the hit margin: its hit area and its frame.
Rect SplitMenuFrame(const Rect& item);
// The first item whose enlarged rectangle holds (x, y), or -1.
int SplitMenuHitTest(const SplitMenuLayout& layout, int x, int y);
