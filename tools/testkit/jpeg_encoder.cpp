/*
 * Compresses a tightly packed RGB or grey pixel buffer to JPEG bytes in memory with libjpeg.
 * Library errors longjmp back into EncodeJpeg through a custom error manager, and library messages
 * are discarded. libjpeg grows the output buffer itself; its bytes are copied into the returned
 * vector and the buffer is freed on both the success and the error path.
 */
#include "jpeg_encoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>

namespace {

// mgr must stay the first member, because OnEncodeError casts cinfo->err, which points at mgr,
// back to the whole struct to reach jump.
struct EncodeError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

void OnEncodeError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<EncodeError*>(cinfo->err);
  longjmp(err->jump, 1);
}

void SilentMessage(j_common_ptr) {}

struct MemDest {
  unsigned char* out = nullptr;
  unsigned long size = 0;
};

}  // namespace

std::vector<uint8_t> EncodeJpeg(const uint8_t* pixels, int width, int height,
                                int components, int quality, bool progressive) {
  std::vector<uint8_t> result;
  // libjpeg refuses dimensions above 65500, so such sizes are rejected here with an empty result,
  // as are null pixels and component counts other than 1 or 3.
  if (pixels == nullptr || width <= 0 || height <= 0 ||
      (components != 1 && components != 3) || width > 65500 || height > 65500) {
    return result;
  }

  jpeg_compress_struct cinfo{};
  EncodeError err{};
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnEncodeError;
  err.mgr.output_message = SilentMessage;

  // The output pointer lives on the heap: the library updates it as the
  // buffer grows, and it must still be valid after a longjmp.
  auto dest = std::make_unique<MemDest>();

  // Control comes back here through longjmp from any library error raised after this point. The
  // compressor and any partial output are freed, and an empty vector is returned.
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::free(dest->out);
    return {};
  }

  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &dest->out, &dest->size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = components;
  cinfo.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  // Rows have no padding: a 704-pixel RGB row is 2112 bytes.
  const size_t stride = static_cast<size_t>(width) * components;
  while (cinfo.next_scanline < cinfo.image_height) {
    // libjpeg's row type is non-const, but compression only reads the input rows.
    JSAMPROW row = const_cast<JSAMPROW>(pixels + stride * cinfo.next_scanline);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  result.assign(dest->out, dest->out + dest->size);
  jpeg_destroy_compress(&cinfo);
  std::free(dest->out);
  return result;
}
