#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "playback/picture_geometry.h"
#include "playback/pixel_convert.h"
#include "playback/slot_layouter.h"
#include "playback/split_mode_shape.h"

namespace {

TEST(FitAspectTest, KeepsTheAspectAndCentres) {
  struct Case {
    int w, h, W, H;
    Rect want;
  };
  const Case cases[] = {
      {704, 480, 400, 400, {0, 64, 400, 336}},    // full width, 64 rows above
      {480, 704, 400, 400, {64, 0, 336, 400}},    // full height
      {1920, 1080, 400, 300, {0, 37, 400, 262}},  // 1080*400/1920 = 225
      {100, 100, 50, 50, {0, 0, 50, 50}},
      {0, 10, 50, 50, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitAspect(c.w, c.h, c.W, c.H), c.want) << c.w << "x" << c.h << " in " << c.W << "x" << c.H;
  }
}

TEST(ZoomRegionTest, ClampsIntoTheImage) {
  struct Case {
    const char* name;
    int cx, cy, level, W, H, w, h;
    Rect want;
    int wantCx, wantCy;
  };
  const Case cases[] = {
      {"corner", 10, 10, 0, 400, 300, 1920, 1080, {0, 0, 400, 300}, 200, 150},
      {"centre", 960, 540, 0, 400, 300, 1920, 1080, {760, 390, 1160, 690}, 960, 540},
      {"far corner", 1910, 1075, 0, 400, 300, 1920, 1080, {1520, 780, 1920, 1080}, 1720, 930},
      {"level 5 doubles", 960, 540, 5, 400, 300, 1920, 1080, {860, 465, 1060, 615}, 960, 540},
      {"level -10 halves", 960, 540, -10, 400, 300, 1920, 1080, {560, 240, 1360, 840}, 960, 540},
      {"image smaller both ways", 5, 5, 0, 400, 300, 320, 240, {0, 0, 320, 240}, 160, 120},
      // only the width is too small: full width, height w*H/W centred on cy
      {"narrow", 100, 50, 0, 400, 300, 200, 1000, {0, 0, 200, 150}, 100, 75},
      {"narrow low end", 100, 990, 0, 400, 300, 200, 1000, {0, 850, 200, 1000}, 100, 925},
      // only the height is too small: full height, width h*W/H centred on cx
      {"low", 1000, 50, 0, 400, 300, 2000, 150, {900, 0, 1100, 150}, 1000, 75},
      {"low right end", 1990, 50, 0, 400, 300, 2000, 150, {1800, 0, 2000, 150}, 1900, 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int cx = c.cx, cy = c.cy;
    EXPECT_EQ(ComputeZoomRegion(cx, cy, c.level, c.W, c.H, c.w, c.h), c.want);
    EXPECT_EQ(cx, c.wantCx);
    EXPECT_EQ(cy, c.wantCy);
  }
}

TEST(ZoomRegionTest, MapsIntoTheFittedImage) {
  const Rect fitted{0, 37, 400, 262};
  EXPECT_EQ(MapRegionIntoFit({0, 0, 400, 300}, fitted, 1920, 1080), (Rect{0, 37, 83, 99}));
  EXPECT_EQ(MapRegionIntoFit({0, 0, 1920, 1080}, fitted, 1920, 1080), fitted);
}

TEST(DctScaleTest, TheSmallestFastScaleThatStillCoversWhatIsShown) {
  struct Case {
    int w, h, W, H;
    bool zoom;
    Rect region;
    int scale;
  };
  const Case cases[] = {
      {1920, 1080, 633, 458, false, {}, 4},    // 2x2 of a 1280 x 960 view: 3/8 would do, 4/8 is faster
      {1920, 1080, 480, 300, false, {}, 2},    // exactly a quarter wide
      {1920, 1080, 960, 540, false, {}, 4},    // exactly half
      {1920, 1080, 962, 541, false, {}, 8},    // fitted 961 x 541: one pixel more than half
      {1920, 1080, 1914, 1057, false, {}, 8},  // nearly the frame's size
      {704, 480, 88, 60, false, {}, 1},        // exactly an eighth
      {704, 480, 2000, 2000, false, {}, 8},    // larger than the frame: never above 8/8
      {1920, 1080, 400, 300, true, {0, 0, 400, 300}, 8},  // zoom one to one
      {1920, 1080, 400, 300, true, {0, 0, 800, 600}, 4},  // zoom region of twice the area
      {1920, 1080, 0, 0, false, {}, 1},                   // nothing shown
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseDctScale(c.w, c.h, c.W, c.H, c.zoom ? &c.region : nullptr), c.scale)
        << c.w << "x" << c.h << " in " << c.W << "x" << c.H << (c.zoom ? " zoomed" : "");
  }
}

TEST(SlotLayoutTest, QuartersShareEdgesAndSingleFillsTheClient) {
  const Rect client{0, 0, 801, 601};
  auto quad = LayoutSlotRects(client, 1, 0);
  EXPECT_EQ(quad[0], (Rect{0, 0, 400, 300}));
  EXPECT_EQ(quad[1], (Rect{400, 0, 801, 300}));
  EXPECT_EQ(quad[2], (Rect{0, 300, 400, 601}));
  EXPECT_EQ(quad[3], (Rect{400, 300, 801, 601}));
  EXPECT_TRUE(quad[4].IsEmpty());
  auto single = LayoutSlotRects(client, 0, 2);
  EXPECT_EQ(single[2], client);
  EXPECT_TRUE(single[0].IsEmpty());
  // A page near the end keeps inside the 64 slots.
  auto last = LayoutSlotRects(client, 1, 62);
  EXPECT_FALSE(last[63].IsEmpty());
}

TEST(SlotLayoutTest, SubRectangles) {
  const SlotSubRects s = ComputeSubRects({10, 20, 410, 320});
  EXPECT_EQ(s.picture, (Rect{13, 23, 407, 302}));
  EXPECT_EQ(s.numberBox, (Rect{13, 303, 29, 317}));
  EXPECT_EQ(s.labelBox, (Rect{33, 303, 356, 317}));
  EXPECT_EQ(s.cBox, (Rect{359, 303, 374, 317}));
  EXPECT_EQ(s.zoomBox, (Rect{375, 303, 390, 317}));
  EXPECT_EQ(s.fourthBox, (Rect{391, 303, 406, 317}));
  // Too small for the boxes: the picture alone inside the one-pixel edge.
  const struct {
    Rect slot, picture;
  } tiny[] = {{{0, 0, 5, 100}, {1, 1, 4, 99}}, {{10, 10, 110, 43}, {11, 11, 109, 42}},
              {{0, 0, 2, 2}, {}}, {{0, 0, 0, 0}, {}}};
  for (const auto& c : tiny) {
    const SlotSubRects t = ComputeSubRects(c.slot);
    EXPECT_EQ(t.picture, c.picture);
    EXPECT_TRUE(t.numberBox.IsEmpty() && t.labelBox.IsEmpty() && t.cBox.IsEmpty() &&
                t.zoomBox.IsEmpty() && t.fourthBox.IsEmpty());
  }
}

// Every mode, at a few client sizes: the page's slots cover the client area
// exactly once (shared edges, no gaps, no overlap), slots off the page are
// empty, and each pane is as large as its cells.
TEST(SlotLayoutTest, EveryModeTilesTheClientAreaExactly) {
  const int wantSlots[kSplitModeCount] = {1, 4, 9, 16, 25, 36, 49, 64, 6, 8, 10, 13};
  const Rect clients[] = {{0, 0, 801, 601}, {0, 0, 1920, 1080}, {0, 0, 97, 61}, {5, 7, 643, 419}};
  for (int mode = 0; mode < kSplitModeCount; ++mode) {
    const int n = SlotsPerSplitMode(mode);
    ASSERT_EQ(n, wantSlots[mode]) << "mode " << mode;
    const int first = kSlotCount - n;  // the last page: ends at slot 63
    for (const Rect& client : clients) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " in " << client.Width() << "x"
                                      << client.Height());
      const auto rects = LayoutSlotRects(client, mode, first);
      std::vector<int> owner(static_cast<size_t>(client.Width()) * client.Height(), 0);
      for (int i = 0; i < kSlotCount; ++i) {
        const Rect& r = rects[i];
        if (i < first) {
          EXPECT_TRUE(r.IsEmpty()) << "slot " << i;
          continue;
        }
        ASSERT_FALSE(r.IsEmpty()) << "slot " << i;
        for (int y = r.top; y < r.bottom; ++y)
          for (int x = r.left; x < r.right; ++x)
            ++owner[static_cast<size_t>(y - client.top) * client.Width() + (x - client.left)];
      }
      EXPECT_TRUE(std::all_of(owner.begin(), owner.end(), [](int k) { return k == 1; }));
    }
  }
  EXPECT_EQ(SlotsPerSplitMode(12), 0);
  EXPECT_EQ(SlotsPerSplitMode(-1), 0);
  const auto none = LayoutSlotRects({0, 0, 800, 600}, 12, 0);
  EXPECT_TRUE(std::all_of(none.begin(), none.end(), [](const Rect& r) { return r.IsEmpty(); }));
}

