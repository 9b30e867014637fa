#pragma once
// Motion search: for one camera's day, walks the recorded frames of a span of
// seconds in time order, decodes the luma of a region of each frame at a small
// DCT scale and compares it with the picture about a second earlier (slow
// motion shows too, and the marks end at most a second after it); the seconds
// in which enough of the region changed are the result.
//
// A pixel counts as changed when its difference, less the region's median
// difference (so that a change of lighting or exposure over the whole region
// is not motion), exceeds the sensitivity's pixel threshold and the noise
// level measured in the same region; a frame moved when the changed share of
// the region reaches the sensitivity's minimum. An object of one flat colour
// that moves slowly changes only its edges and may go unseen.
// Frames more than 5 s apart (a gap in the recording) are not compared.
//
// The work runs on worker threads, one per core, each with its own decoder
// contexts and file handles, over whole clock minutes; the result does not
// depend on the number of threads.
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "store/luma_decoder.h"
#include "store/recording_file.h"

constexpr int kMotionMinSensitivity = 1;
constexpr int kMotionMaxSensitivity = 10;
constexpr int kMotionDefaultSensitivity = 5;

// What one sensitivity level takes as motion.
struct MotionThresholds {
  int pixelThreshold;        // luma levels a pixel must change by
  double minChangedFraction; // share of the region's pixels, 0-1
};
// Clamps the level to 1-10; 10 finds the smallest changes.
MotionThresholds ThresholdsForSensitivity(int sensitivity);

struct MotionSearchRequest {
  // The day's files in playing order (the slot's list, copied: the search
  // shares nothing with playback).
  std::vector<RecordingFileEntry> files;
  int fromSecond = 0;      // second of the day, inclusive
  int toSecond = 86399;    // inclusive
  RegionFractions region;  // in picture coordinates
  int sensitivity = kMotionDefaultSensitivity;
  int threads = 0;         // 0: one per core
  int minRegionSide = 32;  // the region is decoded at least this many pixels wide and high
};

struct MotionSpan {
  int firstSecond = 0;  // seconds of the day, inclusive
  int lastSecond = 0;
  double peak = 0;      // the largest changed share of the region in the span, 0-1
};

struct MotionSearchResult {
  std::vector<uint16_t> marks;  // 86400 per-second marks, 1 where motion was found
  std::vector<MotionSpan> spans;
  int64_t framesCompared = 0;   // frames decoded and compared with an earlier one
  int64_t framesDecoded = 0;
  int64_t framesFailed = 0;     // unreadable or undecodable frames, skipped
  bool cancelled = false;       // the search stopped early; marks cover what was searched
};

// Progress and cancellation of one search, shared with whoever watches it.
struct MotionSearchControl {
  // Written by the caller (any thread), read by the workers before every frame.
  std::atomic<bool> cancel{false};
  // Written by the search (total once at the start, done by the workers as
  // they finish each recorded second); read by anyone.
  std::atomic<int> secondsTotal{0};
  std::atomic<int> secondsDone{0};
  // Frames decoded so far; written by the workers, read by anyone.
  std::atomic<int64_t> framesDecoded{0};
  // Called on a worker thread after every decoded frame when set; set before
  // the search starts and not changed while it runs.
  std::function<void()> onFrame;
};

class CMotionSearch {
 public:
  // Runs the search on worker threads and returns when it is done or
  // cancelled. `control` may be null.
  static MotionSearchResult Run(const MotionSearchRequest& request, MotionSearchControl* control);
  // The changed share (0-1) between two patches of the same shape.
  static double ChangedFraction(const LumaPatch& earlier, const LumaPatch& later, int pixelThreshold);
  // Consecutive marked seconds as spans, with their peaks from `score`.
  static std::vector<MotionSpan> Spans(const std::vector<uint16_t>& marks, const std::vector<float>& score);
};
