// rurtool info FILE: what one recording file holds, read through the same
// entry and frame walk as the client.
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "command.h"
#include "output_text.h"
#include "platform/shared_file.h"
#include "store/recording_file.h"
#include "store_args.h"

namespace {

int RunInfo(const std::vector<std::string>& args, bool json) {
  if (args.size() != 1) return RurtoolUsage("info");
  const std::filesystem::path path(args[0]);
  // The date comes from the day directory; any valid date does outside one.
  Instant day;
  if (!ParseDayArg(path.parent_path().filename().string(), day)) day = MakeInstant(2000, 1, 1, 3);
  const auto entry = LoadFileEntry(args[0], day, path.filename().string());
  if (!entry) {
    std::fprintf(stderr, "rurtool: not a recording file (name prefix+HHMMSS.rur, header of %zu bytes): %s\n",
                 kRurHeaderSize, TerminalText(args[0]).c_str());
    return 1;
  }
  SharedFile file;
  const int64_t size = file.Open(args[0]) ? file.Size() : -1;

  int minutes = 0, seconds = 0;
  for (int m = 0; m < 60; ++m) minutes += entry->MinuteOffset(m) != 0;
  for (int s = 0; s < 3600; ++s) seconds += entry->SecondFlags(s) != 0;

  // Walk the frames in time order. A frame at the very start of the hour is
  // found by the frame lookup, every later one by stepping (so frames that
  // share a millisecond stamp count once, as playback sees them).
  const std::vector<RecordingFileEntry> files{*entry};
  int framesPerMinute[60] = {};
  int frames = 0;
  std::optional<Instant> first, last;
  Instant t = MakeInstant(day.wYear, day.wMonth, day.wDay, entry->start.wHour);
  SlotFrameBuffer probe;
  std::optional<Instant> at = FindFrameAt(probe, files, t) ? std::optional<Instant>(t) : FindNextFrame(files, t);
  while (at && at->wHour == entry->start.wHour) {
    ++frames;
    ++framesPerMinute[at->wMinute];
    if (!first) first = at;
    last = at;
    at = FindNextFrame(files, *at);
  }

  const std::string start = FormatTime(entry->start).substr(0, 8);
  if (json) {
    nlohmann::json perMinute = nlohmann::json::array();
    for (int m = 0; m < 60; ++m)
      if (framesPerMinute[m]) perMinute.push_back({{"minute", m}, {"frames", framesPerMinute[m]}});
    nlohmann::json out = {{"file", args[0]},          {"size", size},
                          {"start", start},           {"minutesIndexed", minutes},
                          {"secondsWithFrames", seconds}, {"frames", frames},
                          {"framesPerMinute", perMinute}};
    if (first) out["firstFrame"] = FormatTime(*first);
    if (last) out["lastFrame"] = FormatTime(*last);
    std::printf("%s\n", JsonText(out).c_str());
  } else {
    std::printf("file: %s\nsize: %lld bytes\nstart: %s\nminutes indexed: %d\nseconds with frames: %d\nframes: %d\n",
                TerminalText(args[0]).c_str(), static_cast<long long>(size), start.c_str(), minutes, seconds, frames);
    if (first) std::printf("first frame: %s\nlast frame: %s\n", FormatTime(*first).c_str(), FormatTime(*last).c_str());
  }
  return 0;
}

const RurtoolRegistrar registrar({"info", "FILE", RunInfo,
     "Prints what one recording file (*.rur) holds: its header, its indexes and\n"
     "every frame record, read as the client reads them."});

}  // namespace
