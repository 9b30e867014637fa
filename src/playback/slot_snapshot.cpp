#include "playback/slot_snapshot.h"

#include <mutex>

#include "playback/camera_view.h"
#include "store/span_export.h"

namespace {

// Copies the slot's shown frame out of its frame buffer (the recorded JPEG
// as the store loaded it) when `snapshot` is given. The frame lock is taken
// alone, then the layout lock for the binding.
bool ShownFrame(CCameraView& view, int slot, SlotSnapshot* snapshot) {
  if (slot < 0 || slot >= kSlotCount) return false;
  ViewSlot& s = view.Slot(slot);
  {
    std::lock_guard<std::mutex> frame(s.frameMutex);
    if (!s.frameShown || s.frameDamaged || s.frame.Image() == nullptr) return false;
    if (snapshot) {
      snapshot->jpeg.assign(s.frame.Image(), s.frame.Image() + s.frame.imageSize);
      snapshot->time = s.frame.frameTime;
    }
  }
  std::lock_guard<std::mutex> layout(view.LayoutLock());
  if (s.state != kSlotBound) return false;
  if (snapshot) snapshot->label = s.label;
  return true;
}

}  // namespace

bool SlotHasSnapshot(CCameraView& view, int slot) { return ShownFrame(view, slot, nullptr); }

bool TakeSlotSnapshot(CCameraView& view, int slot, SlotSnapshot& snapshot) {
  return ShownFrame(view, slot, &snapshot);
}

std::string SnapshotFileName(const std::string& label, const Instant& time) {
  return FileSafeName(label + " " + FileNameTime(time) + ".jpg");
}
