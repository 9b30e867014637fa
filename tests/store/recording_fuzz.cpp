// libFuzzer target for the recording file reader: the input patches a valid
// built-in recording (so short inputs reach deep into the format) and the
// patched file is read through every lookup. Built by the fuzz build
// (RORERUV_FUZZ=ON, clang) and run by scripts/fuzz.sh.
// Input: 4 bytes little-endian = length to cut the file to (modulo its size
// + 1; 0xFFFFFFFF keeps it whole), then 5-byte patches: 4 bytes offset
// (modulo the file size) and the byte to put there.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rur_writer.h"
#include "store/recording_file.h"
#include "fuzz_temp_path.h"

namespace {

// `size` bytes of `fill` after the JPEG start marker the reader checks for.
Bytes Jpeg(size_t size, uint8_t fill) {
  Bytes b(size, fill);
  b[0] = 0xFF;
  b[1] = 0xD8;
  return b;
}

const Bytes& BaseFile() {
  static const Bytes base = [] {
    RurWriter w;
    w.AddFrame(30, 5, 100, Jpeg(40, 1));
    w.AddFrame(30, 5, 300, Jpeg(50, 2));
    w.AddFrame(30, 6, 0, Jpeg(30, 3));
    w.AddFrameParts(31, 0, 0, {Jpeg(10, 4), Jpeg(20, 5), Jpeg(30, 6)}, 2);
    return w.Build();
  }();
  return base;
}

Instant At(int m, int s, int ms) { return MakeInstant(2026, 12, 1, 8, m, s, ms); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = FuzzTempPath("recording_fuzz") + ".A080000.rur";
  static const RecordingFileEntry clean = [] {
    WriteBytes(path, BaseFile());
    return *LoadFileEntry(path, At(0, 0, 0), "A080000.rur");
  }();

  Bytes file = BaseFile();
  if (size >= 4) {
    const uint32_t cut = ReadLe32(data);
    if (cut != 0xFFFFFFFFu) file.resize(cut % (file.size() + 1));
    for (size_t i = 4; i + 5 <= size && !file.empty(); i += 5)
      file[ReadLe32(data + i) % file.size()] = data[i + 4];
  }
  WriteBytes(path, file);

  std::vector<RecordingFileEntry> files{clean};
  if (auto own = LoadFileEntry(path, At(0, 0, 0), "A080000.rur")) files.push_back(*own);
  SlotFrameBuffer slot;
  for (const Instant& t : {At(30, 5, 200), At(30, 6, 0), At(31, 0, 0), At(0, 0, 0), At(59, 59, 999)}) {
    if (FindFrameAt(slot, files, t) && slot.imageOffset + slot.imageSize > slot.capacity) __builtin_trap();
    FindNextFrame(files, t);
    FindPrevFrame(files, t);
  }
  return 0;
}
