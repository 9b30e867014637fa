/*
 * Lays out the picker's pictures in a row-major grid and says which picture a client point falls
 * on. The hit test and the drawn frames both come from SplitMenuFrame, so a picture is hot exactly
 * where its frame is drawn.
 */
#include "playback/view_split_menu_layout.h"

#include <cstddef>

SplitMenuLayout LayoutSplitMenu(int itemCount, int rows, int itemWidth, int itemHeight) {
  SplitMenuLayout layout;
  if (itemCount <= 0 || rows <= 0 || itemWidth <= 0 || itemHeight <= 0) return layout;
  layout.columns = itemCount / rows;
  if (layout.columns <= 0) return layout;  // fewer items than rows
  // With 12 items, 2 rows and 32-pixel pictures this gives 6 columns and a width of 6*44+14 = 278.
  // Item 7 then sits in column 1 of row 1, at left 10+44 = 54 and top 10+44 = 54.
  layout.windowWidth = layout.columns * (itemWidth + 12) + 14;
  layout.windowHeight = rows * (itemHeight + 12) + 14;
  layout.items.reserve(itemCount);
  for (int i = 0; i < itemCount; ++i) {
    const int left = 10 + (i % layout.columns) * (itemWidth + 12);
    const int top = 10 + (i / layout.columns) * (itemHeight + 12);
    layout.items.push_back({left, top, left + itemWidth, top + itemHeight});
  }
  return layout;
}

Rect SplitMenuFrame(const Rect& item) {
  return {item.left - kSplitMenuHitMargin, item.top - kSplitMenuHitMargin,
          item.right + kSplitMenuHitMargin, item.bottom + kSplitMenuHitMargin};
}

// Items are tried in order and the first enlarged rectangle holding the point wins.
int SplitMenuHitTest(const SplitMenuLayout& layout, int x, int y) {
  for (std::size_t i = 0; i < layout.items.size(); ++i)
    if (SplitMenuFrame(layout.items[i]).Contains(x, y)) return static_cast<int>(i);
  return -1;
}
