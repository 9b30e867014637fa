#include "playback/slot_snapshot.h"

#include <filesystem>
#include <mutex>

#include "playback/camera_view.h"
#include "store/recording_file.h"
#include "store/span_export.h"
#include "store/span_frame_reader.h"

namespace {

// What the slot shows: the frame the decoder last made its picture from.
struct ShownFrame {
  bool valid = false;
  std::string label;
  std::string path;
  Instant time;
  size_t size = 0;
};

ShownFrame ShownFrameOf(CCameraView& view, int slot) {
  ShownFrame shown;
  if (slot < 0 || slot >= kSlotCount) return shown;
  std::lock_guard<std::mutex> layout(view.LayoutLock());
  ViewSlot& s = view.Slot(slot);
  if (s.state != kSlotBound) return shown;
  shown.label = s.label;
  // The decoder writes the frame's identity under the image lock, together
  // with the picture.
  std::lock_guard<std::mutex> image(s.imageMutex);
  if (!s.image || s.pictureFlag == 0 || s.decodedSize == 0 || s.decodedPath.empty()) return shown;
  shown.path = s.decodedPath;
  shown.time = s.decodedTime;
  shown.size = s.decodedSize;
  shown.valid = true;
  return shown;
}

}  // namespace

bool SlotHasSnapshot(CCameraView& view, int slot) { return ShownFrameOf(view, slot).valid; }

bool TakeSlotSnapshot(CCameraView& view, int slot, SlotSnapshot& snapshot) {
  const ShownFrame shown = ShownFrameOf(view, slot);
  if (!shown.valid) return false;
  const std::string name = std::filesystem::path(shown.path).filename().string();
  const auto entry = LoadFileEntry(shown.path, shown.time, name);
  if (!entry || !ReadFrameStampedAt(*entry, shown.time, shown.size, snapshot.jpeg)) return false;
  snapshot.label = shown.label;
  snapshot.time = shown.time;
  return true;
}

std::string SnapshotFileName(const std::string& label, const Instant& time) {
  std::string name = label + " " + FileNameTime(time) + ".jpg";
  for (char& c : name)
    if (c == '/' || static_cast<unsigned char>(c) < 0x20) c = '_';
  return name;
}