// The uneven modes: large panes first, then the small ones, each in reading
// order, on a client of 120 x 120 pixels (grid 3: cells of 40; grid 4: 30).
TEST(SlotLayoutTest, UnevenModesPlaceTheirLargePanes) {
  const Rect client{0, 0, 120, 120};
  const struct {
    int mode;
    std::vector<Rect> want;
  } cases[] = {
      {8, {{0, 0, 80, 80}, {80, 0, 120, 40}, {80, 40, 120, 80}, {0, 80, 40, 120}, {40, 80, 80, 120},
           {80, 80, 120, 120}}},
      {9, {{0, 0, 90, 90}, {90, 0, 120, 30}, {90, 30, 120, 60}, {90, 60, 120, 90}, {0, 90, 30, 120},
           {30, 90, 60, 120}, {60, 90, 90, 120}, {90, 90, 120, 120}}},
      {10, {{0, 0, 60, 60}, {60, 0, 120, 60}, {0, 60, 30, 90}, {30, 60, 60, 90}, {60, 60, 90, 90},
            {90, 60, 120, 90}, {0, 90, 30, 120}, {30, 90, 60, 120}, {60, 90, 90, 120},
            {90, 90, 120, 120}}},
      {11, {{30, 30, 90, 90}, {0, 0, 30, 30}, {30, 0, 60, 30}, {60, 0, 90, 30}, {90, 0, 120, 30},
            {0, 30, 30, 60}, {90, 30, 120, 60}, {0, 60, 30, 90}, {90, 60, 120, 90},
            {0, 90, 30, 120}, {30, 90, 60, 120}, {60, 90, 90, 120}, {90, 90, 120, 120}}},
  };
  for (const auto& c : cases) {
    const auto rects = LayoutSlotRects(client, c.mode, 10);
    for (size_t i = 0; i < c.want.size(); ++i)
      EXPECT_EQ(rects[10 + i], c.want[i]) << "mode " << c.mode << " pane " << i;
  }
}

