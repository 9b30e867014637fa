#pragma once
// Writes one recording file the way the recorder does while it records, one
// positioned write at a time:
//   Start()       the header, all zero (nothing recorded yet);
//   PlanFrame()   per frame: the minute's zeroed minute index when the minute
//                 is new (an extension of the file, so it never overwrites),
//                 then the frame data block appended, the frame record
//                 appended, the second entry rewritten, and the header's
//                 minute table entry and second table entry.
// The writes are planned without touching a file, so tests can apply them in
// another order or stop in the middle of one; RurFileSink applies them to a
// file with pwrite as the recorder would.
//
//   RurLiveWriter w;
//   RurFileSink sink;
//   sink.Open(path);
//   sink.Apply(w.Start());
//   for (const RurWrite& write : w.PlanFrame(30, 5, 100, jpeg)) sink.Apply(write);
//
// A data block holds 8 filler bytes and then the frame's one part, so a reader
// that ignores the part offset gets the wrong bytes.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "rur_writer.h"

struct RurWrite {
  enum Kind { kHeader, kMinuteIndex, kData, kRecord, kSecondEntry, kMinuteTable, kSecondTable };
  Kind kind = kHeader;
  int frame = -1;         // index of the frame it belongs to, -1 for the header
  uint64_t offset = 0;
  Bytes bytes;            // written at offset; empty for an extension
  uint64_t extendTo = 0;  // kMinuteIndex: the file grows to at least this size
};

class RurLiveWriter {
 public:
  RurWrite Start() const;
  // The writes of one frame in the recorder's order. Stamps must not go back
  // in time, and a second holds at most 64 frames: std::invalid_argument
  // otherwise (and for a stamp out of range or an empty image).
  std::vector<RurWrite> PlanFrame(int minute, int second, int ms, const Bytes& jpeg);
  // Frames in the second `minute`:`second` so far.
  int FramesIn(int minute, int second) const;

 private:
  uint64_t end_ = 0;
  int frames_ = 0;
  int lastStamp_ = -1;                    // minute*60000 + second*1000 + ms
  std::array<uint32_t, 60> minuteIndex_{};  // file offsets, 0 = none yet
  std::map<int, Bytes> entries_;          // second of the hour -> its 516-byte entry
};

// Applies `write` to an in-memory image of the file, growing it with zeros
// as a file grows; only the first `length` bytes of its data when given
// (a write caught half done).
void ApplyWrite(Bytes& image, const RurWrite& write, size_t length = SIZE_MAX);

// A recording file open for writing. Open creates it (never replacing an
// existing file) and Apply writes with pwrite.
class RurFileSink {
 public:
  RurFileSink() = default;
  ~RurFileSink();
  RurFileSink(const RurFileSink&) = delete;
  RurFileSink& operator=(const RurFileSink&) = delete;

  // False when the file exists already or cannot be created.
  bool Open(const std::string& path);
  bool Apply(const RurWrite& write);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};
