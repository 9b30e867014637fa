#include "playback/slot_layouter.h"

int SlotsPerSplitMode(int splitMode) { return splitMode == 0 ? 1 : 4; }

std::array<Rect, kSlotCount> LayoutSlotRects(const Rect& client, int splitMode, int firstVisible) {
  std::array<Rect, kSlotCount> rects{};
  if (firstVisible < 0 || firstVisible >= kSlotCount) return rects;
  if (splitMode == 0) {
    rects[firstVisible] = client;
    return rects;
  }
  const int midX = (client.left + client.right) / 2;
  const int midY = (client.top + client.bottom) / 2;
  const Rect quarters[4] = {
      {client.left, client.top, midX, midY},
      {midX, client.top, client.right, midY},
      {client.left, midY, midX, client.bottom},
      {midX, midY, client.right, client.bottom},
  };
  for (int i = 0; i < 4 && firstVisible + i < kSlotCount; ++i) rects[firstVisible + i] = quarters[i];
  return rects;
}

SlotSubRects ComputeSubRects(const Rect& r) {
  SlotSubRects s;
  if (r.Width() < 6 || r.Height() < 34) return s;
  s.picture = {r.left + 3, r.top + 3, r.right - 3, r.bottom - 18};
  s.numberBox = {r.left + 3, r.bottom - 17, r.left + 19, r.bottom - 3};
  s.labelBox = {r.left + 23, r.bottom - 17, r.right - 54, r.bottom - 3};
  s.cBox = {r.right - 51, r.bottom - 17, r.right - 36, r.bottom - 3};
  s.zoomBox = {r.right - 35, r.bottom - 17, r.right - 20, r.bottom - 3};
  s.fourthBox = {r.right - 19, r.bottom - 17, r.right - 4, r.bottom - 3};
  return s;
}
