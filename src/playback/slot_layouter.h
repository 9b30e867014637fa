#pragma once
// Where the view's slots go: the slot rectangles of a split mode and the boxes
// inside a slot.
#include <array>

#include "playback/rect.h"

constexpr int kSlotCount = 64;

// The boxes of one slot. A slot narrower than 6 or lower than 34 pixels has
// no boxes; its picture area is then the slot inside its one-pixel edge.
struct SlotSubRects {
  Rect picture;
  Rect numberBox;
  Rect labelBox;
  Rect cBox;
  Rect zoomBox;
  Rect fourthBox;
};

// Slots on a page of `splitMode` (1 for "Single", 4 for "Regular 2x2", ...,
// 64 for 8x8; 6, 8, 10 and 13 for the uneven modes); 0 for no such mode.
int SlotsPerSplitMode(int splitMode);

// Every slot's rectangle for `client`: the page's slots from `firstVisible`
// get the panes of the mode's grid, whose cells split the client area at
// left + width * k / n (and likewise down), so neighbours share their edges.
// Mode 0 gives the first visible slot the whole client area, mode 1 the
// quarters (top-left, top-right, bottom-left, bottom-right). Slots off the
// page, past slot 63, or of an unknown mode are empty.
std::array<Rect, kSlotCount> LayoutSlotRects(const Rect& client, int splitMode, int firstVisible);

SlotSubRects ComputeSubRects(const Rect& slot);
