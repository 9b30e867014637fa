#pragma once
// The display list: one rectangle per monitor in device order, the primary
// monitor first, in virtual-desktop coordinates. Tests may substitute a list.
#include <QPoint>
#include <QRect>
#include <vector>

std::vector<QRect> ScreenList();

// Replaces the list that ScreenList() returns until cleared.
void SetScreenListOverride(const std::vector<QRect>& screens);
void ClearScreenListOverride();

// The index of the monitor whose rectangle holds `corner` (the last one when
// several do), or 0 when none does or the list is empty.
int MonitorHoldingPoint(const std::vector<QRect>& screens, const QPoint& corner);
