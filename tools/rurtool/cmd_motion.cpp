// rurtool motion CAMERA_DIR YYYYMMDD [--from T] [--to T] --region X,Y,W,H
//                [--sensitivity N] [--threads N]
// Searches a camera's day for motion inside a region of the picture (X, Y,
// W, H as fractions of the picture's width and height) with the client's
// motion search, and prints the spans of seconds found with their peak
// change (the share of the region that changed).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "command.h"
#include "output_text.h"
#include "store/motion_search.h"
#include "store_args.h"

namespace {

// Parses the whole string as a double and fails on empty text or trailing characters. value ==
// value is false only for NaN, so "nan" is rejected, while "inf" passes here and is left to the
// caller's range checks.
bool ParseNumber(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0' && value == value;
}

// Parses the whole string as decimal within [lo, hi]. value is written only on success, so on
// failure it keeps what it held.
bool ParseInt(const std::string& text, int lo, int hi, int& value) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < lo || v > hi) return false;
  value = static_cast<int>(v);
  return true;
}

// "X,Y,W,H": four fractions, the size above 0 and the corner inside the picture.
bool ParseRegion(const std::string& text, RegionFractions& region) {
  std::stringstream in(text);
  std::string part;
  double v[4];
  int n = 0;
  while (std::getline(in, part, ',')) {
    // The check n == 4 rejects a fifth part before v[4] would be written. An empty part, as in
    // "0,,1,1", fails ParseNumber.
    if (n == 4 || !ParseNumber(part, v[n])) return false;
    ++n;
  }
  // x and y must lie in [0, 1) and w and h in (0, 1]; an infinite value fails these bounds. An
  // empty text yields no parts, so n is 0 and --region is in effect required.
  if (n != 4 || v[0] < 0 || v[1] < 0 || v[0] >= 1 || v[1] >= 1 || v[2] <= 0 || v[3] <= 0 || v[2] > 1 ||
      v[3] > 1) {
    return false;
  }
  region = RegionFractions{v[0], v[1], v[2], v[3]};
  return true;
}

// Seconds since midnight, with milliseconds dropped: 01:02:03 gives 3600 + 120 + 3 = 3723.
int SecondOfDay(const Instant& t) { return t.wHour * 3600 + t.wMinute * 60 + t.wSecond; }

constexpr const char* kUsage =
    "CAMERA_DIR YYYYMMDD --region X,Y,W,H (fractions of the picture) [--from HH:MM:SS] [--to HH:MM:SS] "
    "[--sensitivity 1-10] [--threads N]";

// args[0] and args[1] are CAMERA_DIR and YYYYMMDD, and options start at index 2. Each valued
// option consumes the next argument; an option without its value, or any unknown word, is a usage
// error.
int RunMotion(const std::vector<std::string>& args, bool json) {
  if (args.size() < 2) return RurtoolUsage("motion");
  std::string from, to, regionText;
  int sensitivity = kMotionDefaultSensitivity;
  // Stays 0 unless --threads is given, and is passed to the request as is.
  int threads = 0;
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--from" && hasValue) {
      from = args[++i];
    } else if (a == "--to" && hasValue) {
      to = args[++i];
    } else if (a == "--region" && hasValue) {
      regionText = args[++i];
    } else if (a == "--sensitivity" && hasValue) {
      if (!ParseInt(args[++i], kMotionMinSensitivity, kMotionMaxSensitivity, sensitivity)) {
        std::fprintf(stderr, "rurtool motion: the sensitivity is 1 (least) to 10 (most)\n");
        return RurtoolUsage("motion");
      }
    } else if (a == "--threads" && hasValue) {
      if (!ParseInt(args[++i], 1, 256, threads)) return RurtoolUsage("motion");
    } else {
      return RurtoolUsage("motion");
    }
  }
  MotionSearchRequest request;
  if (!ParseRegion(regionText, request.region)) {
    std::fprintf(stderr, "rurtool motion: --region X,Y,W,H takes four fractions of the picture, e.g. 0,0,0.5,0.5\n");
    return RurtoolUsage("motion");
  }
  SlotRecordings rec;
  Instant day;
  // The region is checked before the day is loaded, so a bad region is reported without reading
  // any recordings.
  if (!LoadDay(args[0], args[1], rec, day)) return RurtoolUsage("motion");
  Instant t;
  if (!from.empty()) {
    // Times are parsed against the loaded day, and only their hour, minute and second enter the
    // request. Without --from or --to the request keeps its own bounds.
    if (!ParseTimeArg(from, day, t)) {
      std::fprintf(stderr, "rurtool motion: not a time (HH:MM:SS): %s\n", TerminalText(from).c_str());
      return RurtoolUsage("motion");
    }
    request.fromSecond = SecondOfDay(t);
  }
  if (!to.empty()) {
    if (!ParseTimeArg(to, day, t)) {
      std::fprintf(stderr, "rurtool motion: not a time (HH:MM:SS): %s\n", TerminalText(to).c_str());
      return RurtoolUsage("motion");
    }
    request.toSecond = SecondOfDay(t);
  }
  request.files = rec.dayFiles;
  request.sensitivity = sensitivity;
  request.threads = threads;

  const auto start = std::chrono::steady_clock::now();
  const MotionSearchResult result = CMotionSearch::Run(request, nullptr);
  // Wall time of the whole search, from request to result.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", day.wYear, day.wMonth, day.wDay);
  if (json) {
    nlohmann::json spans = nlohmann::json::array();
    for (const MotionSpan& s : result.spans)
      spans.push_back({{"start", SecondText(s.firstSecond)}, {"end", SecondText(s.lastSecond)},
                       {"peak", static_cast<int>(s.peak * 1000 + 0.5) / 10.0}});
    const nlohmann::json out = {
        {"day", date},
        {"from", SecondText(std::max(request.fromSecond, 0))},
        {"to", SecondText(std::min(request.toSecond, 86399))},
        {"region", {request.region.x, request.region.y, request.region.w, request.region.h}},
        {"sensitivity", sensitivity},
        {"framesDecoded", result.framesDecoded},
        {"framesCompared", result.framesCompared},
        {"framesFailed", result.framesFailed},
        {"seconds", seconds},
        {"spans", spans}};
    std::printf("%s\n", JsonText(out).c_str());
  } else {
    std::printf("day %s: %zu files, %lld frames compared (%lld failed) in %.2f s, sensitivity %d\n", date,
                rec.dayFiles.size(), static_cast<long long>(result.framesCompared),
                static_cast<long long>(result.framesFailed), seconds, sensitivity);
    for (const MotionSpan& s : result.spans)
      std::printf("  motion %s - %s  peak %.1f%%\n", SecondText(s.firstSecond).c_str(),
                  SecondText(s.lastSecond).c_str(), s.peak * 100);
    if (result.spans.empty()) std::printf("  no motion\n");
  }
  // Exit 1 only when the day has no files; finding no motion is still success.
  return rec.dayFiles.empty() ? 1 : 0;
}

const RurtoolRegistrar registrar({"motion", kUsage, RunMotion,
                                   "Searches the camera's day for motion inside the region and prints the spans of\n"
                                   "seconds found with the largest share of the region that changed."});

}  // namespace
