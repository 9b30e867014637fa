// The display's surfaces, read back pixel by pixel (offscreen platform).
#include "playback/view_display.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "message_box_recorder.h"
#include "playback/camera_view.h"
#include "playback/pixel_convert.h"
#include "playback/slot_layouter.h"
#include "playback_fixture.h"
#include "temp_dir.h"

namespace {

class PaintCounter : public QWidget {
 public:
  std::atomic<int> paints{0};

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

std::vector<uint8_t> SolidBgr(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
  std::vector<uint8_t> px;
  for (int i = 0; i < w * h; ++i) px.insert(px.end(), {b, g, r});
  return px;
}

// A decoded slot picture as the view core hands it over: 32-bit pixels
// (B, G, R, 0xFF) of a frame of w x h decoded at dw x dh.
std::vector<uint8_t> SolidBgrx(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
  std::vector<uint8_t> px;
  for (int i = 0; i < w * h; ++i) px.insert(px.end(), {b, g, r, 0xFF});
  return px;
}

SlotPicture Picture(const std::vector<uint8_t>& px, int w, int h, int dw, int dh, Rect area,
                    bool zoomOn = false, Rect region = {}) {
  SlotPicture p;
  p.pixels = px.data();
  p.stride = dw * 4;
  p.decodedWidth = dw;
  p.decodedHeight = dh;
  p.width = w;
  p.height = h;
  p.area = area;
  p.zoomOn = zoomOn;
  p.zoomRegion = region;
  return p;
}

class ViewDisplayTest : public ::testing::Test {
 protected:
  void Init(CViewDisplay& display, int screenW = 800, int screenH = 600) {
    ASSERT_TRUE(display.InitDisplay(&widget, 3, screenW, screenH, 2592, 1944));
  }
  QRgb Primary(CViewDisplay& d, int x, int y) { return d.CopyOf(CViewDisplay::kPrimary).pixel(x, y); }
  QWidget widget;
};

TEST_F(ViewDisplayTest, FitsTheFrameWithBlackBarsInThePictureArea) {
  // Decoded at full size and at 1/2 and 3/8 by the DCT: the same place.
  for (int scale : {8, 4, 3}) {
  SCOPED_TRACE(scale);
  CViewDisplay display;
  Init(display);
  const int dw = (704 * scale + 7) / 8, dh = (480 * scale + 7) / 8;
  const auto px = SolidBgrx(dw, dh, 0, 0, 255);
  display.PresentPicture(0, Picture(px, 704, 480, dw, dh, {10, 20, 410, 420}), false);
  // 704 x 480 in 400 x 400: 400 x 272 with 64 black rows above and below.
  EXPECT_EQ(Primary(display, 10, 20), qRgb(0, 0, 0));
  EXPECT_EQ(Primary(display, 200, 20 + 63), qRgb(0, 0, 0));
  EXPECT_EQ(Primary(display, 10, 20 + 64), qRgb(255, 0, 0));
  EXPECT_EQ(Primary(display, 409, 20 + 64 + 271), qRgb(255, 0, 0));
  EXPECT_EQ(Primary(display, 200, 20 + 64 + 272), qRgb(0, 0, 0));
  // Outside the area the primary surface is untouched.
  EXPECT_NE(Primary(display, 9, 100), qRgb(0, 0, 0));
  EXPECT_NE(Primary(display, 410, 100), qRgb(0, 0, 0));
  }
}

TEST_F(ViewDisplayTest, PixelFormatCodeFollowsTheSurfaceFormat) {
  struct Case {
    QImage::Format format;
    int code;
    uint32_t green;  // the surface's pixel for (0, 255, 0)
  };
  const Case cases[] = {
      {QImage::Format_RGB32, 0, 0xFF00FF00},
      {QImage::Format_RGB16, 1, 0x07E0},
      {QImage::Format_RGB555, 2, 0x03E0},
      {QImage::Format_BGR888, 3, 0x00FF00},
      {QImage::Format_Grayscale8, -1, 0},
  };
  const auto green = SolidBgr(4, 2, 0, 255, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    CViewDisplay display(c.format);
    ASSERT_TRUE(display.InitDisplay(&widget, 3, 64, 48, 64, 48));
    EXPECT_EQ(display.PixelFormatCode(), -1);
    EXPECT_TRUE(display.UploadFrame(0, green.data(), 4, 2));
    EXPECT_EQ(display.PixelFormatCode(), c.code);
    if (c.code < 0) continue;
    const QImage s = display.CopyOf(0);
    const uchar* row = s.constScanLine(1);
    uint32_t v = 0;
    const int bytes = BytesPerPixel(c.code);
    for (int i = 0; i < bytes; ++i) v |= uint32_t{row[3 * bytes + i]} << (8 * i);
    EXPECT_EQ(v, c.green);
  }
}

TEST_F(ViewDisplayTest, ZoomShowsTheRegionWithBothOutlines) {
  // Decoded at full size and at 1/2: the region is found in either.
  for (int scale : {8, 4}) {
  SCOPED_TRACE(scale);
  CViewDisplay display;
  Init(display);
  const int dw = 1920 * scale / 8, dh = 1080 * scale / 8;
  std::vector<uint8_t> px(static_cast<size_t>(dw) * dh * 4, 0);
  for (int y = 0; y < 300 * scale / 8; ++y) {  // the frame's top-left 400 x 300 blue
    for (int x = 0; x < 400 * scale / 8; ++x) px[(y * dw + x) * 4] = 255;
  }
  display.PresentPicture(0, Picture(px, 1920, 1080, dw, dh, {0, 0, 400, 300}, true, {0, 0, 400, 300}),
                         false);
  // The region fills the area one to one.
  EXPECT_EQ(Primary(display, 200, 150), qRgb(0, 0, 255));
  // Fitted full image: (0, 37)-(400, 262). Yellow on its edge, white inside.
  EXPECT_EQ(Primary(display, 200, 261), qRgb(255, 255, 0));
  EXPECT_EQ(Primary(display, 200, 260), qRgb(255, 255, 255));
  EXPECT_EQ(Primary(display, 399, 200), qRgb(255, 255, 0));
  // The region mapped into it: (0, 37)-(83, 99); magenta on its edge, white inside.
  EXPECT_EQ(Primary(display, 82, 70), qRgb(255, 0, 255));
  EXPECT_EQ(Primary(display, 81, 70), qRgb(255, 255, 255));
  EXPECT_EQ(Primary(display, 40, 98), qRgb(255, 0, 255));
  EXPECT_EQ(Primary(display, 40, 97), qRgb(255, 255, 255));
  EXPECT_EQ(Primary(display, 40, 70), qRgb(0, 0, 255));  // inside: the picture
  }
}

TEST_F(ViewDisplayTest, EmptyLookIsShadowGreyWithTheFittedLogo) {
  TempDir dir;
  QImage logo(40, 20, QImage::Format_RGB32);
  logo.fill(qRgb(10, 200, 30));
  logo.setPixel(0, 0, qRgb(250, 0, 0));  // top-left marks the orientation
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir / "Logo")));
  ASSERT_TRUE(logo.save(QString::fromStdString(dir / "Logo/logo.bmp"), "BMP"));
  const QString old = QDir::currentPath();
  QDir::setCurrent(QString::fromStdString(dir.Path()));
  CViewDisplay display;
  Init(display);
  const bool loaded = display.LoadLogo();
  QDir::setCurrent(old);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(display.LogoWidth(), 40);

  display.PresentEmpty(0, {100, 100, 300, 300}, false);
  const QRgb shadow = widget.palette().color(QPalette::Dark).rgb();
  EXPECT_EQ(Primary(display, 100, 100), shadow);  // above the logo
  EXPECT_EQ(Primary(display, 100, 150), qRgb(250, 0, 0));  // logo 200 x 100 at y 150
  EXPECT_EQ(Primary(display, 200, 200), qRgb(10, 200, 30));
  EXPECT_EQ(Primary(display, 200, 250), shadow);  // below it
}

