#include "store/motion_search.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <memory>
#include <new>
#include <thread>

#include "platform/shared_file.h"
#include "store/slot_recordings.h"

namespace {

constexpr int kReferenceAgeMs = 1000;  // compare with the picture this much earlier
// A pixel must change by this many times the lower quartile of the region's
// distances from its median difference (about four standard deviations of
// Gaussian noise), so that grain is not motion at any sensitivity.
constexpr double kNoiseFactor = 12.0;
constexpr int kMaxGapMs = 5000;       // frames further apart are not compared
constexpr int kLookBackSeconds = kMaxGapMs / 1000 + 1;

// One frame of the day: where its record is and when it was taken.
struct FrameRef {
  int64_t ms;  // milliseconds of the day
  int file;    // index in the day's files
  uint32_t recordOffset;
  uint8_t part;
};

// A decoded region kept as a possible reference for later frames.
struct Snapshot {
  int64_t ms = 0;
  LumaPatch patch;
};

// Reads frames of the day's files for one worker: its own file handles and
// the minute indexes it read last.
class FrameReader {
 public:
  explicit FrameReader(const std::vector<RecordingFileEntry>& files) : files_(files), open_(files.size()) {}

  // Appends the frames of seconds [first, last] of the day in time order. A
  // second's frames come from the first file (in playing order) that has
  // frames in it, as playback shows them.
  void ListFrames(int first, int last, std::vector<FrameRef>& out) {
    for (int s = std::max(first, 0); s <= last && s < kSecondsPerDay; ++s) {
      const int hour = s / 3600, minute = s / 60 % 60, second = s % 60;
      for (size_t i = 0; i < files_.size(); ++i) {
        const RecordingFileEntry& f = files_[i];
        if (f.start.wHour != hour || f.SecondFlags(minute * 60 + second) == 0) continue;
        const uint32_t offset = f.MinuteOffset(minute);
        if (offset == 0) continue;
        const uint8_t* index = MinuteIndex(static_cast<int>(i), minute, offset);
        if (!index) continue;
        const SecondEntry entry = ParseSecondEntry(index + kMinuteIndexHeadSize + second * kSecondEntrySize);
        if (entry.n == 0) continue;
        for (int k = 0; k < entry.n; ++k) {
          out.push_back(FrameRef{int64_t{s} * 1000 + entry.FrameTime(k), static_cast<int>(i),
                                 entry.RecordOffset(k), static_cast<uint8_t>(entry.PartNumber(k))});
        }
        break;
      }
    }
  }

  // Loads the JPEG of `frame` with the checks playback makes (see
  // ReadFrameImage); null when it cannot be read or is not a whole JPEG.
  const uint8_t* LoadJpeg(const FrameRef& frame, size_t& size) {
    SharedFile* f = File(frame.file);
    if (!f || !ReadFrameImage(*f, frame.recordOffset, frame.part, jpeg_)) return nullptr;
    size = jpeg_.size();
    return jpeg_.data();
  }

 private:
  SharedFile* File(int i) {
    if (i < 0 || static_cast<size_t>(i) >= open_.size()) return nullptr;
    if (!open_[i].IsOpen() && !open_[i].Open(files_[i].path)) return nullptr;
    return &open_[i];
  }

  const uint8_t* MinuteIndex(int file, int minute, uint32_t offset) {
    for (const auto& cached : indexes_)
      if (cached.file == file && cached.minute == minute) return cached.ok ? cached.bytes.data() : nullptr;
    if (indexes_.size() >= 8) indexes_.pop_front();
    indexes_.push_back(CachedIndex{file, minute, std::vector<uint8_t>(kMinuteIndexSize), false});
    CachedIndex& c = indexes_.back();
    SharedFile* f = File(file);
    c.ok = f && f->ReadExact(offset, c.bytes.data(), kMinuteIndexSize);
    return c.ok ? c.bytes.data() : nullptr;
  }

