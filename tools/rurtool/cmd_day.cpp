// rurtool day CAMERA_DIR YYYYMMDD: the day's files in playing order and the
// spans of seconds that hold frames.
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "command.h"
#include "output_text.h"
#include "store_args.h"

namespace {

// Takes exactly two arguments, the camera directory and the day. LoadDay fills both the day's
// recordings and the day's date, and any failure is reported as a usage error.
int RunDay(const std::vector<std::string>& args, bool json) {
  if (args.size() != 2) return RurtoolUsage("day");
  SlotRecordings rec;
  Instant day;
  if (!LoadDay(args[0], args[1], rec, day)) return RurtoolUsage("day");

  nlohmann::json files = nlohmann::json::array();
  for (const auto& f : rec.dayFiles)
    files.push_back({{"name", std::filesystem::path(f.path).filename().string()},
                     {"start", FormatTime(f.start).substr(0, 8)}});
  nlohmann::json spans = nlohmann::json::array();
  int recorded = 0;
  // Scans the day's per-second map for runs of set seconds. For example, if seconds 10, 11 and 12
  // are set and 13 is clear, the span reported is 10 to 12, 3 is added to recorded, and the scan
  // resumes at 13, so each second is counted once.
  for (int s = 0; s < kSecondsPerDay;) {
    if (!rec.dayMap[s]) {
      ++s;
      continue;
    }
    int end = s;
    while (end + 1 < kSecondsPerDay && rec.dayMap[end + 1]) ++end;
    spans.push_back({{"from", SecondText(s)}, {"to", SecondText(end)}});
    recorded += end - s + 1;
    s = end + 1;
  }
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", day.wYear, day.wMonth, day.wDay);
  if (json) {
    const nlohmann::json out = {{"day", date}, {"files", files}, {"recordedSeconds", recorded}, {"spans", spans}};
    std::printf("%s\n", JsonText(out).c_str());
  } else {
    std::printf("day %s: %zu files, %d seconds with frames\n", date, rec.dayFiles.size(), recorded);
    for (const auto& f : files)
      std::printf("  %s  starts %s\n", TerminalText(f["name"].get<std::string>()).c_str(), f["start"].get<std::string>().c_str());
    for (const auto& s : spans)
      std::printf("  recorded %s - %s\n", s["from"].get<std::string>().c_str(), s["to"].get<std::string>().c_str());
  }
  // The listing is printed either way, but a day with no files exits with 1.
  return rec.dayFiles.empty() ? 1 : 0;
}

const RurtoolRegistrar registrar({"day", "CAMERA_DIR YYYYMMDD", RunDay,
     "Lists the recording files of a camera's day and the stretches of seconds\n"
     "that hold frames, as the time bar shows them."});

}  // namespace
