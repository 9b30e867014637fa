#pragma once
// Where a window's frame goes when it opens: centred on a screen's available
// area (the screen less panels and docks), and never with its title bar above
// or left of that area, so the title bar and the close box can be reached.
#include <QPoint>
#include <QRect>
#include <QSize>

// Top-left corner for a frame of `frame` size on `available`. A frame larger
// than the area keeps its top-left corner on the area.
QPoint PlaceWindowFrame(const QRect& available, const QSize& frame);
