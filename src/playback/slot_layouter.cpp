/*
 * Turns a split mode's pane shape into pixel rectangles for the view's slots, and cuts one slot
 * into its picture and its boxes along the bottom strip.
 */
#include "playback/slot_layouter.h"

#include <cstdint>

#include "playback/split_mode_shape.h"

// An unknown mode has the empty shape, so it counts 0.
int SlotsPerSplitMode(int splitMode) {
  return static_cast<int>(SplitModeShapeOf(splitMode).panes.size());
}

namespace {

// Edge k of n equal parts of [from, to): shared by the cells on either side.
int GridEdge(int from, int to, int k, int n) {
  // The 64-bit product keeps a wide span times k from overflowing; for 0 to 100 in 3 parts the
  // edges are 0, 33, 66, 100.
  return from + static_cast<int>(static_cast<int64_t>(to - from) * k / n);
}

}  // namespace

std::array<Rect, kSlotCount> LayoutSlotRects(const Rect& client, int splitMode, int firstVisible) {
  std::array<Rect, kSlotCount> rects{};
  // A first slot outside 0-63 leaves every rectangle empty.
  if (firstVisible < 0 || firstVisible >= kSlotCount) return rects;
  const SplitModeShape& shape = SplitModeShapeOf(splitMode);
  const int n = shape.grid;
  const int panes = static_cast<int>(shape.panes.size());
  // A page that starts near slot 63 keeps only its first panes.
  for (int i = 0; i < panes && firstVisible + i < kSlotCount; ++i) {
    const SplitPane& p = shape.panes[i];
    rects[firstVisible + i] = {GridEdge(client.left, client.right, p.col, n),
                               GridEdge(client.top, client.bottom, p.row, n),
                               GridEdge(client.left, client.right, p.col + p.span, n),
                               GridEdge(client.top, client.bottom, p.row + p.span, n)};
  }
  return rects;
}

SlotSubRects ComputeSubRects(const Rect& r) {
  SlotSubRects s;
  if (r.IsEmpty()) return s;
  // Below these sizes the 18-pixel bottom strip and the boxes do not fit.
  if (r.Width() < 6 || r.Height() < 34) {
    // Too small for the number and label: the picture alone, inside the edge.
    const Rect inside{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (!inside.IsEmpty()) s.picture = inside;
    return s;
  }
  // The boxes share the bottom strip; in a 70-pixel-wide slot the label box runs from left + 23 to
  // left + 16, so it is empty.
  s.picture = {r.left + 3, r.top + 3, r.right - 3, r.bottom - 18};
  s.numberBox = {r.left + 3, r.bottom - 17, r.left + 19, r.bottom - 3};
  s.labelBox = {r.left + 23, r.bottom - 17, r.right - 54, r.bottom - 3};
  s.cBox = {r.right - 51, r.bottom - 17, r.right - 36, r.bottom - 3};
  s.zoomBox = {r.right - 35, r.bottom - 17, r.right - 20, r.bottom - 3};
  s.fourthBox = {r.right - 19, r.bottom - 17, r.right - 4, r.bottom - 3};
  return s;
}
