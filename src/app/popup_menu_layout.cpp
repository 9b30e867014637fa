/*
 * Geometry for a drawn popup menu. LayoutPopupMenu stores a top and a height on each item and must
 * run first, because hit testing, access keys and submenu placement read those values.
 * PlacePopupMenu keeps the menu on the monitor that holds the point.
 */
#include "app/popup_menu_layout.h"

#include "platform/screen_list.h"

#include <algorithm>

QSize LayoutPopupMenu(std::vector<PopupMenuItem>& items,
                      const std::function<int(const PopupMenuItem&)>& textWidth) {
  int y = kPopupFirstTop;
  int widest = 0;
  for (PopupMenuItem& item : items) {
    item.top = y;
    if (item.flags & kPopupSeparator) {
      item.height = kPopupSeparatorHeight;
    } else {
      item.height = kPopupItemHeight;
      // Separators never add to the width; textWidth is called once per non-separator item.
      widest = std::max(widest, textWidth(item));
    }
    y += item.height;
  }
  return QSize(widest + kPopupTextMargin, y + kPopupBottomMargin);
}

bool PopupPointOutside(const QSize& client, const QPoint& point) {
  // A point within two pixels of the left or top edge counts as outside, as does one at or past
  // the right or bottom edge.
  return point.x() <= 2 || point.y() <= 2 || point.x() >= client.width() ||
         point.y() >= client.height();
}

int PopupMenuHitTest(const std::vector<PopupMenuItem>& items, const QSize& client,
                     const QPoint& point) {
  if (PopupPointOutside(client, point)) return -1;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const PopupMenuItem& item = items[i];
    // Both item edges are exclusive, so a point exactly on the border between two items hits
    // neither.
    if (item.top < point.y() && point.y() < item.top + item.height) {
      if (item.flags & (kPopupSeparator | kPopupNotSelectable)) return -1;
      return i;
    }
  }
  return -1;
}

QPoint PlacePopupMenu(const QPoint& point, const QSize& size, const std::vector<QRect>& monitors) {
  if (monitors.empty()) return point;
  const QRect& monitor = monitors[MonitorHoldingPoint(monitors, point)];
  // Edges as exclusive coordinates, in signed screen space.
  const int right = monitor.x() + monitor.width();
  const int bottom = monitor.y() + monitor.height();
  QPoint placed = point;
  // Only the right and bottom edges are pulled in. For example, a 200-wide menu at x 1900 on a
  // monitor ending at 1920 moves to x 1720.
  if (placed.x() + size.width() > right) placed.setX(right - size.width());
  if (placed.y() + size.height() > bottom) placed.setY(bottom - size.height());
  return placed;
}

int PopupAccessKeyItem(const std::vector<PopupMenuItem>& items, QChar key) {
  const QChar wanted = key.toLower();
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const PopupMenuItem& item = items[i];
    if (item.flags & (kPopupSeparator | kPopupNotSelectable | kPopupGreyed)) continue;
    // Only the first '&' counts; the character after it is compared without regard to case.
    const int amp = item.text.indexOf(QLatin1Char('&'));
    if (amp >= 0 && amp + 1 < item.text.size() && item.text.at(amp + 1).toLower() == wanted)
      return i;
  }
  return -1;
}

QPoint PopupSubmenuOrigin(const PopupMenuItem& item, int menuWidth) {
  return QPoint(menuWidth - 5, item.top - 3);
}
