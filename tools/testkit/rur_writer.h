#pragma once
// Builds recording files (*.rur) for tests, tools and benchmarks, and damages
// them on purpose.
//
//   RurWriter w;
//   w.AddFrame(30, 5, 100, jpeg);                  // minute 30, second 5, 100 ms
//   w.AddFrameParts(30, 5, 300, {a, b, c}, 1);     // data block of 3 parts, ours is b
//   std::vector<uint8_t> bytes = w.Build();
//   w.WriteTo(dir + "/" + RurFileName('A', 8, 30, 0));
//
// Frames may be added in any order; Build sorts them by minute, second and
// millisecond (stable). At most 64 frames per second (AddFrame throws
// std::invalid_argument beyond that, or for a minute/second/ms out of range).
// Every second with frames gets second table value 1 unless SetSecondFlags
// says otherwise. File layout: header, then for each minute with frames its
// minute index followed by that minute's frame records, each directly followed
// by its frame data block. In a data block every part is preceded by 8 filler
// bytes, so a reader that ignores the part offsets gets the wrong bytes.
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

class RurWriter {
 public:
  // A frame whose data block holds the one part `jpeg` (part number 0).
  void AddFrame(int minute, int second, int ms, Bytes jpeg);
  // A frame whose data block holds `parts`; the second entry names
  // parts[partIndex] as this camera's image.
  void AddFrameParts(int minute, int second, int ms, std::vector<Bytes> parts, int partIndex);
  // Second table value of (minute, second); it is written even for a second
  // without frames.
  void SetSecondFlags(int minute, int second, uint16_t flags);

  Bytes Build() const;
  // Creates parent directories; false when the file cannot be written.
  bool WriteTo(const std::string& path) const;

  size_t FrameCount() const { return frames_.size(); }

 private:
  struct Frame {
    int minute, second, ms;
    std::vector<Bytes> parts;
    int partIndex;
  };
  std::vector<Frame> frames_;
  std::vector<std::pair<int, uint16_t>> flags_;  // second of hour, value
};

// "A083000.rur" from a prefix character and the start time.
std::string RurFileName(char prefix, int hour, int minute, int second);
// Writes bytes to path, creating parent directories.
bool WriteBytes(const std::string& path, const Bytes& bytes);

// Damage helpers. They locate structures through the file's own minute table
// and second entries, so use them on a well-formed file from Build() (apply
// several in turn as long as earlier ones leave the path to later ones
// intact). Each throws std::out_of_range when the structure is not there.
namespace rur_damage {
// File offsets of the structures.
size_t MinuteIndexOffset(const Bytes& file, int minute);
size_t SecondEntryOffset(const Bytes& file, int minute, int second);
size_t FrameRecordOffset(const Bytes& file, int minute, int second, int frame);

void SetMinuteOffset(Bytes& file, int minute, uint32_t offset);
void SetSecondFlags(Bytes& file, int minute, int second, uint16_t flags);
void SetFrameCount(Bytes& file, int minute, int second, int8_t count);
void SetFrameRecordOffset(Bytes& file, int minute, int second, int frame, uint32_t offset);
void SetPartNumber(Bytes& file, int minute, int second, int frame, uint8_t part);
void SetFrameTime(Bytes& file, int minute, int second, int frame, uint16_t ms);
// Data block offset and size in the frame record of `frame`.
void SetDataBlock(Bytes& file, int minute, int second, int frame, uint32_t offset, uint32_t size);
// Offset (within the data block) and size of `part` in the frame record of `frame`.
void SetPartExtent(Bytes& file, int minute, int second, int frame, int part, uint32_t offset,
                   uint32_t size);
// The first `length` bytes (all of them when length >= size).
Bytes CutAt(const Bytes& file, size_t length);
}  // namespace rur_damage
