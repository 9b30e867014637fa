#pragma once
// The buffers one slot's pictures are decoded into. A buffer is handed out
// as a shared pointer: the slot holds the picture on show, and the display
// holds the picture it paints until it gets a newer one. When the last
// holder lets go, the buffer comes back here under the pool's lock, so the
// next decode reuses it and no buffer is written while anyone still holds
// it.
#include <cstddef>
#include <cstdint>
#include <memory>

class CPictureBuffers {
 public:
  CPictureBuffers();
  ~CPictureBuffers();
  CPictureBuffers(const CPictureBuffers&) = delete;
  CPictureBuffers& operator=(const CPictureBuffers&) = delete;

  // A buffer of at least `bytes`: one that came back, unless it is too small
  // or more than twice too big, else a new one. Null when memory is short;
  // `capacity` is its size.
  std::shared_ptr<uint8_t[]> Take(size_t bytes, size_t& capacity);
  // Frees the buffers that came back (those still held come back later and
  // are kept).
  void Trim();
  // Buffers waiting to be reused, for tests.
  size_t Idle() const;

 private:
  struct Bin;
  std::shared_ptr<Bin> bin_;  // shared with every buffer handed out
};
