/*
 * Lays a DemoCanvas out in memory as a BMP file, with its header and padded pixel rows, and writes
 * it in one go.
 */
#include "demo_bmp.h"

#include <cstdint>
#include <fstream>
#include <vector>

#include "demo_canvas.h"
#include "store/rur_format.h"

bool WriteBmp24(const std::string& path, const DemoCanvas& picture) {
  const int w = picture.Width(), h = picture.Height();
  // Rows are padded to a multiple of four bytes, so width 5 gives 15 bytes, rounded up to 16.
  const uint32_t stride = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
  const uint32_t imageSize = stride * static_cast<uint32_t>(h);
  // The 54 bytes of file and info headers come before the pixels, and header fields left at zero
  // mean no compression.
  std::vector<uint8_t> file(54 + imageSize, 0);
  uint8_t* p = file.data();
  p[0] = 'B';
  p[1] = 'M';
  WriteLe32(p + 2, static_cast<uint32_t>(file.size()));
  WriteLe32(p + 10, 54);  // pixel data offset
  WriteLe32(p + 14, 40);  // BITMAPINFOHEADER
  WriteLe32(p + 18, static_cast<uint32_t>(w));
  WriteLe32(p + 22, static_cast<uint32_t>(h));  // positive: bottom-up
  WriteLe16(p + 26, 1);   // planes
  WriteLe16(p + 28, 24);  // bits per pixel
  WriteLe32(p + 34, imageSize);
  WriteLe32(p + 38, 2835);  // 72 dpi
  WriteLe32(p + 42, 2835);
  for (int row = 0; row < h; ++row) {
    // File row 0 is the canvas's bottom row, and each pixel's RGB is stored as BGR.
    const uint8_t* src = picture.Pixels() + static_cast<size_t>(h - 1 - row) * w * 3;
    uint8_t* dst = p + 54 + static_cast<size_t>(row) * stride;
    for (int col = 0; col < w; ++col) {
      dst[3 * col] = src[3 * col + 2];
      dst[3 * col + 1] = src[3 * col + 1];
      dst[3 * col + 2] = src[3 * col];
    }
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // False when the file could not be opened or written.
  return static_cast<bool>(out);
}
