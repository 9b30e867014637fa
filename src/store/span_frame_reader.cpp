#include "store/span_frame_reader.h"

#include <algorithm>
#include <new>

#include "store/rur_format.h"

namespace {

// Count checked as the playback reader does: 0 when the entry holds no usable
// frame; frame times above 999 (damaged) are taken as the end of the second.
struct SecondEntryView {
  const uint8_t* p = nullptr;
  int n = 0;

  explicit SecondEntryView(const uint8_t* entry) : p(entry) {
    const int count = static_cast<int8_t>(entry[0]);
    n = (count >= 1 && count <= kMaxFramesPerSecond) ? count : 0;
  }
  uint32_t RecordOffset(int k) const { return ReadLe32(p + kSecondEntryRecordOffsets + 4 * k); }
  int PartNumber(int k) const { return p[kSecondEntryPartNumbers + k]; }
  int FrameTime(int k) const { return std::min<int>(ReadLe16(p + kSecondEntryFrameTimes + 2 * k), 999); }
};

// Reads the image part of the frame record at `record` with the checks of the
// playback reader (part inside the data block, block inside the file and not
// above kMaxFrameDataSize, the part a JPEG), but only the part's bytes.
// Returns the part size through `jpeg`; false on any short read, bad extent or
// a part that does not start with FF D8.
bool ReadFramePart(const SharedFile& file, uint32_t record, int part, std::vector<uint8_t>& jpeg) {
  if (part < 0 || part >= kMaxParts) return false;
  uint8_t raw[kFrameRecordSize];
  if (!file.ReadExact(record, raw, sizeof raw)) return false;
  const uint64_t dataOffset = ReadLe32(raw);
  const uint64_t dataSize = ReadLe32(raw + 4);
  const uint64_t partOffset = ReadLe32(raw + kFrameRecordPartOffsets + 4 * part);
  const uint64_t partSize = ReadLe32(raw + kFrameRecordPartSizes + 4 * part);
  if (partSize < 2 || partOffset + partSize > dataSize || dataSize > kMaxFrameDataSize) return false;
  const int64_t fileSize = file.Size();
  if (fileSize < 0 || dataOffset + dataSize > static_cast<uint64_t>(fileSize)) return false;
  try {
    jpeg.resize(static_cast<size_t>(partSize));
  } catch (const std::bad_alloc&) {
    jpeg.clear();
    return false;
  }
  return file.ReadExact(dataOffset + partOffset, jpeg.data(), jpeg.size()) && jpeg[0] == 0xFF &&
         jpeg[1] == 0xD8;
}

}  // namespace

int MillisecondOfDay(const Instant& t) {
  if (t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59 || t.wMilliseconds > 999) return 0;
  return ((t.wHour * 60 + t.wMinute) * 60 + t.wSecond) * 1000 + t.wMilliseconds;
}

SpanFrameReader::SpanFrameReader(DayFiles files, const Instant& day, int fromMs, int toMs)
    : files_(files),
      day_(day),
      fromMs_(std::clamp(fromMs, 0, kMillisecondsPerDay)),
      toMs_(std::clamp(toMs, 0, kMillisecondsPerDay)),
      minute_(fromMs_ / 60000),
      open_(files.size()) {}

SharedFile* SpanFrameReader::FileAt(int index) {
  auto& slot = open_[static_cast<size_t>(index)];
  if (!slot) {
    slot.emplace();
    slot->Open(files_[static_cast<size_t>(index)].path);
  }
  return slot->IsOpen() ? &*slot : nullptr;
}

bool SpanFrameReader::LoadNextMinute() {
  pending_.clear();
  nextPending_ = 0;
  const int lastMinute = toMs_ > fromMs_ ? (toMs_ - 1) / 60000 : -1;
  while (pending_.empty() && minute_ <= lastMinute) {
    const int minuteOfDay = minute_++;
    const int hour = minuteOfDay / 60;
    const int m = minuteOfDay % 60;
    for (size_t i = 0; i < files_.size(); ++i) {
      const RecordingFileEntry& file = files_[i];
      if (!SameDate(file.start, day_) || file.start.wHour != hour) continue;
      const uint32_t offset = file.MinuteOffset(m);
      if (offset == 0) continue;
      bool any = false;
      for (int s = 0; s < 60 && !any; ++s) any = file.SecondFlags(m * 60 + s) != 0;
      if (!any) continue;
      SharedFile* f = FileAt(static_cast<int>(i));
      index_.resize(kMinuteIndexSize);
      if (f == nullptr || !f->ReadExact(offset, index_.data(), kMinuteIndexSize)) continue;
      for (int s = 0; s < 60; ++s) {
        if (file.SecondFlags(m * 60 + s) == 0) continue;
        const SecondEntryView entry(index_.data() + kMinuteIndexHeadSize + s * kSecondEntrySize);
        for (int k = 0; k < entry.n; ++k) {
          const int ms = minuteOfDay * 60000 + s * 1000 + entry.FrameTime(k);
          if (ms < fromMs_ || ms >= toMs_) continue;
          pending_.push_back({ms, static_cast<int>(i), entry.RecordOffset(k), entry.PartNumber(k)});
        }
      }
    }
    // Time order; for equal stamps the earlier file first. A stamp that an
    // earlier file already holds is the same moment recorded again: keep the
    // first file's frames of that stamp only.
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const FrameRef& a, const FrameRef& b) { return a.ms < b.ms; });
    size_t kept = 0;
    for (size_t i = 0; i < pending_.size(); ++i) {
      if (kept > 0 && pending_[kept - 1].ms == pending_[i].ms && pending_[kept - 1].file != pending_[i].file)
        continue;
      pending_[kept++] = pending_[i];
    }
    pending_.resize(kept);
  }
  return !pending_.empty();
}

bool SpanFrameReader::Next(Instant& time, std::vector<uint8_t>& jpeg) {
  for (;;) {
    if (nextPending_ >= pending_.size() && !LoadNextMinute()) return false;
    const FrameRef& ref = pending_[nextPending_++];
    SharedFile* f = FileAt(ref.file);
    if (f == nullptr || !ReadFramePart(*f, ref.record, ref.part, jpeg)) {
      ++skipped_;
      continue;
    }
    time = MakeInstant(day_.wYear, day_.wMonth, day_.wDay, ref.ms / 3'600'000, ref.ms / 60000 % 60,
                       ref.ms / 1000 % 60, ref.ms % 1000);
    return true;
  }
}

int SpanFrameReader::Position() const {
  if (nextPending_ > 0 && nextPending_ <= pending_.size()) return pending_[nextPending_ - 1].ms;
  return std::clamp(minute_ * 60000, fromMs_, toMs_);
}
