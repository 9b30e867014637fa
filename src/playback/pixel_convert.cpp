/*
 * Converts 24-bit BGR pixels into the display surfaces' formats. BytesPerPixel gives each format's
 * destination pixel size. ConvertBgrRow packs one row, and ConvertBgrImage steps through the rows
 * with the destination pitch, reading them in reverse for bottom-up sources.
 */
#include "playback/pixel_convert.h"

#include <cstring>

int BytesPerPixel(int code) {
  switch (code) {
    case kPixelFormatXrgb32: return 4;
    case kPixelFormatRgb565:
    case kPixelFormatRgb555: return 2;
    case kPixelFormatBgr24: return 3;
    default: return 0;
  }
}

void ConvertBgrRow(int code, const uint8_t* bgr, uint8_t* dst, int width) {
  switch (code) {
    case kPixelFormatXrgb32:
      for (int x = 0; x < width; ++x, bgr += 3, dst += 4) {
        dst[0] = bgr[0];
        dst[1] = bgr[1];
        dst[2] = bgr[2];
        // The fourth byte is filled with 0xFF.
        dst[3] = 0xFF;
      }
      break;
    case kPixelFormatRgb565:
      for (int x = 0; x < width; ++x, bgr += 3, dst += 2) {
        // The top 5 bits of red, 6 of green and 5 of blue; white gives 31<<11 | 63<<5 | 31 =
        // 0xFFFF, stored low byte first.
        const uint16_t v = static_cast<uint16_t>((bgr[2] >> 3) << 11 | (bgr[1] >> 2) << 5 | bgr[0] >> 3);
        dst[0] = static_cast<uint8_t>(v);
        dst[1] = static_cast<uint8_t>(v >> 8);
      }
      break;
    case kPixelFormatRgb555:
      for (int x = 0; x < width; ++x, bgr += 3, dst += 2) {
        // Five bits per channel; the top bit stays 0.
        const uint16_t v = static_cast<uint16_t>((bgr[2] >> 3) << 10 | (bgr[1] >> 3) << 5 | bgr[0] >> 3);
        dst[0] = static_cast<uint8_t>(v);
        dst[1] = static_cast<uint8_t>(v >> 8);
      }
      break;
    case kPixelFormatBgr24:
      std::memcpy(dst, bgr, static_cast<size_t>(width) * 3);
      break;
    default:
      break;
  }
}

void ConvertBgrImage(int code, const uint8_t* bgr, int width, int height, bool bottomUp,
                     uint8_t* dst, long dstPitch) {
  const size_t srcPitch = static_cast<size_t>(width) * 3;
  for (int y = 0; y < height; ++y) {
    // For a bottom-up source with height 3, destination row 0 reads source row 2.
    const int srcRow = bottomUp ? height - 1 - y : y;
    ConvertBgrRow(code, bgr + srcPitch * srcRow, dst + dstPitch * y, width);
  }
}
