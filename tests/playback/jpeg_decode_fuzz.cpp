// libFuzzer target for the per-slot JPEG decoder: the input patches a valid
// built-in JPEG (so short inputs reach the entropy-coded data) and the result
// is decoded into a buffer of exactly the announced size, as BGR rows and
// then DCT-scaled into 32-bit pixels, on the same context. Built by the fuzz
// build (RORERUV_FUZZ=ON, clang) and run by scripts/fuzz.sh.
// Input: 4 bytes little-endian = length to cut the stream to (modulo its size
// + 1; 0xFFFFFFFF keeps it whole), then 3-byte patches: 2 bytes offset
// (modulo the size) and the byte to put there.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "jpeg_encoder.h"
#include "playback/jpeg_decoder.h"

namespace {

const std::vector<uint8_t>& BaseJpeg(bool progressive) {
  static const std::vector<uint8_t> base[2] = {
      [] {
        std::vector<uint8_t> px(48 * 32 * 3);
        for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 7 + i / 97);
        return EncodeJpeg(px.data(), 48, 32, 3, 75, false);
      }(),
      [] {
        std::vector<uint8_t> px(40 * 24);
        for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 13);
        return EncodeJpeg(px.data(), 40, 24, 1, 75, true);
      }()};
  return base[progressive ? 1 : 0];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CJpegDecoder decoder;  // one context for the whole run, as a slot keeps it
  std::vector<uint8_t> jpeg = BaseJpeg(size > 0 && (data[0] & 1));
  if (size >= 4) {
    const uint32_t cut = data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24;
    if (cut != 0xFFFFFFFFu) jpeg.resize(cut % (jpeg.size() + 1));
    for (size_t i = 4; i + 3 <= size && !jpeg.empty(); i += 3) {
      jpeg[(data[i] | data[i + 1] << 8) % jpeg.size()] = data[i + 2];
    }
  }
  for (int round = 0; round < 2; ++round) {
    int w = 0, h = 0, c = 0;
    if (!decoder.ReadHeader(jpeg.data(), jpeg.size(), w, h, c)) continue;
    if (w < 1 || h < 1 || w > 4096 || h > 4096) continue;  // the view refuses these too
    if (round == 0) {
      std::vector<uint8_t> out(static_cast<size_t>(w) * h * 3);
      decoder.Decode(out.data(), out.size());
    } else {
      // The view's path: DCT-scaled into 32-bit pixels, a buffer of exactly
      // the scaled size.
      const int scale = 1 + (size > 1 ? data[1] % 8 : 7);
      const size_t stride = static_cast<size_t>(CJpegDecoder::ScaledSize(w, scale)) * 4;
      std::vector<uint8_t> out(stride * static_cast<size_t>(CJpegDecoder::ScaledSize(h, scale)));
      decoder.DecodeScaled(scale, out.data(), stride, out.size());
    }
  }
  return 0;
}
