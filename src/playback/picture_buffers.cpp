#include "playback/picture_buffers.h"

#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace {

// A slot needs the picture on show, the one the display still paints and
// the one being decoded; more than two idle buffers are never needed.
constexpr size_t kIdleLimit = 2;

}  // namespace

struct CPictureBuffers::Bin {
  // Room for every idle buffer up front: giving one back never allocates.
  Bin() { idle.reserve(kIdleLimit); }
  mutable std::mutex lock;
  // Buffers back from their holders, with their sizes; guarded by lock.
  std::vector<std::pair<std::unique_ptr<uint8_t[]>, size_t>> idle;
};

CPictureBuffers::CPictureBuffers() : bin_(std::make_shared<Bin>()) {}

CPictureBuffers::~CPictureBuffers() = default;

std::shared_ptr<uint8_t[]> CPictureBuffers::Take(size_t bytes, size_t& capacity) {
  capacity = 0;
  std::unique_ptr<uint8_t[]> buffer;
  // Idle buffers of another size (the picture's scale changed) are freed,
  // outside the lock.
  std::vector<std::pair<std::unique_ptr<uint8_t[]>, size_t>> unfit;
  {
    std::lock_guard<std::mutex> lock(bin_->lock);
    auto& idle = bin_->idle;
    for (auto it = idle.begin(); it != idle.end(); ++it) {
      if (it->second >= bytes && it->second / 2 <= bytes) {
        buffer = std::move(it->first);
        capacity = it->second;
        idle.erase(it);
        break;
      }
    }
    if (!buffer) unfit.swap(idle);
    idle.reserve(kIdleLimit);
  }
  if (!buffer) {
    buffer.reset(new (std::nothrow) uint8_t[bytes]);
    if (!buffer) return nullptr;
    capacity = bytes;
  }
  // The last holder gives it back; the bin outlives the slot if the display
  // still holds a picture when the slot goes.
  std::shared_ptr<Bin> bin = bin_;
  const size_t size = capacity;
  uint8_t* raw = buffer.release();
  try {
    return std::shared_ptr<uint8_t[]>(raw, [bin, size](uint8_t* p) {
      std::unique_ptr<uint8_t[]> back(p);
      std::lock_guard<std::mutex> lock(bin->lock);
      if (bin->idle.size() < kIdleLimit) bin->idle.emplace_back(std::move(back), size);
    });
  } catch (const std::bad_alloc&) {
    // The control block could not be allocated; the constructor has already
    // run the deleter, which kept or freed the buffer.
    capacity = 0;
    return nullptr;
  }
}

void CPictureBuffers::Trim() {
  std::vector<std::pair<std::unique_ptr<uint8_t[]>, size_t>> freed;
  std::lock_guard<std::mutex> lock(bin_->lock);
  freed.swap(bin_->idle);
}

size_t CPictureBuffers::Idle() const {
  std::lock_guard<std::mutex> lock(bin_->lock);
  return bin_->idle.size();
}
