/*
 * Decodes the luma of a rectangle of a JPEG frame. One decompressor and row buffer live in Context
 * and are reused by every call. DecodeRegion checks the header, lets ChooseScale pick a DCT scale,
 * and decodes full-width rows only down to the region's last row. It then copies the region's
 * columns into the patch. Library errors long-jump back and return false.
 */
#include "store/luma_decoder.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "store/jpeg_error_manager.h"
#include "store/rur_format.h"

namespace {

// Pixel bounds [from, to) of the fraction span [start, start + length) of
// `size` pixels; at least one pixel when the span is not empty.
bool Span(double start, double length, int size, int& from, int& to) {
  // An empty length, a start at or past the far edge, or a size below one fails; NaN fails too, as
  // the tests are negated.
  if (!(length > 0) || !(start < 1) || size < 1) return false;
  from = std::clamp(static_cast<int>(std::floor(std::max(start, 0.0) * size)), 0, size - 1);
  // Example: start 0.25, length 0.5, size 100 gives [25, 75); start 0.999, length 0.0001 gives
  // [99, 100).
  to = std::clamp(static_cast<int>(std::ceil(std::min(start + length, 1.0) * size)), from + 1, size);
  return true;
}

}  // namespace

bool LumaPatch::SameShape(const LumaPatch& other) const {
  return imageWidth == other.imageWidth && imageHeight == other.imageHeight && scaleNum == other.scaleNum &&
         width == other.width && height == other.height;
}

struct CLumaDecoder::Context {
  jpeg_decompress_struct cinfo{};
  JpegErrorManager err{};
  std::vector<uint8_t> rows;  // full-width rows down to the region's last one
};

CLumaDecoder::CLumaDecoder() : ctx_(std::make_unique<Context>()) {
  InstallJpegErrorManager(ctx_->cinfo, ctx_->err);
  jpeg_create_decompress(&ctx_->cinfo);
}

CLumaDecoder::~CLumaDecoder() { jpeg_destroy_decompress(&ctx_->cinfo); }

int CLumaDecoder::ChooseScale(int imageWidth, int imageHeight, const RegionFractions& region, int minSide) {
  const double w = std::clamp(region.w, 0.0, 1.0) * imageWidth;
  const double h = std::clamp(region.h, 0.0, 1.0) * imageHeight;
  // Example: region 0.5 of a 640 by 480 frame is 320 by 240; with minSide 32, m = 1 gives 40 by
  // 30, m = 2 gives 80 by 60, so 2.
  for (int m = 1; m < 8; ++m) {
    if (w * m / 8 >= minSide && h * m / 8 >= minSide) return m;
  }
  return 8;
}

bool CLumaDecoder::DecodeRegion(const uint8_t* data, size_t size, const RegionFractions& region, int minSide,
                                LumaPatch& out) {
  jpeg_decompress_struct& cinfo = ctx_->cinfo;
  // Resets whatever an earlier call left, so the shared decompressor starts a new stream.
  jpeg_abort_decompress(&cinfo);
  // jpeg_mem_src takes the size as unsigned long, so larger buffers are refused.
  if (data == nullptr || size == 0 || size > 0xFFFFFFFFu) return false;
  ctx_->err.endOfData = false;
  // Nonzero when ReturnOnError long-jumps here from a library call below.
  if (setjmp(ctx_->err.jump)) {
    jpeg_abort_decompress(&cinfo);
    return false;
  }
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
    jpeg_abort_decompress(&cinfo);
    return false;
  }
  const bool colour = cinfo.num_components == 3 &&
                      (cinfo.jpeg_color_space == JCS_YCbCr || cinfo.jpeg_color_space == JCS_RGB);
  const bool grey = cinfo.num_components == 1 && cinfo.jpeg_color_space == JCS_GRAYSCALE;
  // A header larger than any camera's (a damaged or hostile file) would ask
  // for rows of any size: such a frame is not searched.
  if ((!colour && !grey) || cinfo.image_width == 0 || cinfo.image_height == 0 ||
      cinfo.image_width > static_cast<JDIMENSION>(kMaxFrameWidth) ||
      cinfo.image_height > static_cast<JDIMENSION>(kMaxFrameHeight)) {
    jpeg_abort_decompress(&cinfo);
    return false;
  }
  const int imageWidth = static_cast<int>(cinfo.image_width);
  const int imageHeight = static_cast<int>(cinfo.image_height);
  const int scale = ChooseScale(imageWidth, imageHeight, region, minSide);
  // Grey output: the library leaves the colour components out of the inverse
  // DCT and pays no colour conversion.
  cinfo.out_color_space = JCS_GRAYSCALE;
  cinfo.scale_num = static_cast<unsigned>(scale);
  cinfo.scale_denom = 8;
  jpeg_start_decompress(&cinfo);
  const int outWidth = static_cast<int>(cinfo.output_width);
  const int outHeight = static_cast<int>(cinfo.output_height);
  int x0, x1, y0, y1;
  if (cinfo.output_components != 1 || !Span(region.x, region.w, outWidth, x0, x1) ||
      !Span(region.y, region.h, outHeight, y0, y1)) {
    jpeg_abort_decompress(&cinfo);
    return false;
  }
  std::vector<uint8_t>& rows = ctx_->rows;
  rows.resize(static_cast<size_t>(outWidth) * y1);
  // Up to four rows per call, each pointed at its own scanline in the buffer, until row y1 - 1 is
  // in.
  while (static_cast<int>(cinfo.output_scanline) < y1) {
    JSAMPROW row[4];
    const int first = static_cast<int>(cinfo.output_scanline);
    const int count = std::min(4, y1 - first);
    for (int i = 0; i < count; ++i) row[i] = rows.data() + static_cast<size_t>(first + i) * outWidth;
    if (jpeg_read_scanlines(&cinfo, row, static_cast<JDIMENSION>(count)) == 0) {
      jpeg_abort_decompress(&cinfo);
      return false;
    }
  }
  // The rows below the region are never decoded.
  jpeg_abort_decompress(&cinfo);
  // A stream that ended early still yields rows; the warning the error manager noted makes the
  // frame fail.
  if (ctx_->err.endOfData) return false;

  out.imageWidth = imageWidth;
  out.imageHeight = imageHeight;
  out.scaleNum = scale;
  out.width = x1 - x0;
  out.height = y1 - y0;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  // Copies columns x0 to x1 of rows y0 to y1 from the full-width buffer into a gapless patch.
  for (int y = 0; y < out.height; ++y) {
    std::copy_n(rows.data() + static_cast<size_t>(y0 + y) * outWidth + x0, out.width,
                out.pixels.data() + static_cast<size_t>(y) * out.width);
  }
  return true;
}
