/*
 * Gives the screen geometries with the primary screen first, or a list installed by
 * SetScreenListOverride in its place. It also finds which screen holds a point.
 */
#include "platform/screen_list.h"

#include <QGuiApplication>
#include <QScreen>
#include <optional>

namespace {
// While set, replaces the real screens in ScreenList; ClearScreenListOverride goes back to them.
std::optional<std::vector<QRect>> g_override;
}

std::vector<QRect> ScreenList() {
  if (g_override) return *g_override;
  std::vector<QRect> list;
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (primary) list.push_back(primary->geometry());
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen != primary) list.push_back(screen->geometry());
  }
  return list;
}

void SetScreenListOverride(const std::vector<QRect>& screens) { g_override = screens; }

void ClearScreenListOverride() { g_override.reset(); }

int MonitorHoldingPoint(const std::vector<QRect>& screens, const QPoint& corner) {
  int chosen = -1;
  for (int i = 0; i < static_cast<int>(screens.size()); ++i) {
    const QRect& r = screens[i];
    // Rectangles are half-open: a point on the right or bottom edge is outside.
    if (corner.x() >= r.x() && corner.x() < r.x() + r.width() && corner.y() >= r.y() &&
        corner.y() < r.y() + r.height())
      chosen = i;
  }
  // A point on no screen gives 0, the first (primary) entry.
  return chosen < 0 ? 0 : chosen;
}
