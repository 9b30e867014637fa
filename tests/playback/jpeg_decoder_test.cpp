/*
 * Checks CJpegDecoder's two-step use: ReadHeader must come first and reports width, height and
 * channel count, then Decode writes 3-byte BGR rows or DecodeScaled writes M/8-scaled 4-byte
 * pixels at a caller-given stride. Helpers build a 4-channel CMYK stream straight through libjpeg,
 * locate the SOF height field so it can be zeroed, and run header plus decode into a buffer sized
 * exactly from the header. One decoder object is reused across frames to show that any failure, in
 * the header or in the entropy data, leaves the context ready for the next good frame. A decode
 * that fails also drops the header it was given.
 */
#include "playback/jpeg_decoder.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "playback_fixture.h"

namespace {

// A 4-channel CMYK JPEG, which the view does not show.
std::vector<uint8_t> CmykJpeg(int width, int height) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // With a null buffer pointer libjpeg allocates the output with malloc and grows it as needed,
  // which is why it is released with free once copied.
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_CMYK;
  // jpeg_set_defaults reads in_color_space, so the colour space has to be set before this call.
  jpeg_set_defaults(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  // Every channel of every pixel is 0x40, and the same row is written for each scanline.
  std::vector<uint8_t> row(static_cast<size_t>(width) * 4, 0x40);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  std::vector<uint8_t> bytes(out, out + size);
  jpeg_destroy_compress(&cinfo);
  free(out);
  return bytes;
}

// Offset of the SOF0/SOF2 height field.
size_t SofHeightOffset(const std::vector<uint8_t>& jpeg) {
  // An SOF segment is FF Cx, a 2-byte length and a 1-byte precision, so the big-endian height
  // starts 5 bytes after the marker. The scan starts past SOI, stops early enough for height and
  // width to fit, and returns 0 when no SOF0 or SOF2 marker is found.
  for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) return i + 5;
  }
  return 0;
}

struct Decoded {
  bool header = false;
  bool decoded = false;
  int width = 0, height = 0, channels = 0;
  std::vector<uint8_t> bgr;
};

Decoded DecodeAll(CJpegDecoder& decoder, const std::vector<uint8_t>& jpeg) {
  Decoded d;
  d.header = decoder.ReadHeader(jpeg.data(), jpeg.size(), d.width, d.height, d.channels);
  if (!d.header) return d;
  // The buffer holds exactly what the header announces, for example 40 x 24 x 3 = 2880 bytes.
  d.bgr.assign(static_cast<size_t>(d.width) * d.height * 3, 0);
  d.decoded = decoder.Decode(d.bgr.data(), d.bgr.size());
  return d;
}

TEST(JpegDecoderTest, ColourFramesBecomeBgrRows) {
  CJpegDecoder decoder;
  for (bool progressive : {false, true}) {
    SCOPED_TRACE(progressive ? "progressive" : "baseline");
    // The colour arguments are red, green, blue, so the check below expects them back reversed as
    // B, G, R, within 6 for JPEG loss.
    const Decoded d = DecodeAll(decoder, SolidJpeg(40, 24, 250, 20, 10, 3, progressive));
    ASSERT_TRUE(d.decoded);
    EXPECT_EQ(d.width, 40);
    EXPECT_EQ(d.height, 24);
    EXPECT_EQ(d.channels, 3);
    // The offset size - 3 is the last pixel of the last row.
    for (size_t i : {size_t{0}, d.bgr.size() - 3}) {  // first and last pixel
      EXPECT_NEAR(d.bgr[i + 0], 10, 6);   // B
      EXPECT_NEAR(d.bgr[i + 1], 20, 6);   // G
      EXPECT_NEAR(d.bgr[i + 2], 250, 6);  // R
    }
  }
}

TEST(JpegDecoderTest, GreyFramesFillAllThreeBytes) {
  CJpegDecoder decoder;
  const Decoded d = DecodeAll(decoder, SolidJpeg(17, 9, 0, 77, 0, 1));
  ASSERT_TRUE(d.decoded);
  EXPECT_EQ(d.channels, 1);
  for (size_t i = 0; i < d.bgr.size(); i += 3) {
    ASSERT_NEAR(d.bgr[i], 77, 2);
    ASSERT_EQ(d.bgr[i], d.bgr[i + 1]);
    ASSERT_EQ(d.bgr[i], d.bgr[i + 2]);
  }
}

TEST(JpegDecoderTest, BadStreamsFailAndTheContextStaysUsable) {
  const std::vector<uint8_t> good = SolidJpeg(32, 32, 10, 200, 30);
  std::vector<uint8_t> zeroHeight = good;
  // Both height bytes are zeroed, so the frame announces height 0 and the header is refused.
  zeroHeight[SofHeightOffset(good)] = 0;
  zeroHeight[SofHeightOffset(good) + 1] = 0;
  std::vector<uint8_t> garbage(600);
  // This byte pattern has no SOI marker, so the header read fails at once.
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 37 + 11);
  const std::vector<uint8_t> busy = PatternJpeg(64, 64);
  std::vector<uint8_t> bitFlips = good;
  // Every 7th byte from the middle onward is inverted, stopping 2 bytes short of the end so the
  // EOI marker stays intact.
  for (size_t i = bitFlips.size() / 2; i < bitFlips.size() - 2; i += 7) bitFlips[i] ^= 0xFF;

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool headerOk;
  };
  const Case cases[] = {
      {"garbage", garbage, false},
      {"only SOI", {0xFF, 0xD8}, false},
      {"zero height", zeroHeight, false},
      {"cut in half", std::vector<uint8_t>(busy.begin(), busy.begin() + busy.size() / 2), true},
      {"cut before the end", std::vector<uint8_t>(busy.begin(), busy.end() - 40), true},
      {"CMYK", CmykJpeg(16, 16), true},
  };
  CJpegDecoder decoder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded d = DecodeAll(decoder, c.bytes);
    EXPECT_EQ(d.header, c.headerOk);
    EXPECT_FALSE(d.decoded);
    // The same context decodes a good frame right after.
    EXPECT_TRUE(DecodeAll(decoder, good).decoded);
  }
  // Damaged entropy data decodes or fails, but never crashes or overruns.
  DecodeAll(decoder, bitFlips);
  EXPECT_TRUE(DecodeAll(decoder, good).decoded);
}

