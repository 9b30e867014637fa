#pragma once
// Layout of a recording file (*.rur). All integers little-endian; offsets from
// the start of the file unless said otherwise.
//
// header (7568 bytes at 0): 128 reserved, minute table (60 x uint32 file
//   offsets of the minute indexes, 0 = nothing in that minute), second table
//   (3600 x uint16 flags, index minute*60+second, non-zero = frames).
// minute index (31020 bytes): 60-byte head, then 60 second entries of 516.
// second entry: int8 frame count n (1-64 meaningful), 3 reserved,
//   80 x uint32 frame record offsets, 64 x uint8 part numbers,
//   64 x uint16 frame times (ms within the second, ascending).
// frame record (1676 bytes): uint32 data offset, uint32 data size,
//   1024 reserved, 64 x uint32 part offsets (within the data block),
//   64 x uint32 part sizes, 132 reserved.
#include <cstddef>
#include <cstdint>

// Frames larger than this are not decoded, for playback or search: the
// largest camera's picture (and the display's upload surfaces' size).
constexpr int kMaxFrameWidth = 2592;
constexpr int kMaxFrameHeight = 1944;

constexpr size_t kRurHeaderSize = 7568;
constexpr size_t kMinuteTableOffset = 128;
constexpr size_t kSecondTableOffset = 368;
constexpr size_t kMinuteIndexSize = 31020;
constexpr size_t kMinuteIndexHeadSize = 60;
constexpr size_t kSecondEntrySize = 516;
constexpr size_t kSecondEntryRecordOffsets = 4;
constexpr size_t kSecondEntryPartNumbers = 324;
constexpr size_t kSecondEntryFrameTimes = 388;
constexpr size_t kFrameRecordSize = 1676;
constexpr size_t kFrameRecordPartOffsets = 1032;
constexpr size_t kFrameRecordPartSizes = 1288;
constexpr int kMaxFramesPerSecond = 64;
constexpr int kMaxRecordOffsets = 80;
constexpr int kMaxParts = 64;
// Largest frame data block a reader accepts. A block holds the JPEGs of the
// recorder's cameras for one instant; one 2592 x 1944 frame at the highest
// quality is a few MB and a typical block a few hundred KB, so 64 MiB is far
// above any real block while one damaged size field (up to 4 GiB) cannot make
// a lookup allocate and read gigabytes.
constexpr uint32_t kMaxFrameDataSize = 64u << 20;

inline uint16_t ReadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t ReadLe32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
inline void WriteLe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void WriteLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
