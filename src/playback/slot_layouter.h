#pragma once
// Where the view's slots go: the slot rectangles of a split mode and the boxes
// inside a slot.
#include <array>

#include "playback/rect.h"

constexpr int kSlotCount = 64;

// The boxes of one slot; all empty when the slot is narrower than 6 or lower
// than 34 pixels.
struct SlotSubRects {
  Rect picture;
  Rect numberBox;
  Rect labelBox;
  Rect cBox;
  Rect zoomBox;
  Rect fourthBox;
};

// 1 for mode 0 ("Single"), 4 for mode 1 ("Regular 2x2").
int SlotsPerSplitMode(int splitMode);

// Every slot's rectangle for `client`: mode 0 gives the first visible slot the
// whole client area, mode 1 the first visible slot and the three after it the
// quarters (top-left, top-right, bottom-left, bottom-right). Others are empty.
std::array<Rect, kSlotCount> LayoutSlotRects(const Rect& client, int splitMode, int firstVisible);

SlotSubRects ComputeSubRects(const Rect& slot);
