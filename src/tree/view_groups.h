#pragma once
// View groups: the server records grouped by server name, one group per
// distinct name in order of first appearance. Rebuilt with the camera tree;
// the camera view binds a group's members by the group's index.
#include <string>
#include <vector>

class CVideoServer;

struct ViewGroupMember {
  std::string name;  // the record's m_strName
  int serverIndex = 0;
  int type = 0;
  CVideoServer* server = nullptr;  // not owned: a record of g_dbSession
};

struct ViewGroup {
  std::string name;  // the server name
  int serverIndex = 0;  // the record that created the group
  int type = 0;
  std::vector<ViewGroupMember> members;
};

// UI thread only.
extern std::vector<ViewGroup> g_viewGroups;
