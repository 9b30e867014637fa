#pragma once
// Walks every recorded frame of one camera's day between two times, in time
// order, with its JPEG bytes exactly as recorded. Used to export a span;
// playback uses the lookups of recording_file.h instead.
//
// Files of the same hour (a restarted recording) are merged by frame time;
// when two files hold a frame with the same stamp, the first file in the
// day's order wins, as it does for the playback lookup. Frames whose record
// or data cannot be read are skipped and counted.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/instant.h"
#include "platform/shared_file.h"
#include "store/recording_file.h"

constexpr int kMillisecondsPerDay = 86'400'000;

// Milliseconds since midnight of an instant's time fields (0 for fields out
// of range).
int MillisecondOfDay(const Instant& t);

class SpanFrameReader {
 public:
  // Frames of `day`'s date stamped at or after fromMs and before toMs
  // (milliseconds since midnight, 0 <= fromMs < toMs <= 86,400,000). `files`
  // must outlive the reader.
  SpanFrameReader(DayFiles files, const Instant& day, int fromMs, int toMs);

  // The next frame: its instant and its JPEG in `jpeg` (reused). False at the
  // end of the span.
  bool Next(Instant& time, std::vector<uint8_t>& jpeg);
  // Frames the files announce in the span that could not be read.
  int64_t SkippedFrames() const { return skipped_; }

 private:
  struct FrameRef {
    int ms;          // milliseconds since midnight
    int file;        // index in files_
    uint32_t record; // file offset of its frame record
    int part;
  };
  // Collects the frames of the next minute that has any; false when the span
  // is exhausted.
  bool LoadNextMinute();
  SharedFile* FileAt(int index);

  DayFiles files_;
  Instant day_;
  int fromMs_;
  int toMs_;
  int minute_;  // next minute of the day (0-1439) to collect
  std::vector<FrameRef> pending_;
  size_t nextPending_ = 0;
  std::vector<std::optional<SharedFile>> open_;  // per file, opened on first use
  std::vector<uint8_t> index_;                   // minute index buffer
  int64_t skipped_ = 0;
};