TEST(PixelConvertTest, EachCodeOfAPureGreenAndAMixedPixel) {
  const uint8_t bgr[6] = {0, 255, 0, 0x18, 0x84, 0xF8};  // green, then B=0x18 G=0x84 R=0xF8
  struct Case {
    int code;
    std::vector<uint8_t> want;
  };
  const Case cases[] = {
      {kPixelFormatXrgb32, {0, 255, 0, 0xFF, 0x18, 0x84, 0xF8, 0xFF}},
      {kPixelFormatRgb565, {0xE0, 0x07, 0x23, 0xFC}},  // 0x07E0; 0xF800|0x0420|0x03
      {kPixelFormatRgb555, {0xE0, 0x03, 0x03, 0x7E}},  // 0x03E0; 0x7C00|0x0200|0x03
      {kPixelFormatBgr24, {0, 255, 0, 0x18, 0x84, 0xF8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::vector<uint8_t> out(c.want.size() + 2, 0xAA);
    ConvertBgrRow(c.code, bgr, out.data(), 2);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + c.want.size()), c.want);
    EXPECT_EQ(out[c.want.size()], 0xAA);  // nothing written past the row
  }
}

TEST(PixelConvertTest, BottomUpReadsTheLastRowFirstAndHonoursThePitch) {
  const uint8_t bgr[6] = {1, 2, 3, 4, 5, 6};  // two rows of one pixel
  uint8_t out[2 * 5] = {};
  ConvertBgrImage(kPixelFormatXrgb32, bgr, 1, 2, true, out, 5);
  EXPECT_EQ(out[0], 4);
  EXPECT_EQ(out[5], 1);
  EXPECT_EQ(out[4], 0);  // pitch gap untouched
}

}  // namespace
