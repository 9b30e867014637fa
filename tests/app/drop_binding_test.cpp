// What a dropped or double-clicked tree item binds, by kind and channel count.
#include "app/drop_binding.h"

#include <gtest/gtest.h>

namespace {

// Sets only the fields that the cases below vary; any other field keeps its default.
_DRAGTREEITEM Item(int kind, int group, int server, int channel, int count) {
  _DRAGTREEITEM item;
  item.nKind = kind;
  item.nGroup = group;
  item.nServer = server;
  item.nChannel = channel;
  item.nCount = count;
  return item;
}

// In the cases, kind 1 passes the group through with no slot and count 0. For kind 2, a count of 0
// or 1 binds one camera at slot 5, a count of 4 binds a range of 4, and -1 binds nothing. A
// channel above 0 keeps its number, while channel 0 becomes -1.
TEST(DropBinding, BindsByKindAndChannelCount) {
  const struct {
    const char* what;
    _DRAGTREEITEM item;
    DropBinding::Kind kind;
    int slot, server, channel, count, group;
  } cases[] = {
      {"view group", Item(1, 4, -1, -1, 3), DropBinding::kViewItem, -1, -1, -1, 0, 4},
      {"channel item", Item(2, -1, 7, 2, 0), DropBinding::kCamera, 5, 7, 2, 0, -1},
      {"single-stream record", Item(2, -1, 7, 0, 1), DropBinding::kCamera, 5, 7, -1, 0, -1},
      {"record of four channels", Item(2, -1, 7, 0, 4), DropBinding::kCameraRange, 5, 7, -1, 4, -1},
      {"unavailable record", Item(2, -1, 7, 0, -1), DropBinding::kNone, -1, -1, -1, 0, -1},
      {"other kind", Item(0, -1, 3, 1, 9), DropBinding::kCamera, 5, 3, 1, 0, -1},
  };
  for (const auto& c : cases) {
    // 5 is the target slot, and every camera binding should report it back.
    const DropBinding b = DropBindingFor(c.item, 5);
    EXPECT_EQ(b.kind, c.kind) << c.what;
    EXPECT_EQ(b.slot, c.slot) << c.what;
    EXPECT_EQ(b.server, c.server) << c.what;
    EXPECT_EQ(b.channel, c.channel) << c.what;
    EXPECT_EQ(b.count, c.count) << c.what;
    EXPECT_EQ(b.group, c.group) << c.what;
  }
}

}  // namespace
