#pragma once
// Where the trees hand a double-clicked or dropped item: the main window's
// DropCameraOnSlot / DropCameraAtPoint unless another sink is installed (tests
// install a recorder).
#include <QPoint>

#include "tree/drag_tree_item.h"

class IDropCameraSink {
 public:
  virtual ~IDropCameraSink() = default;
  virtual void DropCameraOnSlot(const _DRAGTREEITEM& item) = 0;
  // `point` is in the main window's client coordinates.
  virtual void DropCameraAtPoint(const _DRAGTREEITEM& item, const QPoint& point) = 0;
};

// The sink in use: the installed one, else one forwarding to g_pMainDlg
// (which does nothing while there is no main window).
IDropCameraSink& DropCameraSink();
// Installs `sink` (null restores the main window) and returns the previous one.
IDropCameraSink* SetDropCameraSink(IDropCameraSink* sink);
