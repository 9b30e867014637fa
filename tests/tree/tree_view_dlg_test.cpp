// The camera tree panel: rebuilding from the session, the tab buttons, the
// layout and the tab line.
#include "tree/tree_view_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include "tree/view_groups.h"
#include "tree_test_support.h"

namespace {

// Fixture that puts the panel inside a 600 x 600 host at 245 x 526 and shows both, so the
// isVisible checks later reflect the panel's own tree switching. Qt reports a widget visible only
// while its ancestors are shown.
class TreeViewDlgTest : public ::testing::Test {
 protected:
  TreeViewDlgTest() {
    host.resize(600, 600);
    panel.Create(&host);
    panel.setGeometry(0, 0, 245, 526);
    panel.show();
    host.show();
  }
  // g_dbSession and g_viewGroups are globals shared by every test; emptying them here makes each
  // test start from no records and no groups.
  ~TreeViewDlgTest() override {
    g_dbSession.RemoveAll();
    g_viewGroups.clear();
  }

  QWidget host;
  CTreeViewDlg panel;
};

// Items of a tree in depth-first order, as they were inserted.
std::vector<QTreeWidgetItem*> PreOrder(QTreeWidget& tree) {
  std::vector<QTreeWidgetItem*> items;
  // The iterator yields null after the last item, which ends the loop.
  for (QTreeWidgetItemIterator it(&tree); *it; ++it) items.push_back(*it);
  return items;
}

// Three records: a user camera, a type 516 record and a user camera at 0.0.0.0. The camera tree
// shows all three as "[server] name"; the view tree groups them by server name.
TEST_F(TreeViewDlgTest, RebuildFillsBothTreesTheirRecordsAndTheGroups) {
  AddRecords({{"A", "Gate", kUserCameraType, "10.0.0.1"},
              {"B", "Yard", 516, "10.0.0.2"},
              {"A", "Dock", kUserCameraType, "0.0.0.0"}});
  panel.RebuildTrees();

  CDragDropTreeCtrl& cam = panel.m_cameraTree;
  // Top-level order follows insertion order: Gate, then Yard, then Dock.
  ASSERT_EQ(cam.topLevelItemCount(), 3);
  EXPECT_EQ(cam.topLevelItem(0)->text(0), "[A] Gate");
  EXPECT_EQ(cam.topLevelItem(0)->childCount(), 0);
  // The type 516 record expands into four channel children named with -CH1 to -CH4, so the last is
  // "[B] Yard-CH4".
  ASSERT_EQ(cam.topLevelItem(1)->childCount(), 4);
  EXPECT_EQ(cam.topLevelItem(1)->child(3)->text(0), "[B] Yard-CH4");
  EXPECT_EQ(cam.topLevelItem(2)->childCount(), 0);

  CDragDropTreeCtrl& view = panel.m_viewTree;
  // One group per distinct server name, "A" and "B", in the order they first appear.
  ASSERT_EQ(view.topLevelItemCount(), 2);
  EXPECT_EQ(view.topLevelItem(0)->text(0), "A");
  ASSERT_EQ(view.topLevelItem(0)->childCount(), 1);  // Dock is unavailable
  EXPECT_EQ(view.topLevelItem(0)->child(0)->text(0), "Gate");
  // In the view tree the channel names lose the "[server] " prefix: group B, then Yard, then
  // "Yard-CH1".
  EXPECT_EQ(view.topLevelItem(1)->child(0)->child(0)->text(0), "Yard-CH1");

  // g_viewGroups follows the view tree. Group 0 holds only Gate, and group 1's first member points
  // at session server 1, which is Yard.
  ASSERT_EQ(g_viewGroups.size(), 2u);
  EXPECT_EQ(g_viewGroups[0].members.size(), 1u);
  EXPECT_EQ(g_viewGroups[1].members[0].server, g_dbSession.ServerAt(1));

  // One record per item, in insertion order, naming its own item.
  for (CDragDropTreeCtrl* tree : {&cam, &view}) {
    const std::vector<QTreeWidgetItem*> items = PreOrder(*tree);
    // Each tree's m_items must have one record per item, in the same pre-order position. Streaming
    // i names the first index that differs.
    ASSERT_EQ(tree->m_items.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(tree->m_items[i].hItem, items[i]) << i;
  }

  // Images by kind, from the panel's image list.
  ASSERT_GE(panel.m_imageList.size(), 6u);
  // cacheKey compares icon identity rather than pixels, so each item must carry the very image
  // from the panel's list for its kind.
  auto imageOf = [](QTreeWidgetItem* item) { return item->icon(0).cacheKey(); };
  auto image = [&](int index) { return panel.m_imageList[static_cast<size_t>(index)].cacheKey(); };
  EXPECT_EQ(imageOf(cam.topLevelItem(0)), image(kImageCamera));
  EXPECT_EQ(imageOf(cam.topLevelItem(1)), image(kImageMultiChannel));
  EXPECT_EQ(imageOf(cam.topLevelItem(1)->child(0)), image(kImageCamera));
  EXPECT_EQ(imageOf(cam.topLevelItem(2)), image(kImageUnavailable));
  EXPECT_EQ(imageOf(view.topLevelItem(0)), image(kImageGroup));
  // Entry 0 of the image list renders at 18 x 18.
  EXPECT_EQ(panel.m_imageList[0].pixmap(18, 18).size(), QSize(18, 18));
}

TEST_F(TreeViewDlgTest, RebuildAfterLogOffEmptiesBothTreesAndTheGroups) {
  AddRecords({{"A", "Gate", kUserCameraType, "10.0.0.1"}, {"B", "Yard", 516, "10.0.0.2"}});
  panel.RebuildTrees();
  ASSERT_EQ(panel.m_viewTree.topLevelItemCount(), 2);

  // Emptying the session stands in for a log-off. The rebuild must then clear both trees, their
  // m_items records and the global groups, not keep the earlier entries.
  g_dbSession.RemoveAll();
  panel.RebuildTrees();
  EXPECT_EQ(panel.m_cameraTree.topLevelItemCount(), 0);
  EXPECT_EQ(panel.m_viewTree.topLevelItemCount(), 0);
  EXPECT_TRUE(panel.m_cameraTree.m_items.empty());
  EXPECT_TRUE(panel.m_viewTree.m_items.empty());
  EXPECT_TRUE(g_viewGroups.empty());
}

TEST_F(TreeViewDlgTest, TabButtonsSwitchTheShownTree) {
  // Mode 0 shows the camera tree. The active tab's button is disabled and the close button starts
  // disabled.
  EXPECT_EQ(panel.m_nTreeMode, 0);
  EXPECT_TRUE(panel.m_cameraTree.isVisible());
  EXPECT_FALSE(panel.m_viewTree.isVisible());
  EXPECT_FALSE(panel.m_btnCameraTree.isEnabled());
  EXPECT_TRUE(panel.m_btnViewTree.isEnabled());
  EXPECT_FALSE(panel.m_btnClose.isEnabled());

  // The second press lands on a disabled button and changes nothing.
  for (int press = 0; press < 2; ++press) {
    QTest::mouseClick(&panel.m_btnViewTree, Qt::LeftButton);
    EXPECT_EQ(panel.m_nTreeMode, 1);
    EXPECT_TRUE(panel.m_viewTree.isVisible());
    EXPECT_FALSE(panel.m_cameraTree.isVisible());
    EXPECT_FALSE(panel.m_btnViewTree.isEnabled());
    EXPECT_TRUE(panel.m_btnCameraTree.isEnabled());
  }

  // Back on the camera tab, mode 0 returns and the trees swap visibility again.
  QTest::mouseClick(&panel.m_btnCameraTree, Qt::LeftButton);
  EXPECT_EQ(panel.m_nTreeMode, 0);
  EXPECT_TRUE(panel.m_cameraTree.isVisible());
  EXPECT_FALSE(panel.m_viewTree.isVisible());
}

// The trees fill the width and the height less a 28-pixel tab strip. The tabs start 25 pixels
// above the bottom; for 245 x 526 the trees are 245 x 498 and the buttons start at y 501.
TEST_F(TreeViewDlgTest, TreesAndTabsFollowEverySizeAndStandOnTheTabLine) {
  const QSize sizes[] = {{245, 526}, {300, 400}, {120, 90}};
  for (const QSize& size : sizes) {
    SCOPED_TRACE(size.width());
    panel.resize(size);
    const int h = size.height();
    EXPECT_EQ(panel.m_cameraTree.geometry(), QRect(0, 0, size.width(), h - 28));
    EXPECT_EQ(panel.m_viewTree.geometry(), QRect(0, 0, size.width(), h - 28));
    EXPECT_EQ(panel.m_btnCameraTree.geometry(), QRect(4, h - 25, 40, 23));
    EXPECT_EQ(panel.m_btnViewTree.geometry(), QRect(44, h - 25, 39, 23));

    // Masking with 0xFFFFFF drops alpha. Row h-25 must be black at the left edge, at x 3 before
    // the first tab, at the right edge and at x 90 past the second tab, which ends at 83. Black is
    // absent one row above and below at x 90, so the line is one pixel thick.
    const QImage shot = panel.grab().toImage();
    const QRgb black = qRgb(0, 0, 0);
    EXPECT_EQ(shot.pixel(0, h - 25) & 0xFFFFFF, black & 0xFFFFFF);
    EXPECT_EQ(shot.pixel(3, h - 25) & 0xFFFFFF, black & 0xFFFFFF);
    EXPECT_EQ(shot.pixel(size.width() - 1, h - 25) & 0xFFFFFF, black & 0xFFFFFF);
    EXPECT_EQ(shot.pixel(90, h - 25) & 0xFFFFFF, black & 0xFFFFFF);
    EXPECT_NE(shot.pixel(90, h - 24) & 0xFFFFFF, black & 0xFFFFFF);
    EXPECT_NE(shot.pixel(90, h - 26) & 0xFFFFFF, black & 0xFFFFFF);
  }
}

// A name wider than the tree is not cut off: the tree scrolls sideways to it
// and its tooltip gives it whole.
TEST_F(TreeViewDlgTest, LongNamesScrollSidewaysAndCarryTheirFullNameAsATooltip) {
  const struct {
    const char* what;
    const char* name;
    bool scrolls;
  } cases[] = {{"short name", "Gate", false},
               {"long name", "Perimeter Fence North-East Corner Beside The Loading Bay", true}};
  for (const auto& c : cases) {
    // Each case starts from an empty session, so topLevelItem(0) is that case's single record.
    g_dbSession.RemoveAll();
    AddRecords({{"Harbour Gate", c.name, kUserCameraType, "10.0.0.1"}});
    panel.RebuildTrees();
    CDragDropTreeCtrl& cam = panel.m_cameraTree;
    QApplication::processEvents();  // the view lays its items out later
    QTreeWidgetItem* item = cam.topLevelItem(0);
    ASSERT_NE(item, nullptr) << c.what;
    const QString full = QStringLiteral("[Harbour Gate] ") + c.name;
    EXPECT_EQ(item->text(0), full) << c.what;
    EXPECT_EQ(item->toolTip(0), full) << c.what;
    // The horizontal scroll range is above zero only for the long name.
    EXPECT_EQ(cam.horizontalScrollBar()->maximum() > 0, c.scrolls) << c.what;
    // The item's text is not elided: its rectangle holds the whole name.
    const int textWidth = cam.fontMetrics().horizontalAdvance(full);
    // The visible item width plus the scroll range must cover the full text advance; an elided
    // text would not need that much.
    EXPECT_GE(cam.visualItemRect(item).width() + cam.horizontalScrollBar()->maximum(), textWidth) << c.what;
  }
}

TEST_F(TreeViewDlgTest, TreesHaveTheirBackgroundColour) {
  AddRecords({{"A", "Gate", kUserCameraType, "10.0.0.1"}});
  panel.RebuildTrees();
  // Grabbing only the viewport keeps the pixel within the tree area. Five rows from the bottom is
  // well below the single item.
  const QImage shot = panel.m_cameraTree.viewport()->grab().toImage();
  // Far below the only item: plain background.
  EXPECT_EQ(shot.pixel(shot.width() / 2, shot.height() - 5) & 0xFFFFFF, 0xD2DAE6u);
}

}  // namespace
