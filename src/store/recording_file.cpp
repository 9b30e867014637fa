#include "store/recording_file.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <tuple>
#include <vector>

#include "platform/shared_file.h"

SecondEntry ParseSecondEntry(const uint8_t* p) {
  const int count = static_cast<int8_t>(p[0]);
  return SecondEntry{p, (count >= 1 && count <= kMaxFramesPerSecond) ? count : 0};
}

namespace {

bool SameHour(const Instant& a, const Instant& b) { return SameDate(a, b) && a.wHour == b.wHour; }

// Two decimal digits at name[at]; -1 when they are not digits.
int TwoDigits(const std::string& name, size_t at) {
  const auto d0 = static_cast<unsigned char>(name[at]);
  const auto d1 = static_cast<unsigned char>(name[at + 1]);
  if (!std::isdigit(d0) || !std::isdigit(d1)) return -1;
  return (d0 - '0') * 10 + (d1 - '0');
}

Instant WithTime(const Instant& date, int hour, int minute, int second, int ms) {
  Instant t = date;
  t.wHour = static_cast<uint16_t>(hour);
  t.wMinute = static_cast<uint16_t>(minute);
  t.wSecond = static_cast<uint16_t>(second);
  t.wMilliseconds = static_cast<uint16_t>(ms);
  return t;
}

// Reads one minute index of an open file; false when it cannot be read whole.
bool ReadMinuteIndex(const SharedFile& file, uint32_t offset, std::vector<uint8_t>& index) {
  index.resize(kMinuteIndexSize);
  return file.ReadExact(offset, index.data(), kMinuteIndexSize);
}

const uint8_t* SecondEntryIn(const std::vector<uint8_t>& index, int second) {
  return index.data() + kMinuteIndexHeadSize + second * kSecondEntrySize;
}

// Makes the buffer hold at least `size` bytes: a missing or smaller buffer is
// replaced by one of size * 11 / 10 bytes, and so is a large buffer that has
// held only small blocks for a while. False when that cannot be allocated.
bool EnsureCapacity(SlotFrameBuffer& slot, size_t size) {
  if (slot.data && slot.capacity >= size) {
    const bool small = slot.capacity > SlotFrameBuffer::kShrinkFloor && size <= slot.capacity / 4;
    slot.smallBlocks = small ? slot.smallBlocks + 1 : 0;
    if (slot.smallBlocks < SlotFrameBuffer::kShrinkAfter) return true;
  }
  slot.smallBlocks = 0;
  const size_t want = std::max<size_t>(size * 11 / 10, 1);
  slot.data.reset();
  slot.capacity = 0;
  slot.data.reset(new (std::nothrow) uint8_t[want]);
  if (!slot.data) return false;
  slot.capacity = want;
  return true;
}

// Space of a recording file that the recorder has reserved or skipped over
// but not written yet reads as zeros, while a JPEG stream ends with its end
// marker. A part whose last bytes are all zero is therefore still being
// written (its record or second entry went to the file first): the frame is
// not recorded yet.
constexpr size_t kUnwrittenTail = 16;

bool PartWrittenWhole(const uint8_t* part, size_t size) {
  const size_t tail = std::min(size, kUnwrittenTail);
  return !std::all_of(part + size - tail, part + size, [](uint8_t b) { return b == 0; });
}

// Where a frame's data block and image part lie, checked: the part inside
// the block, the block inside the file and not above kMaxFrameDataSize (a
// damaged size then allocates nothing).
struct FrameExtent {
  uint64_t dataOffset = 0;
  uint64_t dataSize = 0;
  uint64_t partOffset = 0;
  uint64_t partSize = 0;
};

bool ReadFrameExtent(const SharedFile& file, uint32_t recordOffset, int part, FrameExtent& e) {
  if (part < 0 || part >= kMaxParts) return false;
  uint8_t record[kFrameRecordSize];
  if (!file.ReadExact(recordOffset, record, sizeof record)) return false;
  e.dataOffset = ReadLe32(record);
  e.dataSize = ReadLe32(record + 4);
  e.partOffset = ReadLe32(record + kFrameRecordPartOffsets + 4 * part);
  e.partSize = ReadLe32(record + kFrameRecordPartSizes + 4 * part);
  if (e.partSize < 2 || e.partOffset + e.partSize > e.dataSize || e.dataSize > kMaxFrameDataSize) return false;
  const int64_t fileSize = file.Size();
  return fileSize >= 0 && e.dataOffset + e.dataSize <= static_cast<uint64_t>(fileSize);
}

// A damaged offset or size can point at filler, and a part still being
// written ends in zeros: only a whole JPEG is a frame.
bool IsWholeJpeg(const uint8_t* image, size_t size) {
  return size >= 2 && image[0] == 0xFF && image[1] == 0xD8 && PartWrittenWhole(image, size);
}

// Loads frame `k` of `entry` from `file` into the slot (its whole data
// block); false on any short read or an extent that does not fit.
bool LoadFrame(SlotFrameBuffer& slot, const SharedFile& file, const SecondEntry& entry, int k) {
  FrameExtent e;
  if (!ReadFrameExtent(file, entry.RecordOffset(k), entry.PartNumber(k), e)) return false;
  if (!EnsureCapacity(slot, static_cast<size_t>(e.dataSize))) return false;
  if (!file.ReadExact(e.dataOffset, slot.data.get(), static_cast<size_t>(e.dataSize))) return false;
  if (!IsWholeJpeg(slot.data.get() + e.partOffset, static_cast<size_t>(e.partSize))) return false;
  slot.imageOffset = static_cast<size_t>(e.partOffset);
  slot.imageSize = static_cast<size_t>(e.partSize);
  return true;
}

}  // namespace