TEST(JpegDecoderTest, RefusesAnOutputBufferThatIsTooSmall) {
  CJpegDecoder decoder;
  const std::vector<uint8_t> jpeg = SolidJpeg(20, 20, 1, 2, 3);
  int w = 0, h = 0, c = 0;
  ASSERT_TRUE(decoder.ReadHeader(jpeg.data(), jpeg.size(), w, h, c));
  // This buffer is one row short: 20 x 19 x 3 = 1140 bytes where 1200 are needed.
  std::vector<uint8_t> small(20 * 19 * 3);
  EXPECT_FALSE(decoder.Decode(small.data(), small.size()));
  EXPECT_FALSE(decoder.Decode(small.data(), small.size()));  // no header read any more
}

// Scaled decoding into 32-bit pixels: every M/8 gives libjpeg's rounded-up
// size, colour and grey frames alike, with 0xFF in the fourth byte.
TEST(JpegDecoderScaledTest, EveryScaleGivesTheRoundedSizeInThirtyTwoBits) {
  for (int components : {3, 1}) {
    const std::vector<uint8_t> jpeg = components == 3 ? SolidJpeg(37, 23, 250, 20, 10)
                                                      : SolidJpeg(37, 23, 77, 77, 77, 1);
    CJpegDecoder decoder;
    for (int m = 1; m <= 8; ++m) {
      SCOPED_TRACE(testing::Message() << components << " components at " << m << "/8");
      int w = 0, h = 0, c = 0;
      ASSERT_TRUE(decoder.ReadHeader(jpeg.data(), jpeg.size(), w, h, c));
      const int dw = CJpegDecoder::ScaledSize(w, m), dh = CJpegDecoder::ScaledSize(h, m);
      // For example, at 3/8 the width becomes (111 + 7) / 8 = 14 pixels.
      EXPECT_EQ(dw, (37 * m + 7) / 8);
      // The 8 spare bytes at the end of each row let the check below prove that nothing is written
      // past dw * 4.
      const size_t stride = static_cast<size_t>(dw) * 4 + 8;  // a gap after each row
      std::vector<uint8_t> out(stride * dh, 0);
      ASSERT_TRUE(decoder.DecodeScaled(m, out.data(), stride, out.size()));
      // The offsets are the first pixel of the first row and the last pixel of the last row.
      for (size_t at : {size_t{0}, stride * (dh - 1) + (dw - 1) * 4}) {
        const uint8_t b = components == 3 ? 10 : 77, g = components == 3 ? 20 : 77,
                      r = components == 3 ? 250 : 77;
        EXPECT_NEAR(out[at + 0], b, 6);
        EXPECT_NEAR(out[at + 1], g, 6);
        EXPECT_NEAR(out[at + 2], r, 6);
        EXPECT_EQ(out[at + 3], 0xFF);
      }
      EXPECT_EQ(out[dw * 4], 0);  // the gap is left alone
    }
  }
}

TEST(JpegDecoderScaledTest, RefusesSmallBuffersOtherColourSpacesAndCutData) {
  CJpegDecoder decoder;
  int w = 0, h = 0, c = 0;
  const std::vector<uint8_t> jpeg = PatternJpeg(64, 48);
  std::vector<uint8_t> out(64 * 48 * 4);
  ASSERT_TRUE(decoder.ReadHeader(jpeg.data(), jpeg.size(), w, h, c));
  // The buffer is one byte short of 64 x 48 x 4.
  EXPECT_FALSE(decoder.DecodeScaled(8, out.data(), 64 * 4, out.size() - 1));
  // The header is read again before each attempt, because a failed decode leaves no header to
  // decode.
  ASSERT_TRUE(decoder.ReadHeader(jpeg.data(), jpeg.size(), w, h, c));
  EXPECT_FALSE(decoder.DecodeScaled(8, out.data(), 63 * 4, out.size()));  // stride below a row
  const std::vector<uint8_t> cmyk = CmykJpeg(16, 16);
  ASSERT_TRUE(decoder.ReadHeader(cmyk.data(), cmyk.size(), w, h, c));
  // The CMYK header reads fine, but scaled decoding refuses four channels.
  EXPECT_FALSE(decoder.DecodeScaled(4, out.data(), 64 * 4, out.size()));
  // Cutting the stream to three quarters keeps the header but loses the end of the entropy data.
  const std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + jpeg.size() * 3 / 4);
  ASSERT_TRUE(decoder.ReadHeader(cut.data(), cut.size(), w, h, c));
  EXPECT_FALSE(decoder.DecodeScaled(2, out.data(), 64 * 4, out.size()));
  // The context still decodes a good frame afterwards.
  ASSERT_TRUE(decoder.ReadHeader(jpeg.data(), jpeg.size(), w, h, c));
  EXPECT_TRUE(decoder.DecodeScaled(8, out.data(), 64 * 4, out.size()));
}

}  // namespace
