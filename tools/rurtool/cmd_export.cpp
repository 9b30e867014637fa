// rurtool export: a camera's recorded frames between two times of a day into
// a Matroska file, unchanged, with their recorded times; the same export the
// client's view offers.
#include <csignal>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "command.h"
#include "output_text.h"
#include "store/span_export.h"
#include "store/span_frame_reader.h"
#include "store_args.h"

namespace {

// Set by SIGINT / SIGTERM: the export stops and removes its temporary file.
std::atomic<bool> g_interrupted{false};
// A signal handler may only touch lock-free atomics, so this assertion makes sure the store in
// OnSignal is allowed.
static_assert(std::atomic<bool>::is_always_lock_free);

// The handler only raises the flag. ExportSpanToMkv receives a pointer to it and is the part that
// stops and cleans up.
void OnSignal(int) { g_interrupted.store(true); }

// "HH:MM:SS[.mmm]" in milliseconds since midnight; "24:00:00" is the day's
// end, so a span can reach the last frame of the day.
bool ParseSpanTime(const std::string& text, int& ms) {
  // These two exact spellings are caught before ParseTimeOfDay and mapped straight to
  // kMillisecondsPerDay. Any other text, including another way of writing 24:00, goes through the
  // normal parser.
  if (text == "24:00:00" || text == "24:00:00.000") {
    ms = kMillisecondsPerDay;
    return true;
  }
  Instant t;
  if (!ParseTimeOfDay(text, t)) return false;
  ms = MillisecondOfDay(t);
  return true;
}

// Hours are not wrapped, so a value of a whole day or more prints with an hour of 24 or higher.
// For example, 3'723'004 gives 3723004 / 3600000 = 1 hour, 62 % 60 = 2 minutes, 3723 % 60 = 3
// seconds and 4 milliseconds, which prints as 01:02:03.004.
std::string TimeOfDay(int ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", ms / 3'600'000, ms / 60000 % 60, ms / 1000 % 60,
                ms % 1000);
  return text;
}

int RunExport(const std::vector<std::string>& args, bool json) {
  std::vector<std::string> positional;
  std::string outPath;
  // "-o" may appear anywhere, and a later one replaces an earlier one. The word after it is taken
  // as the path, and a trailing "-o" with nothing after it is a usage error.
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o") {
      if (i + 1 >= args.size()) return RurtoolUsage("export");
      outPath = args[++i];
    } else {
      positional.push_back(args[i]);
    }
  }
  // The output path is required, along with exactly four positional arguments.
  if (positional.size() != 4 || outPath.empty()) return RurtoolUsage("export");
  SpanExportRequest request;
  if (!SplitCameraDir(positional[0], request.root, request.cameraDir)) {
    std::fprintf(stderr, "rurtool: not a camera directory: %s\n", TerminalText(positional[0]).c_str());
    return 2;
  }
  if (!ParseDayArg(positional[1], request.day)) {
    std::fprintf(stderr, "rurtool: not a day (YYYYMMDD): %s\n", TerminalText(positional[1]).c_str());
    return 2;
  }
  // FROM must be strictly before TO, so an empty span (FROM equal to TO) is rejected. Bad
  // arguments exit with 2, which keeps them apart from a failed export's 1.
  if (!ParseSpanTime(positional[2], request.fromMs) || !ParseSpanTime(positional[3], request.toMs) ||
      request.fromMs >= request.toMs) {
    std::fprintf(stderr, "rurtool: FROM and TO must be HH:MM:SS[.mmm] with FROM before TO\n");
    return 2;
  }
  request.outPath = outPath;

  // The handlers are installed only for the length of the export and then set back to the default,
  // so an interrupt after the export ends the program in the usual way.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  const SpanExportResult result = ExportSpanToMkv(request, &g_interrupted, nullptr);
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);

  // The status text starts as "done", and kDone leaves it unchanged.
  const char* status = "done";
  switch (result.status) {
    case SpanExportStatus::kDone: break;
    case SpanExportStatus::kNoFrames: status = "no frames"; break;
    case SpanExportStatus::kCancelled: status = "cancelled"; break;
    case SpanExportStatus::kFailed: status = "failed"; break;
  }
  const bool done = result.status == SpanExportStatus::kDone;
  // JSON output always reports the frame counts and the requested span. "file" is empty unless the
  // export finished, and "first" and "last" appear only then.
  if (json) {
    nlohmann::json out = {{"status", status},
                          {"file", done ? outPath : ""},
                          {"from", TimeOfDay(request.fromMs)},
                          {"to", TimeOfDay(request.toMs)},
                          {"frames", result.framesWritten},
                          {"skipped", result.framesSkipped}};
    if (done) {
      out["first"] = FormatInstant(result.first);
      out["last"] = FormatInstant(result.last);
    }
    if (!result.error.empty()) out["error"] = result.error;
    std::printf("%s\n", JsonText(out).c_str());
  } else if (done) {
    std::printf("frames written: %lld\nspan: %s - %s\nfirst: %s\nlast: %s\nfile: %s\n",
                static_cast<long long>(result.framesWritten), TimeOfDay(request.fromMs).c_str(),
                TimeOfDay(request.toMs).c_str(), FormatInstant(result.first).c_str(),
                FormatInstant(result.last).c_str(), TerminalText(outPath).c_str());
    if (result.framesSkipped > 0)
      std::printf("unreadable frames skipped: %lld\n", static_cast<long long>(result.framesSkipped));
  } else if (result.status == SpanExportStatus::kNoFrames) {
    std::printf("no frames between %s and %s; nothing written\n", TimeOfDay(request.fromMs).c_str(),
                TimeOfDay(request.toMs).c_str());
  } else {
    std::printf("export %s%s%s; nothing written\n", status, result.error.empty() ? "" : ": ",
                TerminalText(result.error).c_str());
  }
  // Only kDone exits with 0. No frames, cancelled and failed all exit with 1.
  return done ? 0 : 1;
}

const RurtoolRegistrar exportRegistrar(
    {"export", "CAMERA_DIR YYYYMMDD FROM TO -o OUT.mkv  (FROM, TO: HH:MM:SS[.mmm], TO excluded, 24:00:00 = end of day)",
     RunExport,
     "Writes the camera's recorded frames from FROM up to TO into a Matroska file,\n"
     "unchanged, with their recorded times: the export the client's view offers."});

}  // namespace
