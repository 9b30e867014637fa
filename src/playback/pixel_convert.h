#pragma once
// Conversion of BGR rows into the display surfaces' pixel formats.
#include <cstdint>

enum PixelFormatCode : int {
  kPixelFormatUnknown = -1,
  kPixelFormatXrgb32 = 0,
  kPixelFormatRgb565 = 1,
  kPixelFormatRgb555 = 2,
  kPixelFormatBgr24 = 3,
};

// Bytes per destination pixel of a code; 0 for an unknown code.
int BytesPerPixel(int code);

// Converts `width` BGR pixels into `dst` in the format of `code` (little-endian
// 16- and 32-bit words). Nothing for an unknown code.
void ConvertBgrRow(int code, const uint8_t* bgr, uint8_t* dst, int width);

// Converts whole images: the destination row advances by `dstPitch`, the
// source row by width * 3; bottomUp reads the source rows last to first.
void ConvertBgrImage(int code, const uint8_t* bgr, int width, int height, bool bottomUp,
                     uint8_t* dst, long dstPitch);
