#pragma once
// What a dropped or double-clicked tree item binds in the camera view.
#include "tree/drag_tree_item.h"

struct DropBinding {
  enum Kind { kNone, kViewItem, kCamera, kCameraRange };
  Kind kind = kNone;
  int slot = -1;      // kCamera, kCameraRange: the first slot bound
  int server = -1;    // kCamera, kCameraRange
  int channel = -1;   // kCamera: channel, -1 for a single-channel record
  int count = 0;      // kCameraRange: channels bound
  int group = -1;     // kViewItem: view group index
};

// The binding for `item` dropped on `selectedSlot`: a view group binds its
// members, a camera its channel, its single stream or all its channels.
DropBinding DropBindingFor(const _DRAGTREEITEM& item, int selectedSlot);
