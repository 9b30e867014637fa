// Cost of the store's lookups, with a plain pread of the same frame data
// blocks in the same run as the yardstick:
//   FindFrameAt    the frame shown at each instant of 25 fps playback
//   FindNextFrame  stepping frame by frame through a minute
//   FindPrevFrame  stepping back
//   SearchDay      a day of 24 hourly files
//
//   store_bench [DIR]   (fixtures go to DIR, default a fresh temp directory)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/shared_file.h"
#include "rur_writer.h"
#include "store/recording_file.h"
#include "store/slot_recordings.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kFps = 25;
constexpr int kSeconds = 60;
constexpr size_t kJpegBytes = 20000;  // about a 704x480 frame

Instant At(int h, int m, int s, int ms) { return MakeInstant(2026, 12, 1, h, m, s, ms); }

// Best of `runs` timings of `body`, in nanoseconds per call over `calls`.
template <typename Body>
double NsPerCall(int runs, int calls, Body body) {
  double best = 1e300;
  for (int r = 0; r < runs; ++r) {
    const auto start = Clock::now();
    body();
    best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - start).count() / calls);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / ("store_bench." + std::to_string(::getpid()));
  const fs::path dayDir = dir / "[Bench] Main" / "20261201";
  fs::create_directories(dayDir);

  // One minute at 25 fps in hour 08, and 23 more hourly files for the search.
  RurWriter w;
  for (int i = 0; i < kFps * kSeconds; ++i) {
    Bytes jpeg(kJpegBytes, static_cast<uint8_t>(i));
    w.AddFrame(30, i / kFps, i % kFps * (1000 / kFps), std::move(jpeg));
  }
  const std::string path = (dayDir / "A080000.rur").string();
  if (!w.WriteTo(path)) return 1;
  RurWriter small;
  small.AddFrame(0, 0, 0, Bytes(100, 1));
  for (int h = 0; h < 24; ++h)
    if (h != 8 && !small.WriteTo((dayDir / RurFileName('A', h, 0, 0)).string())) return 1;

  SlotRecordings rec;
  SearchDay(dir.string(), "[Bench] Main", At(3, 0, 0, 0), rec);
  const DayFiles files = rec.dayFiles;

  // The instants of 25 fps playback through the minute, and where each
  // frame's data block lies (from the lookup itself, for the raw reads).
  std::vector<Instant> ticks;
  for (int i = 0; i < kFps * kSeconds; ++i) ticks.push_back(At(8, 30, i / kFps, i % kFps * (1000 / kFps) + 1));
  const int calls = static_cast<int>(ticks.size());
  SlotFrameBuffer slot;
  int found = 0;
  const double findAt = NsPerCall(5, calls, [&] {
    for (const Instant& t : ticks) found += FindFrameAt(slot, files, t);
  });

  SharedFile raw;
  raw.Open(path);
  std::vector<uint8_t> buffer(kJpegBytes + 64);
  const Bytes built = w.Build();
  std::vector<std::pair<uint64_t, uint32_t>> blocks;
  for (int s = 0; s < kSeconds; ++s)
    for (int k = 0; k < kFps; ++k) {
      const size_t record = rur_damage::FrameRecordOffset(built, 30, s, k);
      blocks.emplace_back(ReadLe32(built.data() + record), ReadLe32(built.data() + record + 4));
    }
  const double rawRead = NsPerCall(5, calls, [&] {
    for (const auto& [offset, size] : blocks) {
      // Open and read the block, as a lookup must; no index reads.
      SharedFile f;
      f.Open(path);
      f.ReadExact(offset, buffer.data(), size);
    }
  });

  Instant cursor;
  const double next = NsPerCall(5, calls - 1, [&] {
    cursor = At(8, 30, 0, 0);
    for (int i = 1; i < calls; ++i) cursor = FindNextFrame(files, cursor).value_or(cursor);
  });
  const double prev = NsPerCall(5, calls - 1, [&] {
    cursor = At(8, 30, 59, 999);
    for (int i = 1; i < calls; ++i) cursor = FindPrevFrame(files, cursor).value_or(cursor);
  });
  const double search = NsPerCall(5, 1, [&] { SearchDay(dir.string(), "[Bench] Main", At(3, 0, 0, 0), rec); });

  std::printf("store_bench: %d frames of %zu bytes, %zu files in the day\n", calls, kJpegBytes, rec.dayFiles.size());
  std::printf("  FindFrameAt    %8.1f us/lookup   (open + pread of the block alone: %.1f us; ratio %.2f)  found %d/%d\n",
              findAt / 1000, rawRead / 1000, findAt / rawRead, found / 5, calls);
  std::printf("  FindNextFrame  %8.1f us/step\n", next / 1000);
  std::printf("  FindPrevFrame  %8.1f us/step\n", prev / 1000);
  std::printf("  SearchDay      %8.1f us/day (24 files)\n", search / 1000);
  std::printf("  64 slots at 25 fps need %.1f ms of lookups per 50 ms tick\n", 64 * findAt / 1e6);
  if (argc <= 1) fs::remove_all(dir);
  return 0;
}
