#pragma once
// What the camera tree panel shows, computed from the session's records
// without any window: the items of the camera tree and of the view tree, each
// with its label, image and _DRAGTREEITEM record, and the view groups.
#include <string>
#include <vector>

#include "tree/drag_tree_item.h"
#include "tree/view_groups.h"

class CDbSession;
class CVideoServer;

// Indexes into the tree image list (bitmap 134).
enum CameraTreeImage {
  kImageCamera = 0,        // single-channel record, every channel item
  kImageUnavailable = 1,   // record whose address begins with "0."
  kImageMultiChannel = 2,  // record with two or more channels
  kImageGroup = 3,         // view group with members
  kImageEmptyGroup = 5,    // view group without members
};

struct CameraTreeNode {
  std::string label;
  int image = kImageCamera;
  int parent = -1;        // index of the parent node in the same list, -1 top level
  _DRAGTREEITEM record;   // hItem stays null: the widget fills it in
};

struct CameraTreeModel {
  std::vector<CameraTreeNode> cameraTree;  // in insertion order, parents first
  std::vector<CameraTreeNode> viewTree;
  std::vector<ViewGroup> groups;
};

// Channel count of a record for the trees: ChannelCountOfType of its type, or
// -1 when its address begins with "0." (the recorder is unavailable) or when
// its names do not make one plain directory name (see camera_directory_check.h).
int TreeChannelCount(const CVideoServer& rec);
// "<label>-CH<n>", two digits when the record has ten channels or more.
std::string ChannelItemLabel(const std::string& label, int n, int channelCount);
// Builds both trees and the view groups from the session's user entries.
CameraTreeModel BuildCameraTreeModel(const CDbSession& session);
