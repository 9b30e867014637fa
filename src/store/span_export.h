#pragma once
// Export of one camera's recorded frames between two times of a day into a
// Matroska file: the JPEGs are copied unchanged as motion JPEG, each with its
// recorded time (variable frame rate, milliseconds since the span's start).
// The file is written under a temporary name in the target's directory and
// renamed to the target at the end; a cancelled or failed export removes it,
// so the target name never holds a partial file.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/instant.h"

struct SpanExportRequest {
  std::string root;       // recording root
  std::string cameraDir;  // camera directory under the root, "[Server] Name"
  Instant day;            // the day's date
  int fromMs = 0;         // span [fromMs, toMs) in milliseconds since midnight
  int toMs = 0;
  std::string outPath;    // target file, replaced when it exists
};

enum class SpanExportStatus {
  kDone,       // the target holds the frames
  kNoFrames,   // nothing recorded in the span: no file written
  kCancelled,  // stopped on request: no file written
  kFailed,     // bad span, or the file could not be written: no file written
};

struct SpanExportResult {
  SpanExportStatus status = SpanExportStatus::kFailed;
  int64_t framesWritten = 0;
  int64_t framesSkipped = 0;  // announced by the files but unreadable
  Instant first;              // instants of the first and last frame written
  Instant last;
  std::string error;          // why, for kFailed
};

// Progress as permille (0-1000) of the span passed; called on the exporting
// thread, only when the value changes.
using SpanExportProgress = std::function<void(int permille)>;

// Runs the export on the calling thread. `cancel` (may be null) is polled
// before every frame.
SpanExportResult ExportSpanToMkv(const SpanExportRequest& request, const std::atomic<bool>* cancel,
                                 const SpanExportProgress& progress);

// "YYYY-MM-DD HH-MM-SS.mmm": an instant as it goes into file names.
std::string FileNameTime(const Instant& t);
// `text` (a camera name, say) fit to stand in a file name: '/' and control
// characters become '_'.
std::string FileSafeName(std::string text);