  struct CachedIndex {
    int file, minute;
    std::vector<uint8_t> bytes;
    bool ok;
  };
  const std::vector<RecordingFileEntry>& files_;
  std::vector<SharedFile> open_;
  std::deque<CachedIndex> indexes_;
  std::vector<uint8_t> jpeg_;
};

// The work shared by the workers of one search.
struct SearchState {
  SearchState(const MotionSearchRequest& rq, MotionSearchControl& ctl)
      : request(rq), control(ctl), thresholds(ThresholdsForSensitivity(rq.sensitivity)) {}
  const MotionSearchRequest& request;
  MotionSearchControl& control;
  MotionThresholds thresholds;
  std::vector<int> minutes;       // clock minutes of the day to search, ascending
  std::atomic<size_t> next{0};    // next index into `minutes`; taken by the workers
  // Per second of the day: the largest changed share found, -1 where nothing
  // was compared. Each worker writes only the seconds of the minutes it took;
  // read after the workers are joined.
  std::vector<float> score = std::vector<float>(kSecondsPerDay, -1.0f);
  std::atomic<int64_t> compared{0}, decoded{0}, failed{0};
};

bool Cancelled(const SearchState& st) { return st.control.cancel.load(std::memory_order_relaxed); }

// The reference of a frame taken at `ms`: the newest snapshot at least 1 s
// older (no more than 5 s), else the oldest one younger than that.
const Snapshot* ReferenceFor(const std::deque<Snapshot>& ring, int64_t ms) {
  const Snapshot* newestOld = nullptr;
  for (const Snapshot& s : ring)
    if (s.ms <= ms - kReferenceAgeMs) newestOld = &s;
  if (newestOld && ms - newestOld->ms <= kMaxGapMs) return newestOld;
  for (const Snapshot& s : ring)
    if (s.ms > ms - kReferenceAgeMs && s.ms < ms) return &s;
  return nullptr;
}

// Drops snapshots that no later frame can take as its reference.
void Prune(std::deque<Snapshot>& ring, int64_t ms, std::vector<LumaPatch>& spare) {
  size_t newestOld = 0;
  bool any = false;
  for (size_t i = 0; i < ring.size(); ++i)
    if (ring[i].ms <= ms - kReferenceAgeMs) {
      newestOld = i;
      any = true;
    }
  for (size_t i = 0; any && i < newestOld; ++i) {
    spare.push_back(std::move(ring.front().patch));
    ring.pop_front();
  }
}

// Searches one clock minute: primes the references with the frames just
// before it, then scores every frame of the minute.
void SearchMinute(SearchState& st, int minute, FrameReader& reader, CLumaDecoder& decoder,
                  std::vector<FrameRef>& frames, std::deque<Snapshot>& ring, std::vector<LumaPatch>& spare) {
  const MotionSearchRequest& rq = st.request;
  const int first = std::max(minute * 60, rq.fromSecond);
  const int last = std::min(minute * 60 + 59, rq.toSecond);
  frames.clear();
  reader.ListFrames(first - kLookBackSeconds, first - 1, frames);
  const size_t before = frames.size();
  reader.ListFrames(first, last, frames);
  if (before == frames.size()) return;

  // Earlier frames needed as references: from the reference of the minute's
  // first frame on.
  size_t start = before;
  const int64_t firstMs = frames[before].ms;
  for (size_t i = 0; i < before; ++i) {
    if (frames[i].ms <= firstMs - kReferenceAgeMs && firstMs - frames[i].ms <= kMaxGapMs) start = i;
  }
  if (start == before) {
    for (size_t i = 0; i < before; ++i)
      if (frames[i].ms > firstMs - kReferenceAgeMs) {
        start = i;
        break;
      }
  }

  ring.clear();
  int second = -1;
  for (size_t i = start; i < frames.size(); ++i) {
    const FrameRef& f = frames[i];
    const int s = static_cast<int>(f.ms / 1000);
    if (i >= before && s != second) {
      if (second >= 0) st.control.secondsDone.fetch_add(1, std::memory_order_relaxed);
      second = s;
    }
    if (Cancelled(st)) return;
    size_t size = 0;
    const uint8_t* jpeg = reader.LoadJpeg(f, size);
    Snapshot snap;
    snap.ms = f.ms;
    if (!spare.empty()) {
      snap.patch = std::move(spare.back());
      spare.pop_back();
    }
    const bool ok = jpeg && decoder.DecodeRegion(jpeg, size, rq.region, rq.minRegionSide, snap.patch);
    st.control.framesDecoded.fetch_add(1, std::memory_order_relaxed);
    if (st.control.onFrame) st.control.onFrame();
    if (!ok) {
      ++st.failed;
      spare.push_back(std::move(snap.patch));
      continue;
    }
    ++st.decoded;
    if (i >= before) {
      const Snapshot* ref = ReferenceFor(ring, f.ms);
      if (ref && ref->patch.SameShape(snap.patch)) {
        const double changed =
            CMotionSearch::ChangedFraction(ref->patch, snap.patch, st.thresholds.pixelThreshold);
        float& best = st.score[s];
        best = std::max(best, static_cast<float>(changed));
        ++st.compared;
      }
    }
    // A new frame size starts the references afresh.
    if (!ring.empty() && !ring.back().patch.SameShape(snap.patch)) {
      for (auto& old : ring) spare.push_back(std::move(old.patch));
      ring.clear();
    }
    ring.push_back(std::move(snap));
    Prune(ring, f.ms, spare);
  }
  if (second >= 0) st.control.secondsDone.fetch_add(1, std::memory_order_relaxed);
}

void Worker(SearchState& st) {
  FrameReader reader(st.request.files);
  CLumaDecoder decoder;
  std::vector<FrameRef> frames;
  std::deque<Snapshot> ring;
  std::vector<LumaPatch> spare;
  for (;;) {
    if (Cancelled(st)) return;
    const size_t k = st.next.fetch_add(1);
    if (k >= st.minutes.size()) return;
    SearchMinute(st, st.minutes[k], reader, decoder, frames, ring, spare);
  }
}

}  // namespace

