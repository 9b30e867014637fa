#pragma once
// A JPEG decoder context of the motion search: decodes only the luma of the
// part of a frame that lies inside a region, at the smallest DCT scale that
// still leaves the region big enough to compare, and stops reading the
// stream below the region's last row. Errors return false; the library never
// exits or prints.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// A rectangle of a picture as fractions of its width and height (0-1), so it
// fits any frame size.
struct RegionFractions {
  double x = 0, y = 0, w = 1, h = 1;
};

// The region's luma at the decoded scale, rows top-down without gaps.
struct LumaPatch {
  int imageWidth = 0, imageHeight = 0;  // the frame's own size
  int scaleNum = 8;                      // decoded at scaleNum / 8
  int width = 0, height = 0;             // the region's size at that scale
  std::vector<uint8_t> pixels;           // width * height

  // Same frame size, scale and region size: the patches can be compared.
  bool SameShape(const LumaPatch& other) const;
};

class CLumaDecoder {
 public:
  CLumaDecoder();
  ~CLumaDecoder();
  CLumaDecoder(const CLumaDecoder&) = delete;
  CLumaDecoder& operator=(const CLumaDecoder&) = delete;

  // The smallest M (1-8) for which the region, decoded at M/8, is at least
  // `minSide` pixels wide and high; 8 when even the full size is smaller.
  static int ChooseScale(int imageWidth, int imageHeight, const RegionFractions& region, int minSide);

  // Decodes the luma of `region` of the JPEG in `data` into `out` (its
  // buffer is reused). 1-channel and 3-channel (YCbCr or RGB) images only.
  // False for a damaged or cut stream, another colour space, or an empty
  // region.
  bool DecodeRegion(const uint8_t* data, size_t size, const RegionFractions& region, int minSide,
                    LumaPatch& out);

 private:
  struct Context;
  std::unique_ptr<Context> ctx_;
};
