// The resource loader: 3-D grey mapping and the artwork at its bound sizes.
#include "platform/qt_resources.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Installs a palette with unmistakable 3-D colours for the test's lifetime.
class DistinctPalette {
 public:
  // Saves the application palette, then sets only Dark, Button and Light to colours no artwork
  // grey equals. Any mapped pixel therefore shows which role it came from.
  DistinctPalette() : m_saved(QGuiApplication::palette()) {
    QPalette p = m_saved;
    p.setColor(QPalette::Dark, QColor(10, 20, 30));
    p.setColor(QPalette::Button, QColor(40, 50, 60));
    p.setColor(QPalette::Light, QColor(70, 80, 90));
    QGuiApplication::setPalette(p);
  }
  // Restores the saved palette, so later tests see the original colours.
  ~DistinctPalette() { QGuiApplication::setPalette(m_saved); }

 private:
  QPalette m_saved;
};

// The three pure greys 128, 192 and 223 must become the palette's Dark, Button and Light. Near
// neighbours must stay unchanged: 127, 224, and 192/192/191, which is off in one channel only.
// Magenta and black must also stay unchanged.
TEST(Map3dColors, ReplacesOnlyThePureGreys) {
  DistinctPalette palette;
  const QRgb in[] = {qRgb(128, 128, 128), qRgb(192, 192, 192), qRgb(223, 223, 223),
                     qRgb(127, 127, 127), qRgb(224, 224, 224), qRgb(192, 192, 191),
                     qRgb(255, 0, 255),   qRgb(0, 0, 0)};
  const QRgb out[] = {qRgb(10, 20, 30),    qRgb(40, 50, 60),    qRgb(70, 80, 90),
                      qRgb(127, 127, 127), qRgb(224, 224, 224), qRgb(192, 192, 191),
                      qRgb(255, 0, 255),   qRgb(0, 0, 0)};
  QImage image(8, 2, QImage::Format_RGB888);  // converted on the way
  // Both rows hold the same values, so the mapping is checked beyond the first scan line.
  for (int x = 0; x < 8; ++x) {
    image.setPixel(x, 0, in[x]);
    image.setPixel(x, 1, in[x]);
  }
  // The image is read back after the call, so Map3dColors changes the image passed to it.
  Map3dColors(image);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(image.pixel(x, y), out[x]) << x << "," << y;
}

// Loads bitmap 140 once unmapped (false) and once with the default mapping, then compares the two
// pixel by pixel. The three greys must turn into the palette colours, and every other pixel must
// keep its RGB.
TEST(LoadBitmapResource, MapsTheGreysOfAButtonStripOnlyWhenAsked) {
  DistinctPalette palette;
  const QImage raw = LoadBitmapResource(140, false);
  const QImage mapped = LoadBitmapResource(140);
  ASSERT_FALSE(raw.isNull());
  ASSERT_EQ(raw.size(), mapped.size());
  int counts[3] = {0, 0, 0};
  for (int y = 0; y < raw.height(); ++y)
    for (int x = 0; x < raw.width(); ++x) {
      // The mask drops the alpha byte, so only RGB is compared with the grey values.
      const QRgb r = raw.pixel(x, y) & 0xffffff;
      const QRgb m = mapped.pixel(x, y);
      if (r == 0x808080) {
        ++counts[0];
        EXPECT_EQ(m, qRgb(10, 20, 30));
      } else if (r == 0xc0c0c0) {
        ++counts[1];
        EXPECT_EQ(m, qRgb(40, 50, 60));
      } else if (r == 0xdfdfdf) {
        ++counts[2];
        EXPECT_EQ(m, qRgb(70, 80, 90));
      } else {
        EXPECT_EQ(m & 0xffffff, r) << x << "," << y;
      }
    }
  // The strip has a face, a shadow and a light edge to map.
  EXPECT_GT(counts[0], 0);
  // More than 100 pixels of the middle grey must occur, so the mapping is exercised on a real area
  // and not on stray pixels.
  EXPECT_GT(counts[1], 100);
  EXPECT_GT(counts[2], 0);
}

// Ids 9999 and -1 name no resource and give null images. Icon 128 loads, which shows the null
// result comes from the missing id and not from a broken loader.
TEST(LoadBitmapResource, MissingIdsGiveNullImages) {
  EXPECT_TRUE(LoadBitmapResource(9999).isNull());
  EXPECT_TRUE(LoadBitmapResource(-1, false).isNull());
  EXPECT_TRUE(LoadIconResource(9999).isNull());
  EXPECT_FALSE(LoadIconResource(128).isNull());
}

struct SizeCase {
  int id;
  int width, height;
};

// Gives each parameter a readable name in test output.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << "bitmap " << c.id; }

class BitmapSizes : public ::testing::TestWithParam<SizeCase> {};

// Widths and heights that the windows lay themselves out by.
TEST_P(BitmapSizes, EveryBitmapHasItsBoundSize) {
  const SizeCase c = GetParam();
  // Loads with the default mapping, which does not change the size.
  const QImage image = LoadBitmapResource(c.id);
  ASSERT_FALSE(image.isNull()) << c.id;
  EXPECT_EQ(image.size(), QSize(c.width, c.height)) << c.id;
}

// Several ids share a size; for example, 140 to 145, 148 and 149 are all 160 by 32.
INSTANTIATE_TEST_SUITE_P(
    Ids, BitmapSizes,
    ::testing::Values(SizeCase{130, 160, 23}, SizeCase{132, 156, 23}, SizeCase{133, 80, 20},
                      SizeCase{134, 576, 18}, SizeCase{140, 160, 32}, SizeCase{141, 160, 32},
                      SizeCase{142, 160, 32}, SizeCase{143, 160, 32}, SizeCase{144, 160, 32},
                      SizeCase{145, 160, 32}, SizeCase{148, 160, 32}, SizeCase{149, 160, 32},
                      SizeCase{146, 384, 24},
                      SizeCase{147, 192, 16}, SizeCase{150, 192, 16}, SizeCase{153, 11, 10}, SizeCase{154, 11, 10},
                      SizeCase{155, 80, 28}, SizeCase{156, 80, 28}, SizeCase{157, 100, 25},
                      SizeCase{158, 100, 25}, SizeCase{177, 100, 25}, SizeCase{178, 100, 25},
                      SizeCase{159, 248, 11}, SizeCase{160, 248, 11}, SizeCase{161, 36, 17},
                      SizeCase{162, 36, 17}, SizeCase{163, 36, 17}, SizeCase{164, 36, 17},
                      SizeCase{165, 36, 17}, SizeCase{166, 36, 17}, SizeCase{167, 36, 17},
                      SizeCase{168, 40, 17}, SizeCase{169, 36, 17}, SizeCase{170, 36, 17},
                      SizeCase{171, 36, 17}, SizeCase{172, 36, 17}, SizeCase{173, 36, 17},
                      SizeCase{174, 36, 17}, SizeCase{175, 36, 17}, SizeCase{176, 40, 17},
                      SizeCase{179, 540, 141}, SizeCase{181, 780, 141},
                      SizeCase{180, 1020, 141}));

}  // namespace
