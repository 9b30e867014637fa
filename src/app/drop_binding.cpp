/*
 * Chooses the binding by nKind (1 is a view group, 2 is a record, any other value is a channel),
 * and for records by nCount.
 */
#include "app/drop_binding.h"

DropBinding DropBindingFor(const _DRAGTREEITEM& item, int selectedSlot) {
  DropBinding b;
  if (item.nKind == 1) {
    b.kind = DropBinding::kViewItem;
    b.group = item.nGroup;
    return b;
  }
  b.slot = selectedSlot;
  b.server = item.nServer;
  if (item.nKind != 2) {
    b.kind = DropBinding::kCamera;
    b.channel = item.nChannel;
    return b;
  }
  if (item.nCount < 0) return DropBinding{};  // record unavailable
  if (item.nCount == 0) {
    b.kind = DropBinding::kCamera;  // one channel item
    b.channel = item.nChannel;
  } else if (item.nCount == 1) {
    b.kind = DropBinding::kCamera;  // a record with a single stream
    b.channel = -1;
  } else {
    b.kind = DropBinding::kCameraRange;
    b.count = item.nCount;
  }
  return b;
}
