// Decoding into a slot and what the presenter is asked to show.
#include "playback/camera_view.h"

#include <gtest/gtest.h>

#include "playback_fixture.h"

namespace {

class CameraViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view.SetPresenter(&presenter);
    view.SetControlPanel(&panel);
    view.Layout({0, 0, 800, 600});
    view.BindSlot(0, "[S] Cam", 0, -1, 3584);
  }
  void Show(const std::vector<uint8_t>& bytes) { view.DecodeAndShowFrame(0, bytes.data(), bytes.size()); }
  PresenterRecorder::Event Last() { return presenter.EventsOf(0).back(); }

  CCameraView view;
  PresenterRecorder presenter;
  PanelRecorder panel;
};

TEST_F(CameraViewTest, PresentsADecodedFrameInThePictureArea) {
  Show(SolidJpeg(64, 48, 0, 0, 255));
  const auto e = Last();
  EXPECT_FALSE(e.empty);
  EXPECT_EQ(e.width, 64);
  EXPECT_EQ(e.height, 48);
  EXPECT_EQ(e.area, (Rect{3, 3, 396, 281}));  // picture area, right and bottom in by one
  EXPECT_NEAR(e.firstB, 255, 6);
  EXPECT_EQ(view.Slot(0).pictureFlag, kPictureShown);
  EXPECT_EQ(view.Slot(0).pictureWidth, 64);
}

TEST_F(CameraViewTest, ABadHeaderKeepsThePreviousPictureAndTinyDataClearsIt) {
  std::vector<uint8_t> garbage(100, 0x55);
  Show(garbage);  // nothing to keep yet
  EXPECT_TRUE(Last().empty);
  EXPECT_EQ(view.Slot(0).pictureFlag, 0);

  Show(SolidJpeg(32, 16, 255, 0, 0));
  Show(garbage);
  EXPECT_FALSE(Last().empty);
  EXPECT_EQ(Last().width, 32);
  EXPECT_NEAR(Last().firstR, 255, 6);
  EXPECT_EQ(view.Slot(0).pictureFlag, kPictureShown);

  const std::vector<uint8_t> jpeg = SolidJpeg(32, 16, 255, 0, 0);
  view.DecodeAndShowFrame(0, jpeg.data(), 4);
  EXPECT_TRUE(Last().empty);
  EXPECT_EQ(view.Slot(0).pictureFlag, 0);
  EXPECT_EQ(view.Slot(0).pictureWidth, 0);
  view.DecodeAndShowFrame(0, nullptr, 0);
  EXPECT_TRUE(Last().empty);
}

TEST_F(CameraViewTest, AFailedDecodeDropsTheBufferAndShowsEmpty) {
  const std::vector<uint8_t> good = PatternJpeg(32, 16);
  Show(good);
  // The header reads, the data is cut: a failed decode, not the old picture.
  Show(std::vector<uint8_t>(good.begin(), good.begin() + good.size() * 3 / 4));
  EXPECT_TRUE(Last().empty);
  EXPECT_EQ(view.Slot(0).imageWidth, 0);
  EXPECT_EQ(view.Slot(0).image, nullptr);
  // A progressive frame is YCbCr too and is shown.
  Show(SolidJpeg(32, 16, 0, 255, 0, 3, true));
  EXPECT_FALSE(Last().empty);
  EXPECT_NEAR(Last().firstG, 255, 6);
}

TEST_F(CameraViewTest, ANewFrameSizeReplacesTheBufferBothWays) {
  for (auto [w, h] : {std::pair{64, 48}, {24, 80}, {64, 48}}) {
    Show(SolidJpeg(w, h, 9, 9, 9));
    EXPECT_EQ(view.Slot(0).imageWidth, w);
    EXPECT_EQ(view.Slot(0).imageHeight, h);
    EXPECT_EQ(Last().width, w);
    EXPECT_EQ(Last().height, h);
  }
}

TEST_F(CameraViewTest, FramesAboveTheLargestSizeAreNotDecoded) {
  Show(SolidJpeg(2600, 8, 9, 9, 9));
  EXPECT_TRUE(Last().empty);
  EXPECT_EQ(view.Slot(0).image, nullptr);
}

TEST_F(CameraViewTest, UnboundOrOffPageSlotsAreNotPresented) {
  const std::vector<uint8_t> jpeg = SolidJpeg(8, 8, 1, 1, 1);
  view.DecodeAndShowFrame(1, jpeg.data(), jpeg.size());  // on the page, unbound
  view.BindSlot(9, "[S] Other", 0, -1, 3584);
  view.DecodeAndShowFrame(9, jpeg.data(), jpeg.size());  // bound, off the page
  EXPECT_TRUE(presenter.EventsOf(1).empty());
  EXPECT_TRUE(presenter.EventsOf(9).empty());
  // Both hold the decoded picture for when they are drawn.
  EXPECT_EQ(view.Slot(9).pictureFlag, kPictureShown);
  view.DecodeAndShowFrame(1, nullptr, 0);
  ASSERT_EQ(presenter.EventsOf(1).size(), 1u);  // the empty look of an on-page slot
  EXPECT_TRUE(presenter.EventsOf(1)[0].empty);
}

TEST_F(CameraViewTest, ZoomRegionIsPlannedFromTheSlotCentreAndLevel) {
  Show(SolidJpeg(1920, 1080, 9, 9, 9));
  {
    std::lock_guard<std::mutex> lock(view.LayoutLock());
    ViewSlot& s = view.Slot(0);
    view.ResetZoomLocked(0);
    EXPECT_EQ(s.zoomX, 960);
    EXPECT_EQ(s.zoomY, 540);
    s.zoomOn = true;
    s.zoomX = 10;
    s.zoomY = 10;
  }
  view.PresentSlotPicture(0);
  const auto e = Last();
  EXPECT_TRUE(e.zoomOn);
  // 393 x 278 area at level 0: as many image pixels, pushed to the corner.
  EXPECT_EQ(e.zoomRegion, (Rect{0, 0, 393, 278}));
  EXPECT_EQ(view.Slot(0).zoomX, 196);
  EXPECT_EQ(view.Slot(0).zoomY, 139);
}

TEST_F(CameraViewTest, LayoutMovesTheSelectionOntoThePage) {
  view.SelectSlot(2);
  view.SetSplitModeValue(0);
  view.SetFirstVisibleSlot(3);
  view.Layout({0, 0, 800, 600});
  EXPECT_EQ(view.SelectedSlot(), 3);
  EXPECT_EQ(panel.selected, 3);
  EXPECT_EQ(view.Slot(3).rect, (Rect{0, 0, 800, 600}));
  EXPECT_TRUE(view.Slot(0).rect.IsEmpty());
}

}  // namespace
