// zaderire-sim record OUT.rur [--start HH:MM:SS] [--fps N] FRAME.jpg...
// Writes one recording file from JPEG frame files, as the recorder would:
// frames evenly spaced at N a second from the start time, all within the
// start's clock hour. The start defaults to the time in OUT's name.
#include <cstdio>
#include <filesystem>
#include <string>

#include "command.h"
#include "platform/instant.h"
#include "platform/shared_file.h"
#include "rur_writer.h"

namespace {

// Takes the time from a bare file name of exactly 11 characters, such as "B140530.rur": characters
// 1 to 6 become "14:05:30" for ParseTimeOfDay. Neither the prefix letter nor the extension is
// checked.
bool TimeFromName(const std::string& path, Instant& t) {
  const std::string name = std::filesystem::path(path).filename().string();
  if (name.size() != 11) return false;
  const std::string digits = name.substr(1, 6);
  return ParseTimeOfDay(digits.substr(0, 2) + ":" + digits.substr(2, 2) + ":" + digits.substr(4, 2), t);
}

// The options may appear anywhere; the first other argument is the output path and every later one
// is a frame file, kept in order.
int RunRecord(const std::vector<std::string>& args) {
  std::string out;
  std::vector<std::string> frames;
  Instant start;
  bool haveStart = false;
  int fps = 10;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--start" && i + 1 < args.size()) {
      if (!ParseTimeOfDay(args[++i], start)) return SimUsage("record");
      haveStart = true;
    } else if (args[i] == "--fps" && i + 1 < args.size()) {
      // atoi gives 0 for text that is not a number, and the range check below rejects that.
      fps = std::atoi(args[++i].c_str());
      if (fps < 1 || fps > 64) {
        std::fprintf(stderr, "zaderire-sim record: --fps must be 1 to 64\n");
        return 2;
      }
    } else if (out.empty()) {
      out = args[i];
    } else {
      frames.push_back(args[i]);
    }
  }
  if (out.empty() || frames.empty()) return SimUsage("record");
  if (!haveStart && !TimeFromName(out, start)) {
    std::fprintf(stderr, "zaderire-sim record: give --start or name the file like A083000.rur\n");
    return 2;
  }
  // The offset within the hour, in milliseconds; the hour itself is left out because every frame
  // must fall in the start's hour. For example, 08:59:58.500 gives 3598500.
  const int64_t firstMs = (start.wMinute * 60 + start.wSecond) * 1000LL + start.wMilliseconds;
  // For example, 30 frames at 10 a second from 59:58.500 end at 3598500 + 29 * 100 = 3601400. That
  // is past 3600000, so the command stops before it reads any frame.
  const int64_t lastMs = firstMs + static_cast<int64_t>(frames.size() - 1) * 1000 / fps;
  if (lastMs >= 3600 * 1000) {
    std::fprintf(stderr, "zaderire-sim record: %zu frames at %d a second run past the end of the hour\n",
                 frames.size(), fps);
    return 1;
  }

  RurWriter writer;
  for (size_t i = 0; i < frames.size(); ++i) {
    std::string jpeg;
    // Each frame file is capped at 64 MiB.
    if (!ReadWholeFile(frames[i], jpeg, size_t{64} << 20)) {
      std::fprintf(stderr, "zaderire-sim record: cannot read %s\n", frames[i].c_str());
      return 1;
    }
    // Only the start-of-image marker FF D8 is checked; the rest of the JPEG is not validated.
    if (jpeg.size() < 4 || static_cast<uint8_t>(jpeg[0]) != 0xFF || static_cast<uint8_t>(jpeg[1]) != 0xD8) {
      std::fprintf(stderr, "zaderire-sim record: not a JPEG file: %s\n", frames[i].c_str());
      return 1;
    }
    // The integer division spaces the frames by truncated steps, for example 0, 333 and 666 ms at
    // 3 a second. Then 3598500 splits into minute 59, second 58 and 500 ms.
    const int64_t ms = firstMs + static_cast<int64_t>(i) * 1000 / fps;
    writer.AddFrame(static_cast<int>(ms / 60000), static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000),
                    Bytes(jpeg.begin(), jpeg.end()));
  }
  // The file is written only once, after every frame has been read, so a bad frame leaves nothing
  // on disk.
  if (!writer.WriteTo(out)) {
    std::fprintf(stderr, "zaderire-sim record: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("%s: %zu frames from %02d:%02d:%02d.%03d at %d a second\n", out.c_str(), frames.size(), start.wHour,
              start.wMinute, start.wSecond, start.wMilliseconds, fps);
  return 0;
}

const SimRegistrar registrar({"record", "OUT.rur [--start HH:MM:SS[.mmm]] [--fps N] FRAME.jpg...", RunRecord,
     "Writes one recording file from JPEG frame files, as the recorder would:\n"
     "frames evenly spaced at N a second (default 10) from the start time, all\n"
     "within its clock hour. The start defaults to the time in OUT's name\n"
     "(AHHMMSS.rur)."});

}  // namespace