bool ReadFrameImage(const SharedFile& file, uint32_t recordOffset, int part, std::vector<uint8_t>& jpeg) {
  FrameExtent e;
  if (!ReadFrameExtent(file, recordOffset, part, e)) return false;
  try {
    jpeg.resize(static_cast<size_t>(e.partSize));
  } catch (const std::bad_alloc&) {
    jpeg.clear();
    return false;
  }
  return file.ReadExact(e.dataOffset + e.partOffset, jpeg.data(), jpeg.size()) &&
         IsWholeJpeg(jpeg.data(), jpeg.size());
}

namespace {

// Index of the frame shown at `ms`: the last frame stamped at or before `ms`,
// so every recorded frame is shown from its own instant until the next one;
// -1 when the first frame is later than `ms`.
int ChooseFrame(const SecondEntry& entry, int ms) {
  int count = 0;
  while (count < entry.n && entry.FrameTime(count) <= ms) ++count;
  return count - 1;
}

bool Earlier(const Instant& a, const Instant& b) {
  return std::tie(a.wHour, a.wMinute, a.wSecond, a.wMilliseconds) <
         std::tie(b.wHour, b.wMinute, b.wSecond, b.wMilliseconds);
}

// The first frame of one file strictly after `t` (same date, file hour not
// before t's hour), looking no further than `limit` when given.
std::optional<Instant> NextInFile(const RecordingFileEntry& file, const Instant& t,
                                  const std::optional<Instant>& limit,
                                  std::vector<uint8_t>& index) {
  const int hour = file.start.wHour;
  const bool sameHour = hour == t.wHour;
  if (sameHour && t.wMinute > 59) return std::nullopt;
  const int lastMinute = (limit && limit->wHour == hour) ? limit->wMinute : 59;
  SharedFile f;
  bool opened = false;
  for (int m = sameHour ? t.wMinute : 0; m <= lastMinute; ++m) {
    const uint32_t offset = file.MinuteOffset(m);
    if (offset == 0) continue;
    const bool sameMinute = sameHour && m == t.wMinute;
    if (sameMinute && t.wSecond > 59) continue;
    const int firstSecond = sameMinute ? t.wSecond : 0;
    bool any = false;
    for (int s = firstSecond; s < 60 && !any; ++s) any = file.SecondFlags(m * 60 + s) != 0;
    if (!any) continue;
    if (!opened) {
      if (!f.Open(file.path)) return std::nullopt;
      opened = true;
    }
    if (!ReadMinuteIndex(f, offset, index)) continue;
    for (int s = firstSecond; s < 60; ++s) {
      if (file.SecondFlags(m * 60 + s) == 0) continue;
      const SecondEntry entry = ParseSecondEntry(SecondEntryIn(index, s));
      if (entry.n < 1) continue;
      if (!(sameMinute && s == t.wSecond)) return WithTime(t, hour, m, s, entry.FrameTime(0));
      for (int k = 0; k < entry.n; ++k)
        if (entry.FrameTime(k) > t.wMilliseconds) return WithTime(t, hour, m, s, entry.FrameTime(k));
    }
  }
  return std::nullopt;
}

// The last frame of one file strictly before `t` (same date, file hour not
// after t's hour), looking no further back than `limit` when given.
std::optional<Instant> PrevInFile(const RecordingFileEntry& file, const Instant& t,
                                  const std::optional<Instant>& limit,
                                  std::vector<uint8_t>& index) {
  const int hour = file.start.wHour;
  const bool sameHour = hour == t.wHour;
  const int firstMinute = sameHour ? std::min<int>(t.wMinute, 59) : 59;
  const int lastMinute = (limit && limit->wHour == hour) ? limit->wMinute : 0;
  SharedFile f;
  bool opened = false;
  for (int m = firstMinute; m >= lastMinute; --m) {
    const uint32_t offset = file.MinuteOffset(m);
    if (offset == 0) continue;
    const bool sameMinute = sameHour && m == t.wMinute;
    // A second above 59 lies after all of the minute's frames.
    const int firstSecond = sameMinute ? std::min<int>(t.wSecond, 59) : 59;
    bool any = false;
    for (int s = firstSecond; s >= 0 && !any; --s) any = file.SecondFlags(m * 60 + s) != 0;
    if (!any) continue;
    if (!opened) {
      if (!f.Open(file.path)) return std::nullopt;
      opened = true;
    }
    if (!ReadMinuteIndex(f, offset, index)) continue;
    for (int s = firstSecond; s >= 0; --s) {
      if (file.SecondFlags(m * 60 + s) == 0) continue;
      const SecondEntry entry = ParseSecondEntry(SecondEntryIn(index, s));
      if (entry.n < 1) continue;
      if (!(sameMinute && s == t.wSecond))
        return WithTime(t, hour, m, s, entry.FrameTime(entry.n - 1));
      for (int k = entry.n - 1; k >= 0; --k)
        if (entry.FrameTime(k) < t.wMilliseconds) return WithTime(t, hour, m, s, entry.FrameTime(k));
    }
  }
  return std::nullopt;
}

}  // namespace

