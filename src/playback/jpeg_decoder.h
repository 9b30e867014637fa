#pragma once
// One slot's JPEG decoder context over libjpeg. Reads the image parameters of a
// JPEG held in memory, then decodes the whole image into a caller's buffer:
// as BGR rows, or scaled down by the DCT to M/8 as 32-bit pixels in the
// display's format. Errors return false; the library never exits or prints.
#include <cstddef>
#include <cstdint>
#include <memory>

class CJpegDecoder {
 public:
  CJpegDecoder();
  ~CJpegDecoder();
  CJpegDecoder(const CJpegDecoder&) = delete;
  CJpegDecoder& operator=(const CJpegDecoder&) = delete;

  // Points the context at `data` and reads width, height and channel count.
  bool ReadHeader(const uint8_t* data, size_t size, int& width, int& height, int& channels);
  // Decodes the image whose header was read last into `out` (width * height *
  // 3 bytes, rows top-down without gaps). 3-channel (YCbCr) images become BGR,
  // 1-channel images grey in all three bytes; any other channel count fails.
  bool Decode(uint8_t* out, size_t outSize);
  // Decodes the image whose header was read last, scaled by scaleNum/8 (1-8)
  // in the DCT, into `out` as 32-bit pixels (bytes B, G, R, 0xFF: a native
  // 0xFFRRGGBB word on little-endian machines), rows `stride` bytes apart.
  // Colour and grey images both come out this way. `out` holds at least
  // stride * ScaledSize(height, scaleNum) bytes.
  bool DecodeScaled(int scaleNum, uint8_t* out, size_t stride, size_t outSize);
  // The size of one dimension decoded at scaleNum/8, as libjpeg rounds it.
  static int ScaledSize(int size, int scaleNum);

 private:
  // Both decodes: colour or grey images only, into `colourSpace` (a libjpeg
  // J_COLOR_SPACE) of `bytesPerPixel` bytes, scaled by scaleNum/8.
  bool DecodeInto(int colourSpace, int bytesPerPixel, int scaleNum, uint8_t* out, size_t stride,
                  size_t outSize);

  struct Context;
  std::unique_ptr<Context> ctx_;
};
