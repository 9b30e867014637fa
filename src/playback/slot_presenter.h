#pragma once
// How the view core puts slot pictures on screen. The program's display
// (CViewDisplay) implements it; tests and headless tools use recorders.
#include <cstdint>

#include "playback/rect.h"

struct SlotPicture {
  const uint8_t* bgr = nullptr;  // decoded image, rows top-down
  int width = 0;
  int height = 0;
  Rect area;  // picture area in view coordinates, right and bottom moved in by one
  bool zoomOn = false;
  Rect zoomRegion;  // in image pixels, inside the image
};

class ISlotPresenter {
 public:
  virtual ~ISlotPresenter() = default;
  // Composes and shows a decoded picture. Called with the view's drawing lock
  // and the slot's image lock held, from the playback or the UI thread.
  virtual void PresentPicture(int slot, const SlotPicture& picture) = 0;
  // Shows the empty look (grey with the logo) in `area`. Called with the
  // view's layout lock held.
  virtual void PresentEmpty(int slot, const Rect& area) = 0;
};