uint32_t RecordingFileEntry::MinuteOffset(int minute) const {
  if (minute < 0 || minute > 59) return 0;
  return ReadLe32(header.data() + kMinuteTableOffset + 4 * minute);
}

uint16_t RecordingFileEntry::SecondFlags(int secondOfHour) const {
  if (secondOfHour < 0 || secondOfHour >= 3600) return 0;
  return ReadLe16(header.data() + kSecondTableOffset + 2 * secondOfHour);
}

std::optional<RecordingFileEntry> LoadFileEntry(const std::string& path, const Instant& day,
                                                const std::string& fileName) {
  if (fileName.size() < 7) return std::nullopt;
  const int hour = TwoDigits(fileName, 1);
  const int minute = TwoDigits(fileName, 3);
  const int second = TwoDigits(fileName, 5);
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return std::nullopt;
  const Instant start = MakeInstant(day.wYear, day.wMonth, day.wDay, hour, minute, second);
  if (start.wYear == 0) return std::nullopt;

  SharedFile f;
  if (!f.Open(path)) return std::nullopt;
  RecordingFileEntry entry;
  if (!f.ReadExact(0, entry.header.data(), kRurHeaderSize)) return std::nullopt;
  entry.path = path;
  entry.start = start;
  return entry;
}

bool FindFrameAt(SlotFrameBuffer& slot, DayFiles files, const Instant& t) {
  slot.imageOffset = 0;
  slot.imageSize = 0;
  slot.fileIndex = -1;
  slot.frameTime = Instant{};
  if (t.wMinute > 59 || t.wSecond > 59) return false;
  for (size_t i = 0; i < files.size(); ++i) {
    const RecordingFileEntry& file = files[i];
    if (!SameHour(file.start, t)) continue;
    const uint32_t minuteOffset = file.MinuteOffset(t.wMinute);
    if (minuteOffset == 0 || file.SecondFlags(t.wMinute * 60 + t.wSecond) == 0) continue;

    SharedFile f;
    if (!f.Open(file.path)) continue;
    // Only the one second entry is needed out of the minute index.
    uint8_t raw[kSecondEntrySize];
    const uint64_t at = uint64_t{minuteOffset} + kMinuteIndexHeadSize + uint64_t{t.wSecond} * kSecondEntrySize;
    if (!f.ReadExact(at, raw, sizeof raw)) continue;
    const SecondEntry entry = ParseSecondEntry(raw);
    const int k = ChooseFrame(entry, t.wMilliseconds);
    if (k < 0) continue;
    if (!LoadFrame(slot, f, entry, k)) {
      slot.imageOffset = 0;
      slot.imageSize = 0;
      continue;
    }
    slot.fileIndex = static_cast<int>(i);
    slot.frameTime = t;
    slot.frameTime.wMilliseconds = static_cast<uint16_t>(entry.FrameTime(k));
    return true;
  }
  return false;
}

std::optional<Instant> FindNextFrame(DayFiles files, const Instant& t) {
  // Each file gives its own first frame after t; the answer is the earliest
  // of them, so files whose names are not in time order (other prefixes,
  // overlapping restarts) cannot hide an earlier frame.
  std::optional<Instant> best;
  std::vector<uint8_t> index;
  for (const RecordingFileEntry& file : files) {
    if (!SameDate(file.start, t) || file.start.wHour < t.wHour) continue;
    if (best && file.start.wHour > best->wHour) continue;
    auto found = NextInFile(file, t, best, index);
    if (found && (!best || Earlier(*found, *best))) best = found;
  }
  return best;
}

std::optional<Instant> FindPrevFrame(DayFiles files, const Instant& t) {
  std::optional<Instant> best;
  std::vector<uint8_t> index;
  for (size_t i = files.size(); i-- > 0;) {
    const RecordingFileEntry& file = files[i];
    if (!SameDate(file.start, t) || file.start.wHour > t.wHour) continue;
    if (best && file.start.wHour < best->wHour) continue;
    auto found = PrevInFile(file, t, best, index);
    if (found && (!best || Earlier(*best, *found))) best = found;
  }
  return best;
}
