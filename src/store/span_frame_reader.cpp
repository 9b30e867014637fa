/*
 * Produces a span's frames one minute at a time. LoadNextMinute reads the minute index of each
 * file of that minute's hour and gathers every frame stamped inside [fromMs_, toMs_) into
 * pending_. It then sorts them by time and drops same-stamp frames from later files. Next hands
 * these out in order, reads each JPEG through a file that FileAt opens on first use, and counts
 * unreadable frames in skipped_. minute_ only moves forward, so each minute is collected once.
 */
#include "store/span_frame_reader.h"

#include <algorithm>
#include <new>

#include "store/rur_format.h"

// Fields out of range give 0 rather than a value past the day; 01:02:03.004 gives
// ((1*60+2)*60+3)*1000+4 = 3,723,004.
int MillisecondOfDay(const Instant& t) {
  if (t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59 || t.wMilliseconds > 999) return 0;
  return ((t.wHour * 60 + t.wMinute) * 60 + t.wSecond) * 1000 + t.wMilliseconds;
}

// Both bounds are clamped into the day before minute_ is derived from fromMs_, so a negative
// fromMs starts at minute 0; open_ gets one empty slot per file.
SpanFrameReader::SpanFrameReader(DayFiles files, const Instant& day, int fromMs, int toMs)
    : files_(files),
      day_(day),
      fromMs_(std::clamp(fromMs, 0, kMillisecondsPerDay)),
      toMs_(std::clamp(toMs, 0, kMillisecondsPerDay)),
      minute_(fromMs_ / 60000),
      open_(files.size()) {}

// A file is opened once. A failed open leaves a closed SharedFile in the slot, so it is not
// retried and every later call for that index returns null.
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
  // This is the last minute that can hold a stamp before toMs_: toMs_ 120,000 gives
  // (120,000-1)/60,000 = 1, not 2. An empty span gives -1, so the loop does not run.
  const int lastMinute = toMs_ > fromMs_ ? (toMs_ - 1) / 60000 : -1;
  // Keeps passing over minutes with no frames, so one call returns either a non-empty batch or
  // false at the end of the span.
  while (pending_.empty() && minute_ <= lastMinute) {
    const int minuteOfDay = minute_++;
    const int hour = minuteOfDay / 60;
    const int m = minuteOfDay % 60;
    for (size_t i = 0; i < files_.size(); ++i) {
      const RecordingFileEntry& file = files_[i];
      // Only files that began on this date within this minute's hour can hold it; all such files
      // of the hour are read.
      if (!SameDate(file.start, day_) || file.start.wHour != hour) continue;
      const uint32_t offset = file.MinuteOffset(m);
      // Offset 0 marks a minute for which the file has no index.
      if (offset == 0) continue;
      bool any = false;
      // The per-second flags are checked first, so a minute with no flagged second costs no read.
      for (int s = 0; s < 60 && !any; ++s) any = file.SecondFlags(m * 60 + s) != 0;
      if (!any) continue;
      SharedFile* f = FileAt(static_cast<int>(i));
      index_.resize(kMinuteIndexSize);
      // An index that cannot be read drops this file's minute; those frames are not counted in
      // skipped_.
      if (f == nullptr || !f->ReadExact(offset, index_.data(), kMinuteIndexSize)) continue;
      for (int s = 0; s < 60; ++s) {
        if (file.SecondFlags(m * 60 + s) == 0) continue;
        const SecondEntry entry = ParseSecondEntry(index_.data() + kMinuteIndexHeadSize + s * kSecondEntrySize);
        for (int k = 0; k < entry.n; ++k) {
          // The stamp is the minute's start, plus the second, plus FrameTime's offset within that
          // second. Frames before fromMs_ or at or after toMs_ fall out here.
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
    // Compacts in place. A frame is dropped when the kept frame before it has the same stamp but
    // comes from another file. The sort is stable and files are scanned in index order, so the
    // lowest-index file keeps the stamp. Same-stamp frames of that one file are all kept.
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
    // Refills pending_ once it is drained; LoadNextMinute resets nextPending_ to 0.
    if (nextPending_ >= pending_.size() && !LoadNextMinute()) return false;
    const FrameRef& ref = pending_[nextPending_++];
    SharedFile* f = FileAt(ref.file);
    // An unreadable frame is counted and passed over, so one bad record does not end the walk.
    if (f == nullptr || !ReadFrameImage(*f, ref.record, ref.part, jpeg)) {
      ++skipped_;
      continue;
    }
    // The instant is rebuilt from the day's date and the stamp: 3,723,004 ms gives hour 1, minute
    // 2, second 3, millisecond 4.
    time = MakeInstant(day_.wYear, day_.wMonth, day_.wDay, ref.ms / 3'600'000, ref.ms / 60000 % 60,
                       ref.ms / 1000 % 60, ref.ms % 1000);
    return true;
  }
}