TEST_F(ViewDisplayTest, AMissingLogoIsReportedAndEmptySlotsStayGrey) {
  MessageBoxRecorder boxes;
  CViewDisplay display;
  Init(display);
  EXPECT_FALSE(display.LoadLogo("/nonexistent/Logo/logo.bmp"));
  EXPECT_EQ(boxes.texts, std::vector<std::string>{"Unable to load the logo image!"});
  // A FIFO in the logo's place is refused at once instead of waiting for a writer.
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "logo.bmp").c_str(), 0600), 0);
  EXPECT_FALSE(display.LoadLogo(QString::fromStdString(dir / "logo.bmp")));
  EXPECT_EQ(boxes.texts.size(), 2u);
  display.PresentEmpty(0, {0, 0, 50, 50}, false);
  EXPECT_EQ(Primary(display, 25, 25), widget.palette().color(QPalette::Dark).rgb());
}

TEST_F(ViewDisplayTest, InitFailuresShowTheirMessageAndDisableTheDisplay) {
  struct Case {
    const char* name;
    int failingRole;  // -3: none
    bool nullView;
    int screenW;
    const char* text;
  };
  const Case cases[] = {
      {"no window", -3, true, 800, "SetCooperativeLevel() failure!"},
      {"primary", CViewDisplay::kPrimary, false, 800, "CreateSurface() failure for the Front Buffer!"},
      {"absurd screen", -3, false, -5, "CreateSurface() failure for the Front Buffer!"},
      {"back", CViewDisplay::kBack, false, 800, "CreateSurface() failure for the background Buffer!"},
      {"drawing 2", 2, false, 800, "CreateSurface() failure for the DC Buffer!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageBoxRecorder boxes;
    CViewDisplay display;
    display.SetSurfaceFactory([&](int role, int w, int h, QImage::Format f) {
      return role == c.failingRole || w <= 0 ? QImage() : QImage(w, h, f);
    });
    EXPECT_FALSE(display.InitDisplay(c.nullView ? nullptr : &widget, 3, c.screenW, 600, 640, 480));
    EXPECT_EQ(boxes.texts, std::vector<std::string>{c.text});
    const auto px = SolidBgr(2, 2, 1, 2, 3);
    EXPECT_FALSE(display.UploadFrame(0, px.data(), 2, 2));
    EXPECT_FALSE(display.BlitBackToPrimary({0, 0, 1, 1}, {0, 0, 1, 1}));
    EXPECT_FALSE(display.FillBackBlack());
  }
}

TEST_F(ViewDisplayTest, APictureIsPaintedUntilItsSlotShowsTheEmptyLookOrLeavesThePage) {
  CViewDisplay display;
  Init(display);
  const Rect area{10, 20, 110, 120};
  const QRgb shadow = widget.palette().color(QPalette::Dark).rgb();
  // The display keeps the picture's buffer alive after the caller lets go.
  auto present = [&](uint8_t r) {
    auto owned = std::make_shared<std::vector<uint8_t>>(SolidBgrx(8, 8, 0, 0, r));
    SlotPicture p = Picture(*owned, 8, 8, 8, 8, area);
    p.owner = std::shared_ptr<const uint8_t[]>(owned, owned->data());
    display.PresentPicture(3, p, false);
  };
  display.PresentEmpty(3, area, false);
  present(255);
  EXPECT_EQ(Primary(display, 60, 70), qRgb(255, 0, 0));
  display.PresentEmpty(3, area, false);
  EXPECT_EQ(Primary(display, 60, 70), shadow);
  present(200);
  EXPECT_EQ(Primary(display, 60, 70), qRgb(200, 0, 0));
  display.ForgetSlot(3);
  EXPECT_NE(Primary(display, 60, 70), qRgb(200, 0, 0));

  // A paint of part of the area draws that part only, the picture stretched
  // as a whole (its left half red, its right half blue).
  std::vector<uint8_t> halves = SolidBgrx(8, 8, 0, 0, 255);
  for (int y = 0; y < 8; ++y) {
    for (int x = 4; x < 8; ++x) halves[(y * 8 + x) * 4 + 0] = 255, halves[(y * 8 + x) * 4 + 2] = 0;
  }
  display.PresentPicture(3, Picture(halves, 8, 8, 8, 8, area), false);
  QImage window(200, 200, QImage::Format_RGB32);
  window.fill(Qt::green);
  {
    QPainter painter(&window);
    display.PaintPrimary(painter, QRect(50, 40, 40, 30));
  }
  EXPECT_EQ(window.pixel(50, 40), qRgb(255, 0, 0));  // left of the middle at x 60
  EXPECT_EQ(window.pixel(89, 69), qRgb(0, 0, 255));
  EXPECT_EQ(window.pixel(49, 50), qRgb(0, 255, 0));  // outside the painted part
  EXPECT_EQ(window.pixel(90, 50), qRgb(0, 255, 0));
  EXPECT_EQ(window.pixel(60, 70), qRgb(0, 255, 0));
  EXPECT_EQ(window.pixel(15, 25), qRgb(0, 255, 0));

  // The view paints a slot's picture only into the area it was presented
  // for; after a layout change, until it is presented again, the slot's new
  // area shows the primary surface.
  window.fill(Qt::green);
  {
    QPainter painter(&window);
    display.PaintSlot(painter, 3, QRect(10, 20, 100, 100));
    display.PaintSlot(painter, 3, QRect(120, 20, 60, 60));
  }
  EXPECT_EQ(window.pixel(15, 25), qRgb(255, 0, 0));
  EXPECT_EQ(window.pixel(150, 50), Primary(display, 150, 50));
}

TEST_F(ViewDisplayTest, PresentingFromAnotherThreadRepaintsThroughTheEventLoop) {
  PaintCounter view;
  view.resize(200, 200);
  view.show();
  QCoreApplication::processEvents();
  CViewDisplay display;
  ASSERT_TRUE(display.InitDisplay(&view, 3, 200, 200, 64, 64));
  const int before = view.paints.load();
  const auto px = SolidBgrx(8, 8, 0, 255, 0);
  // Two slots of one batch, then the batch's single repaint.
  std::thread worker([&] {
    display.PresentPicture(0, Picture(px, 8, 8, 8, 8, {0, 0, 100, 100}), true);
    display.PresentPicture(1, Picture(px, 8, 8, 8, 8, {100, 100, 200, 200}), true);
  });
  worker.join();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(view.paints.load(), before);  // a batch waits for its repaint
  // Nor does a paint meanwhile show any of the batch's pictures.
  EXPECT_NE(display.CopyOf(CViewDisplay::kPrimary).pixel(50, 50), qRgb(0, 255, 0));
  EXPECT_NE(display.CopyOf(CViewDisplay::kPrimary).pixel(150, 150), qRgb(0, 255, 0));
  std::thread repaint([&] { display.RepaintBatch({0, 0, 200, 200}); });
  repaint.join();
  EXPECT_EQ(view.paints.load(), before);  // nothing painted from the worker
  for (int i = 0; i < 20 && view.paints.load() == before; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  EXPECT_EQ(view.paints.load(), before + 1);
  EXPECT_EQ(display.CopyOf(CViewDisplay::kPrimary).pixel(50, 50), qRgb(0, 255, 0));
  EXPECT_EQ(display.CopyOf(CViewDisplay::kPrimary).pixel(150, 150), qRgb(0, 255, 0));
}

TEST_F(ViewDisplayTest, TheViewCoreDrivesTheDisplay) {
  CViewDisplay display;
  Init(display);
  CCameraView view;
  view.SetPresenter(&display);
  view.Layout({0, 0, 800, 600});
  view.BindSlot(1, "[S] Cam", 0, -1, 3584);
  const auto jpeg = SolidJpeg(704, 480, 0, 0, 255);
  view.DecodeAndShowFrame(1, jpeg.data(), jpeg.size());
  // Slot 1: (400, 0)-(800, 300); picture area (403, 3)-(796, 281) after the inset.
  const QRgb mid = Primary(display, 600, 140);
  EXPECT_NEAR(qBlue(mid), 255, 6);
  EXPECT_NEAR(qRed(mid), 0, 6);
  view.DecodeAndShowFrame(1, nullptr, 0);
  EXPECT_EQ(Primary(display, 600, 140), widget.palette().color(QPalette::Dark).rgb());
}

}  // namespace