MotionThresholds ThresholdsForSensitivity(int sensitivity) {
  // Level 1 wants a strong change over a seventh of the region; level 10 a
  // slight one over a few pixels.
  static constexpr std::array<MotionThresholds, 10> kLevels{{{48, 0.15},
                                                             {42, 0.10},
                                                             {36, 0.07},
                                                             {30, 0.045},
                                                             {26, 0.03},
                                                             {22, 0.02},
                                                             {18, 0.013},
                                                             {15, 0.008},
                                                             {12, 0.005},
                                                             {10, 0.003}}};
  return kLevels[std::clamp(sensitivity, kMotionMinSensitivity, kMotionMaxSensitivity) - 1];
}

double CMotionSearch::ChangedFraction(const LumaPatch& earlier, const LumaPatch& later, int pixelThreshold) {
  const size_t n = std::min(earlier.pixels.size(), later.pixels.size());
  if (n == 0) return 0;
  const uint8_t* a = earlier.pixels.data();
  const uint8_t* b = later.pixels.data();
  // The median difference is the region's overall shift of brightness.
  std::array<uint32_t, 511> histogram{};
  for (size_t i = 0; i < n; ++i) ++histogram[b[i] - a[i] + 255];
  int median = 0;
  for (size_t count = 0, half = (n + 1) / 2; median < 511; ++median) {
    count += histogram[median];
    if (count >= half) break;
  }
  // Distances from it; their lower quartile measures the noise (it holds
  // while motion covers less than three quarters of the region).
  std::array<uint32_t, 511> distance{};
  for (int d = 0; d < 511; ++d) distance[std::abs(d - median)] += histogram[d];
  double quartile = 0;
  for (size_t k = 0, count = 0; k < distance.size(); ++k) {
    const size_t next = count + distance[k];
    if (next * 4 >= n) {
      const double within = (n / 4.0 - count) / std::max<uint32_t>(distance[k], 1);
      quartile = k == 0 ? within * 0.5 : k - 0.5 + within;
      break;
    }
    count = next;
  }
  const double threshold = std::max<double>(pixelThreshold, kNoiseFactor * quartile);
  size_t changed = 0;
  for (size_t k = 0; k < distance.size(); ++k)
    if (k > threshold) changed += distance[k];
  return static_cast<double>(changed) / static_cast<double>(n);
}

std::vector<MotionSpan> CMotionSearch::Spans(const std::vector<uint16_t>& marks, const std::vector<float>& score) {
  std::vector<MotionSpan> spans;
  const int n = static_cast<int>(std::min(marks.size(), score.size()));
  for (int s = 0; s < n; ++s) {
    if (!marks[s]) continue;
    MotionSpan span{s, s, 0};
    while (span.lastSecond + 1 < n && marks[span.lastSecond + 1]) ++span.lastSecond;
    for (int t = span.firstSecond; t <= span.lastSecond; ++t) span.peak = std::max<double>(span.peak, score[t]);
    spans.push_back(span);
    s = span.lastSecond;
  }
  return spans;
}

MotionSearchResult CMotionSearch::Run(const MotionSearchRequest& request, MotionSearchControl* control) {
  MotionSearchControl local;
  MotionSearchControl& ctl = control ? *control : local;
  SearchState st(request, ctl);
  MotionSearchResult result;
  result.marks.assign(kSecondsPerDay, 0);

  // The recorded seconds of the span, by minute.
  const int from = std::max(request.fromSecond, 0);
  const int to = std::min(request.toSecond, kSecondsPerDay - 1);
  const RegionFractions& r = request.region;
  const bool regionOk = r.w > 0 && r.h > 0 && r.x < 1 && r.y < 1 && r.x + r.w > 0 && r.y + r.h > 0;
  int total = 0;
  for (int s = from; regionOk && s <= to; ++s) {
    bool recorded = false;
    for (const RecordingFileEntry& f : request.files)
      if (f.start.wHour == s / 3600 && f.SecondFlags(s % 3600) != 0) {
        recorded = true;
        break;
      }
    if (!recorded) continue;
    ++total;
    if (st.minutes.empty() || st.minutes.back() != s / 60) st.minutes.push_back(s / 60);
  }
  ctl.secondsTotal.store(total);
  ctl.secondsDone.store(0);

  int threads = request.threads > 0 ? request.threads : static_cast<int>(std::thread::hardware_concurrency());
  threads = std::clamp(threads, 1, std::max(1, static_cast<int>(st.minutes.size())));
  std::vector<std::thread> pool;
  for (int i = 1; i < threads; ++i) {
    try {
      pool.emplace_back(Worker, std::ref(st));
    } catch (const std::system_error&) {
      break;  // fewer threads; this one still works
    }
  }
  Worker(st);
  for (auto& t : pool) t.join();

  result.cancelled = ctl.cancel.load();
  const MotionThresholds th = st.thresholds;
  for (int s = 0; s < kSecondsPerDay; ++s)
    if (st.score[s] >= th.minChangedFraction) result.marks[s] = 1;
  result.spans = Spans(result.marks, st.score);
  result.framesCompared = st.compared.load();
  result.framesDecoded = st.decoded.load();
  result.framesFailed = st.failed.load();
  return result;
}
