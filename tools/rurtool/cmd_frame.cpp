// rurtool frame / next / prev: the frame shown at an instant, and the
// instants of the frames after and before it, found as the client finds them.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "command.h"
#include "output_text.h"
#include "session/sha1.h"
#include "store/recording_file.h"
#include "store_args.h"

namespace {

// Each byte becomes two lowercase digits, high nibble first. For example, 0x3A gives "3a", so the
// 20-byte digest becomes 40 characters, and a count of zero gives an empty string.
std::string Hex(const uint8_t* bytes, size_t count) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

// The "-o" parsing works as in export, but here the option is optional. The time argument is read
// against the loaded day so that the instant falls on that day.
int RunFrame(const std::vector<std::string>& args, bool json) {
  std::vector<std::string> positional;
  std::string outPath;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o") {
      if (i + 1 >= args.size()) return RurtoolUsage("frame");
      outPath = args[++i];
    } else {
      positional.push_back(args[i]);
    }
  }
  if (positional.size() != 3) return RurtoolUsage("frame");
  SlotRecordings rec;
  Instant day, t;
  if (!LoadDay(positional[0], positional[1], rec, day) || !ParseTimeArg(positional[2], day, t))
    return RurtoolUsage("frame");

  SlotFrameBuffer slot;
  // When no frame is found, the result is printed, nothing is written, and the command exits with
  // 1.
  if (!FindFrameAt(slot, rec.dayFiles, t)) {
    if (json)
      std::printf("%s\n", JsonText({{"at", FormatInstant(t)}, {"found", false}}).c_str());
    else
      std::printf("no frame at %s\n", FormatInstant(t).c_str());
    return 1;
  }
  // The digest covers only the frame's picture bytes, exactly as they are stored.
  uint8_t digest[20];
  Sha1Digest(slot.Image(), slot.imageSize, digest);
  // fileIndex, as set by FindFrameAt, picks the file in rec.dayFiles that holds the frame.
  const std::string file = std::filesystem::path(rec.dayFiles[slot.fileIndex].path).filename().string();
  if (!outPath.empty()) {
    // An existing file is overwritten. The stream's state is checked after the write, and on
    // failure the command returns 1 before printing anything else.
    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(slot.Image()), static_cast<std::streamsize>(slot.imageSize));
    if (!out) {
      std::fprintf(stderr, "rurtool: cannot write %s\n", TerminalText(outPath).c_str());
      return 1;
    }
  }
  // JSON gives the frame's full instant and its milliseconds separately. The text output uses
  // FormatTime instead.
  if (json) {
    const nlohmann::json out = {{"at", FormatInstant(t)},      {"found", true},
                                {"file", file},                {"frame", FormatInstant(slot.frameTime)},
                                {"milliseconds", slot.frameTime.wMilliseconds},
                                {"size", slot.imageSize},      {"sha1", Hex(digest, sizeof digest)}};
    std::printf("%s\n", JsonText(out).c_str());
  } else {
    std::printf("file: %s\nframe: %s\nsize: %zu bytes\nsha1: %s\n", TerminalText(file).c_str(),
                FormatTime(slot.frameTime).c_str(), slot.imageSize, Hex(digest, sizeof digest).c_str());
  }
  return 0;
}

// Shared by next and prev. The name is used only for the usage message, and forward chooses which
// lookup to run.
int RunStep(const char* name, const std::vector<std::string>& args, bool json, bool forward) {
  if (args.size() != 3) return RurtoolUsage(name);
  SlotRecordings rec;
  Instant day, t;
  if (!LoadDay(args[0], args[1], rec, day) || !ParseTimeArg(args[2], day, t)) return RurtoolUsage(name);
  const auto found = forward ? FindNextFrame(rec.dayFiles, t) : FindPrevFrame(rec.dayFiles, t);
  if (json) {
    nlohmann::json out = {{"from", FormatInstant(t)}, {"found", found.has_value()}};
    if (found) out["frame"] = FormatInstant(*found);
    std::printf("%s\n", JsonText(out).c_str());
  } else if (found) {
    std::printf("%s\n", FormatInstant(*found).c_str());
  } else {
    std::printf("no frame %s %s\n", forward ? "after" : "before", FormatInstant(t).c_str());
  }
  // The command exits with 0 only when a neighbouring frame exists.
  return found ? 0 : 1;
}

// These wrappers give next and prev the two-argument form that the registrar takes.
int RunNext(const std::vector<std::string>& args, bool json) { return RunStep("next", args, json, true); }
int RunPrev(const std::vector<std::string>& args, bool json) { return RunStep("prev", args, json, false); }

// Each registrar is a namespace-scope object that registers its command when it is constructed.
const RurtoolRegistrar frameRegistrar({"frame", "CAMERA_DIR YYYYMMDD HH:MM:SS[.mmm] [-o OUT.jpg]", RunFrame,
     "Finds the frame the client shows at that instant and prints its time, size\n"
     "and digest; -o writes its JPEG picture to OUT.jpg."});
const RurtoolRegistrar nextRegistrar({"next", "CAMERA_DIR YYYYMMDD HH:MM:SS[.mmm]", RunNext,
     "Prints the instant of the first frame after the given one (a frame step forwards)."});
const RurtoolRegistrar prevRegistrar({"prev", "CAMERA_DIR YYYYMMDD HH:MM:SS[.mmm]", RunPrev,
     "Prints the instant of the last frame before the given one (a frame step backwards)."});

}  // namespace
