/*
 * Builds the panel's two item lists and its view groups in one pass over the session's entries.
 * Each record adds its item, with any channel items, to the camera tree. Unless its channel count
 * is -1, it also joins the view group named after its server; that group is created at the first
 * record of the server. A second pass lays out each group as a top-level view tree item followed
 * by its members' items. Those items' parent indices point back into the same list.
 */
#include "tree/camera_tree_model.h"

#include <cstdio>

#include "config/camera_directory_check.h"
#include "config/db_session.h"

namespace {

// Member storage grows in steps of this many slots, not by the vector's own growth rule.
constexpr size_t kMemberBlock = 64;

// Appends a record's item and, for two channels or more, its channel items.
void AddRecordItems(std::vector<CameraTreeNode>& tree, const std::string& label, int parent,
                    int group, int serverIndex, int channelCount) {
  CameraTreeNode node;
  node.label = label;
  node.parent = parent;
  // The record item itself is kind 2 with channel 0. nCount carries the channel count, which is -1
  // when the record is unavailable.
  node.record = _DRAGTREEITEM{nullptr, 0, 2, group, serverIndex, 0, channelCount};
  node.image = channelCount < 0   ? kImageUnavailable
               : channelCount < 2 ? kImageCamera
                                  : kImageMultiChannel;
  const int self = static_cast<int>(tree.size());
  tree.push_back(node);
  // A single-channel or unavailable record gets no channel items.
  if (channelCount < 2) return;
  // Channels are numbered from 1 in the labels and from 0 in the records.
  for (int n = 1; n <= channelCount; ++n) {
    CameraTreeNode child;
    child.label = ChannelItemLabel(label, n, channelCount);
    child.parent = self;
    child.image = kImageCamera;
    child.record = _DRAGTREEITEM{nullptr, 0, 2, group, serverIndex, n - 1, 0};
    tree.push_back(child);
  }
}

}  // namespace

int TreeChannelCount(const CVideoServer& rec) {
  // rfind starting at position 0 tests only for the prefix.
  if (rec.m_strAddress.rfind("0.", 0) == 0) return -1;
  if (!CameraDirectoryProblem(rec).empty()) return -1;
  return ChannelCountOfType(rec.m_nType);
}

std::string ChannelItemLabel(const std::string& label, int n, int channelCount) {
  char suffix[32];
  // With ten channels or more the number is padded to two digits: 12 channels give label-CH01 to
  // label-CH12, while 4 give label-CH1 to label-CH4.
  std::snprintf(suffix, sizeof suffix, channelCount < 10 ? "-CH%01d" : "-CH%02d", n);
  return label + suffix;
}

CameraTreeModel BuildCameraTreeModel(const CDbSession& session) {
  CameraTreeModel model;
  for (int k = 0; k < session.ServerCount(); ++k) {
    CVideoServer* rec = session.ServerAt(k);
    if (!rec) continue;  // an entry that points at no record shows nothing
    const std::string label = "[" + rec->m_strServerName + "] " + rec->m_strName;
    const int ch = TreeChannelCount(*rec);
    AddRecordItems(model.cameraTree, label, -1, -1, k, ch);

    ViewGroup* group = nullptr;
    // Groups are matched by server name with a linear search. The first record of a server sets
    // the group's serverIndex and type.
    for (ViewGroup& g : model.groups) {
      if (g.name == rec->m_strServerName) {
        group = &g;
        break;
      }
    }
    if (!group) {
      ViewGroup g;
      g.name = rec->m_strServerName;
      g.serverIndex = k;
      g.type = rec->m_nType;
      g.members.reserve(kMemberBlock);
      model.groups.push_back(std::move(g));
      // group points into model.groups and is used before any later push_back could move it.
      group = &model.groups.back();
    }
    // Unavailable records stay out of the view groups but keep their camera tree item.
    if (ch >= 0) {
      if (group->members.size() == group->members.capacity())
        group->members.reserve(group->members.size() + kMemberBlock);
      group->members.push_back(ViewGroupMember{rec->m_strName, k, rec->m_nType, rec});
    }
  }

  for (size_t i = 0; i < model.groups.size(); ++i) {
    const ViewGroup& g = model.groups[i];
    const int group = static_cast<int>(i);
    CameraTreeNode node;
    node.label = g.name;
    node.image = g.members.empty() ? kImageEmptyGroup : kImageGroup;
    // Group items are kind 1 with bGroup 1 and the group's index. Their member count goes in
    // nCount.
    node.record = _DRAGTREEITEM{nullptr, 1, 1, group, -1, -1, static_cast<int>(g.members.size())};
    const int self = static_cast<int>(model.viewTree.size());
    model.viewTree.push_back(node);
    for (const ViewGroupMember& m : g.members) {
      // A member's channel count is computed again from its record; a member without a record
      // counts as one channel.
      const int ch = m.server ? TreeChannelCount(*m.server) : 1;
      AddRecordItems(model.viewTree, m.name, self, group, m.serverIndex, ch);
    }
  }
  return model;
}
