#pragma once
// How the view core puts slot pictures on screen. The program's display
// (CViewDisplay) implements it; tests and headless tools use recorders.
#include <cstdint>
#include <memory>

#include "playback/rect.h"

struct SlotPicture {
  // The decoded picture: 32-bit pixels (bytes B, G, R, 0xFF, the display's
  // XRGB words on little-endian), rows top-down, `stride` bytes apart. It may
  // be smaller than the frame (decoded at a DCT scale); the whole of it stands
  // for the whole frame.
  const uint8_t* pixels = nullptr;
  // Keeps `pixels` alive for a presenter that holds on to the picture; the
  // view core never writes a buffer someone else still holds.
  std::shared_ptr<const uint8_t[]> owner;
  int stride = 0;
  int decodedWidth = 0;
  int decodedHeight = 0;
  int width = 0;  // the frame's own size: fitting and zoom are in these pixels
  int height = 0;
  Rect area;  // picture area in view coordinates, right and bottom moved in by one
  bool zoomOn = false;
  Rect zoomRegion;  // in frame pixels, inside the frame
};

class ISlotPresenter {
 public:
  virtual ~ISlotPresenter() = default;
  // Shows a decoded picture. Called with the view's drawing lock and the
  // slot's image lock held, from the playback or the UI thread. `batch`: part
  // of a page presented together; the repaint waits for RepaintBatch.
  virtual void PresentPicture(int slot, const SlotPicture& picture, bool batch) = 0;
  // Shows the empty look (grey with the logo) in `area`. Called with the
  // view's layout lock held.
  virtual void PresentEmpty(int slot, const Rect& area, bool batch) = 0;
  // One repaint of `area`, the bounding box of a batch's slots.
  virtual void RepaintBatch(const Rect& area) = 0;
  // The slot has left the page: let go of its picture. Called with the
  // slot's frame lock held.
  virtual void ForgetSlot(int /*slot*/) {}
};
