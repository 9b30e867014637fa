/*
 * Centres a frame on the available area, and pulls its corner back onto the area when the frame is
 * larger.
 */
#include "app/window_placement.h"

#include <algorithm>

QPoint PlaceWindowFrame(const QRect& available, const QSize& frame) {
  if (available.isEmpty()) return QPoint(0, 0);
  const int x = available.left() + (available.width() - frame.width()) / 2;
  const int y = available.top() + (available.height() - frame.height()) / 2;
  // For an area 1000 wide at x 0 and a frame 1200 wide, x is -100 and becomes 0.
  return QPoint(std::max(x, available.left()), std::max(y, available.top()));
}
