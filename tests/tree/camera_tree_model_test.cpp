// Building the camera tree, the view tree and the view groups from records.
#include "tree/camera_tree_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "config/db_session.h"

namespace {

// Type and address decide a record's channel count and availability, as the last cases below show.
struct Rec {
  const char* server;
  const char* name;
  int type;
  const char* address;
};

// Records are appended in order, so each one's session index equals its position across all Fill
// calls on that session.
void Fill(CDbSession& session, std::initializer_list<Rec> recs) {
  for (const Rec& r : recs) {
    auto rec = std::make_unique<CVideoServer>();
    rec->m_strServerName = r.server;
    rec->m_strName = r.name;
    rec->m_nType = r.type;
    rec->m_strAddress = r.address;
    session.AddVideoServer(std::move(rec));
  }
}

// The six fields after hItem, in order.
auto Fields(const _DRAGTREEITEM& d) {
  // A tuple lets one EXPECT_EQ compare all six and print them on failure; hItem is checked apart,
  // since the model leaves it null.
  return std::make_tuple(d.bGroup, d.nKind, d.nGroup, d.nServer, d.nChannel, d.nCount);
}

// parent is the index of the parent node in the same vector, -1 at top level; fields follow
// Fields: bGroup, nKind, nGroup, nServer, nChannel, nCount.
struct Expected {
  const char* label;
  int image;
  int parent;
  std::tuple<int, int, int, int, int, int> fields;
};

// Sizes are asserted first, so the loop never indexes past either vector; SCOPED_TRACE tags each
// failure with its node index.
void ExpectNodes(const std::vector<CameraTreeNode>& nodes, const std::vector<Expected>& expected) {
  ASSERT_EQ(nodes.size(), expected.size());
  for (size_t i = 0; i < nodes.size(); ++i) {
    SCOPED_TRACE("node " + std::to_string(i));
    EXPECT_EQ(nodes[i].label, expected[i].label);
    EXPECT_EQ(nodes[i].image, expected[i].image);
    EXPECT_EQ(nodes[i].parent, expected[i].parent);
    EXPECT_EQ(Fields(nodes[i].record), expected[i].fields);
    EXPECT_EQ(nodes[i].record.hItem, nullptr);
  }
}

TEST(CameraTreeModel, NoRecordsGiveEmptyTreesAndNoGroups) {
  CDbSession session;
  const CameraTreeModel m = BuildCameraTreeModel(session);
  EXPECT_TRUE(m.cameraTree.empty());
  EXPECT_TRUE(m.viewTree.empty());
  EXPECT_TRUE(m.groups.empty());
}

// One record of each kind: a user camera, a four-channel recorder, an
// unavailable one; the items and records of both trees.
TEST(CameraTreeModel, ItemsImagesAndRecordsOfEveryKind) {
  CDbSession session;
  Fill(session, {{"NVR1", "Gate", kUserCameraType, "10.0.0.5"},
                 {"NVR2", "Yard", 516, "10.0.0.6"},
                 {"NVR3", "Dock", kUserCameraType, "0.0.0.0"}});
  const CameraTreeModel m = BuildCameraTreeModel(session);

  // A multi-channel node carries its channel count in nCount and is followed by one child per
  // channel. The children are labelled from CH1, with nChannel from 0, nCount 0 and parent 1,
  // Yard's index. The unavailable record gets count -1; nGroup stays -1 throughout.
  ExpectNodes(m.cameraTree, {
      {"[NVR1] Gate", kImageCamera, -1, {0, 2, -1, 0, 0, 1}},
      {"[NVR2] Yard", kImageMultiChannel, -1, {0, 2, -1, 1, 0, 4}},
      {"[NVR2] Yard-CH1", kImageCamera, 1, {0, 2, -1, 1, 0, 0}},
      {"[NVR2] Yard-CH2", kImageCamera, 1, {0, 2, -1, 1, 1, 0}},
      {"[NVR2] Yard-CH3", kImageCamera, 1, {0, 2, -1, 1, 2, 0}},
      {"[NVR2] Yard-CH4", kImageCamera, 1, {0, 2, -1, 1, 3, 0}},
      {"[NVR3] Dock", kImageUnavailable, -1, {0, 2, -1, 2, 0, -1}},
  });
  // Each group node (bGroup 1, kind 1) comes before its members and holds its group index in
  // nGroup and its member count in nCount. Member labels drop the "[server]" prefix.
  ExpectNodes(m.viewTree, {
      {"NVR1", kImageGroup, -1, {1, 1, 0, -1, -1, 1}},
      {"Gate", kImageCamera, 0, {0, 2, 0, 0, 0, 1}},
      {"NVR2", kImageGroup, -1, {1, 1, 1, -1, -1, 1}},
      {"Yard", kImageMultiChannel, 2, {0, 2, 1, 1, 0, 4}},
      {"Yard-CH1", kImageCamera, 3, {0, 2, 1, 1, 0, 0}},
      {"Yard-CH2", kImageCamera, 3, {0, 2, 1, 1, 1, 0}},
      {"Yard-CH3", kImageCamera, 3, {0, 2, 1, 1, 2, 0}},
      {"Yard-CH4", kImageCamera, 3, {0, 2, 1, 1, 3, 0}},
      // The unavailable record still makes its group, without a member.
      {"NVR3", kImageEmptyGroup, -1, {1, 1, 2, -1, -1, 0}},
  });
  // A group keeps its record type and the session record itself; the empty group still keeps the
  // server index of the record that made it.
  ASSERT_EQ(m.groups.size(), 3u);
  EXPECT_EQ(m.groups[1].type, 516);
  EXPECT_EQ(m.groups[1].members[0].server, session.ServerAt(1));
  EXPECT_TRUE(m.groups[2].members.empty());
  EXPECT_EQ(m.groups[2].serverIndex, 2);
}

TEST(CameraTreeModel, RecordsAreGroupedByServerNameInOrderOfFirstAppearance) {
  CDbSession session;
  // A's second record follows B's, and lowercase "a" forms its own third group.
  Fill(session, {{"A", "one", kUserCameraType, "1.2.3.4"},
                 {"B", "two", kUserCameraType, "1.2.3.4"},
                 {"A", "three", kUserCameraType, "1.2.3.4"},
                 {"a", "four", kUserCameraType, "1.2.3.4"}});  // names compare case-sensitively
  const CameraTreeModel m = BuildCameraTreeModel(session);

  ASSERT_EQ(m.groups.size(), 3u);
  EXPECT_EQ(m.groups[0].name, "A");
  EXPECT_EQ(m.groups[0].serverIndex, 0);
  ASSERT_EQ(m.groups[0].members.size(), 2u);
  EXPECT_EQ(m.groups[0].members[0].name, "one");
  EXPECT_EQ(m.groups[0].members[1].name, "three");
  // serverIndex is the session position, not the place in the group: "three" is the third record,
  // so 2.
  EXPECT_EQ(m.groups[0].members[1].serverIndex, 2);
  EXPECT_EQ(m.groups[1].name, "B");
  ASSERT_EQ(m.groups[1].members.size(), 1u);
  EXPECT_EQ(m.groups[1].members[0].serverIndex, 1);
  EXPECT_EQ(m.groups[2].name, "a");

  // Members sit under their group node even when records interleave, so "two" has parent 3 and
  // "four" has parent 5.
  ExpectNodes(m.viewTree, {
      {"A", kImageGroup, -1, {1, 1, 0, -1, -1, 2}},
      {"one", kImageCamera, 0, {0, 2, 0, 0, 0, 1}},
      {"three", kImageCamera, 0, {0, 2, 0, 2, 0, 1}},
      {"B", kImageGroup, -1, {1, 1, 1, -1, -1, 1}},
      {"two", kImageCamera, 3, {0, 2, 1, 1, 0, 1}},
      {"a", kImageGroup, -1, {1, 1, 2, -1, -1, 1}},
      {"four", kImageCamera, 5, {0, 2, 2, 3, 0, 1}},
  });
}

TEST(CameraTreeModel, GroupsHoldMoreThanOneBlockOfMembers) {
  CDbSession session;
  // 130 records of one server; all must stay in one group in order, and the group node's nCount
  // must count all 130.
  for (int i = 0; i < 130; ++i) Fill(session, {{"S", "cam", kUserCameraType, "1.1.1.1"}});
  const CameraTreeModel m = BuildCameraTreeModel(session);
  ASSERT_EQ(m.groups.size(), 1u);
  ASSERT_EQ(m.groups[0].members.size(), 130u);
  EXPECT_EQ(m.groups[0].members[129].serverIndex, 129);
  EXPECT_EQ(m.viewTree.front().record.nCount, 130);
}

TEST(CameraTreeModel, ChannelLabelsTakeTwoDigitsFromTenChannels) {
  // Channel numbers get two digits once a record has ten or more channels, so channel 1 of 10 is
  // CH01; below ten, one digit.
  EXPECT_EQ(ChannelItemLabel("[S] c", 1, 4), "[S] c-CH1");
  EXPECT_EQ(ChannelItemLabel("[S] c", 9, 9), "[S] c-CH9");
  EXPECT_EQ(ChannelItemLabel("[S] c", 1, 10), "[S] c-CH01");
  EXPECT_EQ(ChannelItemLabel("[S] c", 12, 16), "[S] c-CH12");
}

TEST(CameraTreeModel, AvailabilityAndChannelsFromAddressAndType) {
  const struct {
    int type;
    const char* address;
    int channels;
  } cases[] = {
      {kUserCameraType, "192.168.0.1", 1},
      {516, "192.168.0.1", 4},
      {265, "192.168.0.1", 2},
      {516, "0.1.2.3", -1},
      {kUserCameraType, "0.", -1},
      {kUserCameraType, "10.0.0.1", 1},  // "0." only counts at the start
      {kUserCameraType, "", 1},
  };
  for (const auto& c : cases) {
    CVideoServer rec;
    rec.m_nType = c.type;
    rec.m_strAddress = c.address;
    EXPECT_EQ(TreeChannelCount(rec), c.channels) << c.type << " " << c.address;
  }
}

TEST(CameraTreeModel, AnEntryWithoutARecordIsSkippedButKeepsItsServerIndex) {
  CDbSession session;
  // An entry with a null record takes session index 0, so the real record after it has nServer 1
  // and serverIndex 1.
  session.m_userVideoServers.push_back(std::make_unique<CUserVideoServer>(nullptr));
  Fill(session, {{"S", "cam", kUserCameraType, "1.1.1.1"}});
  const CameraTreeModel m = BuildCameraTreeModel(session);
  ASSERT_EQ(m.cameraTree.size(), 1u);
  EXPECT_EQ(m.cameraTree[0].record.nServer, 1);
  ASSERT_EQ(m.groups.size(), 1u);
  EXPECT_EQ(m.groups[0].members[0].serverIndex, 1);
}

// Records whose names are not one plain directory name are unavailable:
// crossed out, not droppable (count -1), and left out of their view group.
TEST(CameraTreeModel, NamesThatAreNotOnePlainDirectoryAreUnavailable) {
  struct Case {
    std::string server, name;
    bool usable;
  };
  // A slash, backslash or NUL in either name makes the record unusable; dots, even a bare "..",
  // and other punctuation do not.
  const Case cases[] = {
      {"NVR", "Main\\..\\..\\outside", false}, {"NVR", "Main/../outside", false},
      {"NVR", "a/b", false},                     {"N/V", "Gate", false},
      {"N\\V", "Gate", false},                   {"NVR", std::string("Ga\0te", 5), false},
      {"..", "..", true},                        {"NVR", "..Gate..", true},
      {"NVR", "Gate: east [2]", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server + " | " + c.name);
    // A fresh session per case, so the record is always index 0 and forms the only group.
    CDbSession session;
    auto rec = std::make_unique<CVideoServer>();
    rec->m_strServerName = c.server;
    rec->m_strName = c.name;
    rec->m_nType = kUserCameraType;
    rec->m_strAddress = "10.0.0.5";
    session.AddVideoServer(std::move(rec));
    const CameraTreeModel m = BuildCameraTreeModel(session);
    ASSERT_EQ(m.cameraTree.size(), 1u);
    // An unusable record still appears in the camera tree, crossed out with count -1; its group
    // exists but stays empty.
    EXPECT_EQ(m.cameraTree[0].image, c.usable ? kImageCamera : kImageUnavailable);
    EXPECT_EQ(m.cameraTree[0].record.nCount, c.usable ? 1 : -1);
    ASSERT_EQ(m.groups.size(), 1u);
    EXPECT_EQ(m.groups[0].members.size(), c.usable ? 1u : 0u);
  }
}

}  // namespace
