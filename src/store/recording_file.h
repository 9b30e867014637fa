#pragma once
// Recording files (*.rur): one clock hour of motion-JPEG frames indexed by
// minute and second. This is the reader; the format's layout is in
// rur_format.h.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/instant.h"
#include "store/rur_format.h"

class SharedFile;

// One recording file of the day being played.
struct RecordingFileEntry {
  std::string path;  // full path on this machine
  Instant start;     // day directory's date + the name's hour, minute, second
  std::array<uint8_t, kRurHeaderSize> header{};

  uint32_t MinuteOffset(int minute) const;      // minute table entry, minute 0-59
  uint16_t SecondFlags(int secondOfHour) const; // second table entry, 0-3599
};

// A view slot's frame buffer: the frame data block of the frame loaded last,
// and where the slot's JPEG image lies in it. Grows with 10 % headroom; a
// buffer of more than kShrinkFloor bytes that a run of kShrinkAfter blocks in
// a row has used less than a quarter of is shrunk to the block's size, so one
// huge (or damaged) block does not keep its memory for the rest of the run.
struct SlotFrameBuffer {
  static constexpr size_t kShrinkFloor = 1u << 20;
  static constexpr int kShrinkAfter = 16;

  std::unique_ptr<uint8_t[]> data;
  size_t capacity = 0;
  int smallBlocks = 0;  // blocks in a row of at most capacity / 4 bytes
  size_t imageOffset = 0;  // 0 and imageSize 0 when there is no current image
  size_t imageSize = 0;
  // Which frame is current: index of its file in the day's files and its
  // instant (the looked-up second with the frame's milliseconds). -1 / zero
  // when there is no current image.
  int fileIndex = -1;
  Instant frameTime;

  const uint8_t* Image() const { return imageSize ? data.get() + imageOffset : nullptr; }
};

using DayFiles = std::span<const RecordingFileEntry>;

// A second entry of a minute index with its count checked: n is 0 when the
// entry holds no usable frame (count below 1 or above the 64 places of its
// arrays).
struct SecondEntry {
  const uint8_t* p = nullptr;
  int n = 0;

  uint32_t RecordOffset(int k) const { return ReadLe32(p + kSecondEntryRecordOffsets + 4 * k); }
  int PartNumber(int k) const { return p[kSecondEntryPartNumbers + k]; }
  // Frame times are milliseconds within the second; a damaged value above 999
  // is taken as the end of the second so that every instant built is valid.
  int FrameTime(int k) const { return std::min<int>(ReadLe16(p + kSecondEntryFrameTimes + 2 * k), 999); }
};
// `p`: kSecondEntrySize bytes of a minute index.
SecondEntry ParseSecondEntry(const uint8_t* p);

// Reads the image (part `part`) of the frame record at `recordOffset` into
// `jpeg`, sized to it, with the checks playback makes: the part inside its
// data block, the block inside the file and not above kMaxFrameDataSize, the
// part a JPEG (FF D8) written whole. False on any short read or failed check.
bool ReadFrameImage(const SharedFile& file, uint32_t recordOffset, int part, std::vector<uint8_t>& jpeg);

// Parses the name (prefix + HHMMSS + ".rur") and reads the header; nothing for
// a malformed name, a file that cannot be opened or a header shorter than
// 7568 bytes. `day` gives the date.
std::optional<RecordingFileEntry> LoadFileEntry(const std::string& path, const Instant& day,
                                                const std::string& fileName);

// Loads the JPEG of the frame shown at `t` (the last frame stamped at or
// before t within t's second) into `slot`; false (and no current image) when
// no file of the day has one. A frame whose data block is larger than
// kMaxFrameDataSize or whose image does not begin with the JPEG start marker
// (FF D8) is a failure of its file.
bool FindFrameAt(SlotFrameBuffer& slot, DayFiles files, const Instant& t);
// The instant of the first frame strictly after / last frame strictly before `t`,
// over all files of t's date whatever their name order; nothing on another date.
std::optional<Instant> FindNextFrame(DayFiles files, const Instant& t);
std::optional<Instant> FindPrevFrame(DayFiles files, const Instant& t);
