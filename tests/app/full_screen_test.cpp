// Full screen picks the monitor that holds the window's corner from the
// display list; a fake list stands in for a desk with two monitors.
#include <gtest/gtest.h>

#include <QTest>

#include "app/roreruv_dlg.h"
#include "message_box_recorder.h"
#include "platform/screen_list.h"
#include "temp_dir.h"

namespace {

const QRect kPrimary(0, 0, 1920, 1080);
const QRect kLeft(-1280, 0, 1280, 1024);
const QRect kAbove(0, -1080, 1920, 1080);

TEST(MonitorHoldingPoint, ChoosesTheMonitorOfTheCornerOrDeviceZero) {
  const struct {
    std::vector<QRect> screens;
    QPoint corner;
    int chosen;
  } cases[] = {
      {{kPrimary, kLeft}, {100, 100}, 0},
      {{kPrimary, kLeft}, {-500, 100}, 1},     // left of the primary
      {{kPrimary, kAbove}, {10, -1}, 1},       // above the primary
      {{kPrimary, kLeft}, {-1281, 10}, 0},     // outside every monitor
      {{kPrimary, kLeft}, {1920, 10}, 0},      // right and bottom edges are outside
      {{kPrimary, kPrimary}, {10, 10}, 1},     // a later match replaces an earlier one
      {{}, {10, 10}, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MonitorHoldingPoint(c.screens, c.corner), c.chosen)
        << "corner " << c.corner.x() << ", " << c.corner.y();
}

class FullScreenTest : public ::testing::Test {
 protected:
  FullScreenTest() {
    qputenv("RORERUV_DRIVE_C", QByteArray::fromStdString(drive.Path()));
    SetScreenListOverride({kPrimary, kLeft});
    dlg.OnInitDialog();
    dlg.show();
  }
  ~FullScreenTest() override { ClearScreenListOverride(); }

  TempDir drive;
  MessageBoxRecorder recorder{IDNO};
  CRoreruvDlg dlg;
};

TEST_F(FullScreenTest, CoversTheMonitorLeftOfThePrimaryAndComesBack) {
  const QRect normal(-1100, 100, 1024, 768);
  dlg.setGeometry(normal);
  QTest::mouseClick(&dlg.m_btnFullScreen, Qt::LeftButton);
  EXPECT_EQ(dlg.m_bFullScreen, 1);
  EXPECT_EQ(dlg.geometry(), kLeft);
  EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(dlg.isVisible());
  // Panes and button bar follow the monitor's size.
  EXPECT_EQ(dlg.m_btnExit.geometry(), QRect(1280 - 50, 1024 - 34, 40, 32));
  EXPECT_EQ(dlg.m_controlDlg.geometry().bottom(), 1024 - 37 - 1);

  dlg.ToggleFullScreen();
  EXPECT_EQ(dlg.m_bFullScreen, 0);
  EXPECT_EQ(dlg.geometry(), normal);
  EXPECT_FALSE(dlg.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(dlg.windowFlags() & Qt::WindowTitleHint);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.m_btnExit.geometry(), QRect(1024 - 50, 768 - 34, 40, 32));
}

TEST_F(FullScreenTest, CornerOutsideEveryMonitorUsesDeviceZero) {
  dlg.setGeometry(-3000, 50, 1024, 768);
  dlg.ToggleFullScreen();
  EXPECT_EQ(dlg.geometry(), kPrimary);
}

TEST_F(FullScreenTest, AMonitorSmallerThanTheNormalMinimumIsCoveredExactly) {
  const QRect small(1920, 0, 800, 600);
  SetScreenListOverride({kPrimary, small});
  dlg.setGeometry(2000, 10, 1024, 768);
  dlg.ToggleFullScreen();
  EXPECT_EQ(dlg.geometry(), small);
  EXPECT_EQ(dlg.m_btnExit.geometry(), QRect(800 - 50, 600 - 34, 40, 32));

  dlg.ToggleFullScreen();
  EXPECT_EQ(dlg.geometry(), QRect(2000, 10, 1024, 768));
  dlg.resize(900, 700);
  EXPECT_EQ(dlg.size(), QSize(1024, 768));  // the normal minimum is back
}

}  // namespace
