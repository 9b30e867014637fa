#pragma once
// What a camera tree or view tree item stands for: one record per tree item,
// handed to the main window when the item is dropped or double-clicked.

struct _DRAGTREEITEM {
  const void* hItem = nullptr;  // the tree item it describes
  int bGroup = 0;               // 1 for a view group item
  int nKind = 0;                // 1 view group, 2 camera or channel
  int nGroup = -1;              // view group index, -1 in the camera tree
  int nServer = -1;             // server index, -1 for a view group
  int nChannel = -1;            // 0-based channel, -1 for a view group
  int nCount = 0;               // channel count (-1 unavailable) or member count
};
