/*
 * Wraps one libjpeg decompressor that is reused from image to image. ReadHeader aborts whatever
 * the context held, points it at the new bytes and marks a header as ready. DecodeInto clears that
 * mark, so each header read allows one decode at most. Library errors come back through the error
 * manager's jump buffer, which each entry point arms with setjmp before calling libjpeg. Every
 * failure path aborts the decompressor so the next ReadHeader starts clean.
 */
#include "playback/jpeg_decoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "store/jpeg_error_manager.h"

struct CJpegDecoder::Context {
  jpeg_decompress_struct cinfo{};
  JpegErrorManager err{};
  bool headerRead = false;
};

CJpegDecoder::CJpegDecoder() : ctx_(std::make_unique<Context>()) {
  // libjpeg needs the error manager in place before jpeg_create_decompress, which keeps cinfo.err
  // while it sets up the rest.
  InstallJpegErrorManager(ctx_->cinfo, ctx_->err);
  jpeg_create_decompress(&ctx_->cinfo);
}

CJpegDecoder::~CJpegDecoder() { jpeg_destroy_decompress(&ctx_->cinfo); }

bool CJpegDecoder::ReadHeader(const uint8_t* data, size_t size, int& width, int& height,
                              int& channels) {
  jpeg_decompress_struct& cinfo = ctx_->cinfo;
  ctx_->headerRead = false;
  jpeg_abort_decompress(&cinfo);
  // jpeg_mem_src takes an unsigned long, which can be 32 bits wide, so larger buffers are refused
  // before the cast.
  if (data == nullptr || size == 0 || size > 0xFFFFFFFFu) return false;
  // setjmp returns nonzero when a library error jumps back here.
  if (setjmp(ctx_->err.jump)) {
    jpeg_abort_decompress(&cinfo);
    return false;
  }
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
    jpeg_abort_decompress(&cinfo);
    return false;
  }
  width = static_cast<int>(cinfo.image_width);
  height = static_cast<int>(cinfo.image_height);
  channels = cinfo.num_components;
  ctx_->headerRead = true;
  return true;
}

bool CJpegDecoder::Decode(uint8_t* out, size_t outSize) {
  if (!ctx_->headerRead) return false;
  // Full size (8/8), with rows exactly width * 3 bytes apart.
  return DecodeInto(JCS_EXT_BGR, 3, 8, out, static_cast<size_t>(ctx_->cinfo.image_width) * 3, outSize);
}

int CJpegDecoder::ScaledSize(int size, int scaleNum) {
  if (size <= 0 || scaleNum <= 0) return 0;
  // Rounds up, as libjpeg does: 1920 at 3/8 gives (5760 + 7) / 8 = 720, and 100 at 1/8 gives 13.
  return static_cast<int>((static_cast<int64_t>(size) * scaleNum + 7) / 8);
}

bool CJpegDecoder::DecodeScaled(int scaleNum, uint8_t* out, size_t stride, size_t outSize) {
  // Four bytes per pixel laid out as the display's 32-bit words; libjpeg-turbo
  // converts colour and grey alike and sets the fourth byte to 0xFF.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  return DecodeInto(JCS_EXT_XRGB, 4, scaleNum, out, stride, outSize);
#else
  return DecodeInto(JCS_EXT_BGRX, 4, scaleNum, out, stride, outSize);
#endif
}

bool CJpegDecoder::DecodeInto(int colourSpace, int bytesPerPixel, int scaleNum, uint8_t* out,
                              size_t stride, size_t outSize) {
  jpeg_decompress_struct& cinfo = ctx_->cinfo;
  if (!ctx_->headerRead) return false;
  // Cleared before any check, so a failed decode also needs a fresh ReadHeader.
  ctx_->headerRead = false;
  // Only YCbCr (or RGB) and grey are shown; CMYK, YCCK and anything else fail.
  const bool colour = cinfo.num_components == 3 &&
                      (cinfo.jpeg_color_space == JCS_YCbCr || cinfo.jpeg_color_space == JCS_RGB);
  const bool grey = cinfo.num_components == 1 && cinfo.jpeg_color_space == JCS_GRAYSCALE;
  if (!colour && !grey) {
    jpeg_abort_decompress(&cinfo);
    return false;
  }
  cinfo.out_color_space = static_cast<J_COLOR_SPACE>(colourSpace);
  // The numerator is clamped to 1..8 over a denominator of 8, so the image is never enlarged.
  cinfo.scale_num = static_cast<unsigned>(scaleNum < 1 ? 1 : scaleNum > 8 ? 8 : scaleNum);
  cinfo.scale_denom = 8;
  const int width = ScaledSize(static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.scale_num));
  const int height = ScaledSize(static_cast<int>(cinfo.image_height), static_cast<int>(cinfo.scale_num));
  // For example, 640 x 480 at 4/8 is 320 x 240; with 4 bytes per pixel the stride must be at least
  // 1280 and the buffer at least 1280 * 240 = 307 200 bytes.
  if (out == nullptr || width <= 0 || height <= 0 ||
      stride < static_cast<size_t>(width) * bytesPerPixel || stride * static_cast<size_t>(height) > outSize) {
    jpeg_abort_decompress(&cinfo);
    return false;
  }
  // Cleared here and read after the scanlines; once set, it turns an otherwise finished decode
  // into a failure.
  ctx_->err.endOfData = false;
  if (setjmp(ctx_->err.jump)) {
    jpeg_abort_decompress(&cinfo);
    return false;
  }
  jpeg_start_decompress(&cinfo);
  // The row pointers below are computed from the width and height found above, so any other output
  // geometry is refused.
  if (cinfo.output_components != bytesPerPixel || cinfo.output_width != static_cast<JDIMENSION>(width) ||
      cinfo.output_height != static_cast<JDIMENSION>(height)) {
    jpeg_abort_decompress(&cinfo);
    return false;
  }
  // Up to 16 rows are handed to libjpeg per call.
  JSAMPROW rows[16];
  while (cinfo.output_scanline < cinfo.output_height) {
    const int want = static_cast<int>(std::min<JDIMENSION>(16, cinfo.output_height - cinfo.output_scanline));
    for (int i = 0; i < want; ++i) rows[i] = out + stride * (cinfo.output_scanline + i);
    if (jpeg_read_scanlines(&cinfo, rows, static_cast<JDIMENSION>(want)) == 0) {
      jpeg_abort_decompress(&cinfo);
      return false;
    }
  }
  // Checked both before and after jpeg_finish_decompress, since finishing also reads the rest of
  // the data.
  const bool truncated = ctx_->err.endOfData;
  jpeg_finish_decompress(&cinfo);
  return !truncated && !ctx_->err.endOfData;
}
