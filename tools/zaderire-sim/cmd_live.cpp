// zaderire-sim live CAMERA_DIR [--fps N] [--size WxH] [--seconds N]
// Records a camera in real time as the recorder does: today's day directory
// under CAMERA_DIR, a new file at start and at every clock hour (and a new
// day directory after midnight), each frame stamped with the local time and
// written data block, frame record, second entry, then the header's tables.
// Runs until interrupted (or for --seconds); an existing file is never
// replaced.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "command.h"
#include "demo_canvas.h"
#include "jpeg_encoder.h"
#include "platform/instant.h"
#include "rur_live_writer.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage = "CAMERA_DIR [--fps N] [--size WxH] [--seconds N]";

volatile std::sig_atomic_t g_stop = 0;
extern "C" void OnStopSignal(int) { g_stop = 1; }

bool ParseSize(const std::string& text, int& width, int& height) {
  const auto x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  char* end = nullptr;
  const long w = std::strtol(text.c_str(), &end, 10);
  if (end != text.c_str() + x) return false;
  const long h = std::strtol(text.c_str() + x + 1, &end, 10);
  if (*end != '\0' || w < 16 || h < 16 || w > 2592 || h > 1944) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool ParseCount(const std::string& text, int low, int high, int& value) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < low || v > high) return false;
  value = static_cast<int>(v);
  return true;
}

// The frame of instant t: the camera's name, a bar sweeping across once a
// minute and the time stamp, so that a viewer sees time pass.
Bytes DrawLiveFrame(const std::string& name, int width, int height, const Instant& t, long frameNumber) {
  DemoCanvas frame(width, height);
  frame.VerticalGradient(Rgb{30, 60, 90}, Rgb{90, 120, 150}, 16);
  const int scale = std::max(2, height / 120);
  const int msInMinute = t.wSecond * 1000 + t.wMilliseconds;
  const int barW = std::max(8, width / 20);
  const int x = static_cast<int>(static_cast<int64_t>(width - barW) * msInMinute / 59999);
  frame.FillRect(x, height / 4, barW, height / 2, Rgb{230, 180, 40});
  frame.FillRect(0, 0, width, 11 * scale, Rgb{20, 24, 32});
  frame.DrawText(2 * scale, 2 * scale, name + " LIVE", scale, Rgb{255, 255, 255});
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03d #%ld", t.wYear, t.wMonth, t.wDay, t.wHour,
                t.wMinute, t.wSecond, t.wMilliseconds, frameNumber);
  frame.FillRect(0, height - 11 * scale, width, 11 * scale, Rgb{20, 24, 32});
  frame.DrawText(2 * scale, height - 9 * scale, stamp, scale, Rgb{255, 230, 120});
  return EncodeJpeg(frame.Pixels(), frame.Width(), frame.Height(), 3, 60);
}

// One file being recorded: the sink, its plan and the hour it covers.
struct LiveFile {
  RurFileSink sink;
  RurLiveWriter writer;
  Instant day;
  int hour = -1;
};

// Starts the file for the frame at t: DIR/YYYYMMDD/<prefix>HHMMSS.rur with the
// first prefix letter whose name is free.
bool StartFile(const std::string& cameraDir, const Instant& t, LiveFile& file, std::string& path) {
  char dayName[16];
  std::snprintf(dayName, sizeof dayName, "%04d%02d%02d", t.wYear, t.wMonth, t.wDay);
  const std::string dir = cameraDir + "/" + dayName;
  std::error_code ec;
  fs::create_directories(dir, ec);
  file.sink.Close();
  for (char prefix = 'A'; prefix <= 'Z'; ++prefix) {
    path = dir + "/" + RurFileName(prefix, t.wHour, t.wMinute, t.wSecond);
    if (!file.sink.Open(path)) continue;
    file.writer = RurLiveWriter();
    file.day = t;
    file.hour = t.wHour;
    return file.sink.Apply(file.writer.Start());
  }
  return false;
}

int RunLive(const std::vector<std::string>& args) {
  std::string cameraDir;
  int fps = 5, width = 640, height = 360, seconds = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--fps" && hasValue) {
      if (!ParseCount(args[++i], 1, 64, fps)) return SimUsage("live");
    } else if (a == "--size" && hasValue) {
      if (!ParseSize(args[++i], width, height)) return SimUsage("live");
    } else if (a == "--seconds" && hasValue) {
      if (!ParseCount(args[++i], 1, 1000000000, seconds)) return SimUsage("live");
    } else if (a.rfind("--", 0) == 0 || !cameraDir.empty()) {
      return SimUsage("live");
    } else {
      cameraDir = a;
    }
  }
  if (cameraDir.empty()) return SimUsage("live");
  std::error_code ec;
  fs::create_directories(cameraDir, ec);
  if (!fs::is_directory(cameraDir, ec)) {
    std::fprintf(stderr, "zaderire-sim live: cannot make the camera directory %s\n", cameraDir.c_str());
    return 1;
  }
  const std::string name = fs::path(cameraDir).filename().string();

  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  const auto period = std::chrono::microseconds(1'000'000 / fps);
  auto due = started;
  LiveFile file;
  long frames = 0;
  int lastStamp = -1;  // ms of the hour of the last frame written to the file
  while (!g_stop) {
    if (seconds > 0 && Clock::now() - started >= std::chrono::seconds(seconds)) break;
    std::this_thread::sleep_until(due);
    due += period;
    if (Clock::now() > due + period) due = Clock::now();  // fell behind: no burst of frames
    if (g_stop) break;

    const Instant t = LocalNow();
    if (file.hour != t.wHour || !SameDate(file.day, t) || !file.sink.IsOpen()) {
      std::string path;
      if (!StartFile(cameraDir, t, file, path)) {
        std::fprintf(stderr, "zaderire-sim live: cannot start a recording file in %s\n", cameraDir.c_str());
        return 1;
      }
      lastStamp = -1;
      std::printf("recording %s at %d frames a second\n", path.c_str(), fps);
      std::fflush(stdout);
    }
    const int stamp = (t.wMinute * 60 + t.wSecond) * 1000 + t.wMilliseconds;
    if (stamp <= lastStamp || file.writer.FramesIn(t.wMinute, t.wSecond) >= 64) continue;
    const Bytes jpeg = DrawLiveFrame(name, width, height, t, frames + 1);
    if (jpeg.empty()) {
      std::fprintf(stderr, "zaderire-sim live: JPEG encoding failed\n");
      return 1;
    }
    for (const RurWrite& w : file.writer.PlanFrame(t.wMinute, t.wSecond, t.wMilliseconds, jpeg)) {
      if (!file.sink.Apply(w)) {
        std::fprintf(stderr, "zaderire-sim live: cannot write the recording\n");
        return 1;
      }
    }
    lastStamp = stamp;
    ++frames;
  }
  std::printf("stopped after %ld frames\n", frames);
  return 0;
}

const SimRegistrar registrar({"live", kUsage, RunLive,
                              "Records CAMERA_DIR in real time as the recorder does: today's file grows frame by\n"
                              "frame (data, frame record, second entry, then the header's tables); a new file\n"
                              "starts every clock hour. --fps 1-64 (default 5), --size WxH (default 640x360),\n"
                              "--seconds N stops after N seconds (default: until interrupted)."});

}  // namespace
