// Geometry of the popup menu, free of any window: item layout, hit test,
// placement on the monitors and access keys.
#pragma once

#include <QChar>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class CPopupMenuWindow;

// Item flags.
enum : unsigned {
  kPopupSeparator = 1,      // a separator line
  kPopupNotSelectable = 2,  // never highlighted or chosen
  kPopupBold = 4,           // drawn in the bold font
  kPopupGreyed = 8,         // greyed text; no access key
};

struct PopupMenuItem {
  int top = 0;         // y in the menu's client area, set by the layout
  int height = 0;      // 5 for a separator, 17 otherwise, set by the layout
  unsigned flags = 0;
  QString text;        // may hold one "&" before its access character
  int command = 0;     // 0 for a submenu entry
  int image = -1;      // index into the image strip, -1 for none
  CPopupMenuWindow* submenu = nullptr;
};

constexpr int kPopupFirstTop = 3;
constexpr int kPopupSeparatorHeight = 5;
constexpr int kPopupItemHeight = 17;
constexpr int kPopupTextMargin = 42;   // menu width = widest text + this
constexpr int kPopupBottomMargin = 2;  // height = final y + this

// Sets every item's top and height and returns the menu's size; textWidth
// measures an item's text in the font the item is drawn with.
QSize LayoutPopupMenu(std::vector<PopupMenuItem>& items,
                      const std::function<int(const PopupMenuItem&)>& textWidth);

// True for a point the menu treats as outside itself: x or y of 2 or less,
// or beyond the client rectangle.
bool PopupPointOutside(const QSize& client, const QPoint& point);

// Index of the selectable item under point, -1 for none. Separators and
// items flagged not selectable are never hit.
int PopupMenuHitTest(const std::vector<PopupMenuItem>& items, const QSize& client,
                     const QPoint& point);

// Top-left corner of a menu of the given size opened at point: moved left or
// up so it fits inside the right and bottom edges of the monitor holding the
// point (monitor 0 when none holds it). The left and top edges are not
// considered. Unchanged when there are no monitors.
QPoint PlacePopupMenu(const QPoint& point, const QSize& size, const std::vector<QRect>& monitors);

// Index of the first item (not a separator, not flagged not selectable or
// greyed) whose text has "&" followed by key, compared lower-case; -1 when
// none.
int PopupAccessKeyItem(const std::vector<PopupMenuItem>& items, QChar key);

// Where a submenu of the item opens, in the menu's client coordinates.
QPoint PopupSubmenuOrigin(const PopupMenuItem& item, int menuWidth);
