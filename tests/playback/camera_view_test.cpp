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

TEST_F(CameraViewTest, AFrameWhoseHeaderCannotBeReadShowsTheEmptyLookNotTheOldPicture) {
  std::vector<uint8_t> garbage(100, 0x55);
  Show(garbage);  // nothing shown yet
  EXPECT_TRUE(Last().empty);
  EXPECT_EQ(view.Slot(0).pictureFlag, 0);

  Show(SolidJpeg(32, 16, 255, 0, 0));
  EXPECT_FALSE(Last().empty);
  EXPECT_FALSE(view.Slot(0).frameDamaged);
  // The next instant's frame is damaged: the older picture must not stay
  // under the new time.
  Show(garbage);
  EXPECT_TRUE(Last().empty);
  EXPECT_EQ(view.Slot(0).pictureFlag, 0);
  EXPECT_EQ(view.Slot(0).image, nullptr);
  EXPECT_TRUE(view.Slot(0).frameDamaged);

  const std::vector<uint8_t> jpeg = SolidJpeg(32, 16, 255, 0, 0);
  Show(jpeg);
  EXPECT_FALSE(Last().empty);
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

TEST_F(CameraViewTest, UnboundSlotsShowTheEmptyLookAndOffPageSlotsAreNotDecoded) {
  const std::vector<uint8_t> jpeg = SolidJpeg(8, 8, 1, 1, 1);
  view.DecodeAndShowFrame(1, jpeg.data(), jpeg.size());  // on the page, unbound
  view.BindSlot(9, "[S] Other", 0, -1, 3584);
  const uint64_t decoded = view.DecodedFrameCount();
  EXPECT_FALSE(view.DecodeAndShowFrame(9, jpeg.data(), jpeg.size()));  // bound, off the page
  EXPECT_EQ(view.DecodedFrameCount(), decoded);
  EXPECT_TRUE(presenter.EventsOf(9).empty());
  EXPECT_EQ(view.Slot(9).pictureFlag, 0);
  EXPECT_EQ(view.Slot(9).image, nullptr);
  ASSERT_EQ(presenter.EventsOf(1).size(), 1u);  // the empty look of an on-page slot
  EXPECT_TRUE(presenter.EventsOf(1)[0].empty);
  view.DecodeAndShowFrame(1, nullptr, 0);  // already shown empty there: not drawn again
  EXPECT_EQ(presenter.EventsOf(1).size(), 1u);
}

// The DCT scale follows what the picture area shows: the smallest of 1/8,
// 2/8, 4/8 and 8/8 whose output still covers it, larger for a larger slot or
// a deeper zoom.
TEST_F(CameraViewTest, FramesAreDecodedAtTheScaleTheirAreaNeeds) {
  const std::vector<uint8_t> jpeg = SolidJpeg(1920, 1080, 0, 0, 255);
  // 2x2 in 800 x 600: area 393 x 278, the frame fitted 393 x 221: 2/8.
  Show(jpeg);
  EXPECT_EQ(Last().decodedWidth, 480);
  EXPECT_EQ(Last().decodedHeight, 270);
  EXPECT_EQ(Last().width, 1920);  // fitting and zoom stay in frame pixels
  EXPECT_EQ(view.Slot(0).imageScale, 2);
  // Single in 800 x 600: area 793 x 578, fitted 793 x 446: 4/8.
  view.SetSplitMode(0);
  Show(jpeg);
  EXPECT_EQ(view.Slot(0).imageScale, 4);
  EXPECT_EQ(Last().decodedWidth, 960);
  // Zoom at level 0 shows frame pixels one to one: full size.
  {
    std::lock_guard<std::mutex> lock(view.LayoutLock());
    view.ResetZoomLocked(0);
    view.Slot(0).zoomOn = true;
  }
  Show(jpeg);
  EXPECT_EQ(view.Slot(0).imageScale, 8);
  // Level -10 halves them, but the region is cut to the frame's height:
  // 1481 x 1080 frame pixels on 793 x 578, more than 4/8 (741) gives.
  {
    std::lock_guard<std::mutex> lock(view.LayoutLock());
    view.Slot(0).zoomLevel = -10;
  }
  Show(jpeg);
  EXPECT_EQ(view.Slot(0).imageScale, 8);
  // A grey frame comes out in the same 32-bit format, no pass of ours.
  Show(SolidJpeg(64, 48, 77, 77, 77, 1));
  EXPECT_NEAR(Last().firstB, 77, 2);
  EXPECT_EQ(Last().firstB, Last().firstG);
  EXPECT_EQ(Last().firstB, Last().firstR);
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
