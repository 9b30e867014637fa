// rurtool play CAMERA_DIR... --day YYYYMMDD [--speed N] [--ticks N]
//                            [--simulated-clock]
// Plays a day headless through the client's playback engine: the first camera
// in slot 0, the next in slot 1, ...; per tick the current time and, per
// slot, the instant of the frame it shows or "empty". With --simulated-clock
// each tick advances a simulated counter by 50 ms, so the output repeats.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "command.h"
#include "playback/camera_view.h"
#include "playback/control_panel_link.h"
#include "playback/playback_clock.h"
#include "playback/speed_table.h"
#include "playback/playback_engine.h"
#include "playback/simulated_playback_clock.h"
#include "playback/steady_playback_clock.h"
#include "store_args.h"

namespace {

constexpr int kDefaultTicks = 200;
constexpr int kTickMs = 50;

// The control panel of a headless run: a fixed speed, nothing to draw.
class HeadlessPanel : public IControlPanel {
 public:
  explicit HeadlessPanel(int speed) : speed_(speed) {}
  int GetSpeed() override { return speed_.load(); }
  void SetCurrentTime(const Instant&) override {}
  void ClearCurrentTime() override {}
  void SetSelectedSlot(int) override {}
  void SetDayMap(int, const uint16_t*) override {}
  void OnStop() override {}

 private:
  std::atomic<int> speed_;
};

bool ParseInt(const std::string& text, int& value) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < -1000000000L || v > 1000000000L) return false;
  value = static_cast<int>(v);
  return true;
}

int RunPlay(const std::vector<std::string>& args, bool json) {
  std::vector<std::string> cameras;
  std::string dayText;
  int speed = 1;
  int ticks = kDefaultTicks;
  bool simulated = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--day" && hasValue) {
      dayText = args[++i];
    } else if (a == "--speed" && hasValue) {
      if (!ParseInt(args[++i], speed) || SpeedIndexOf(speed) < 0) return RurtoolUsage("play");
    } else if (a == "--ticks" && hasValue) {
      if (!ParseInt(args[++i], ticks) || ticks < 1) return RurtoolUsage("play");
    } else if (a == "--simulated-clock") {
      simulated = true;
    } else if (a.rfind("--", 0) == 0) {
      return RurtoolUsage("play");
    } else {
      cameras.push_back(a);
    }
  }
  Instant day;
  if (cameras.empty() || cameras.size() > kSlotCount || !ParseDayArg(dayText, day)) {
    return RurtoolUsage("play");
  }
  std::string root;
  std::vector<std::string> names;
  for (const std::string& dir : cameras) {
    std::string r, camera;
    if (!SplitCameraDir(dir, r, camera)) {
      std::fprintf(stderr, "rurtool play: %s is not a camera directory\n", dir.c_str());
      return 2;
    }
    if (!root.empty() && std::filesystem::path(r) != std::filesystem::path(root)) {
      std::fprintf(stderr, "rurtool play: all cameras must lie under one recording root\n");
      return 2;
    }
    root = r;
    names.push_back(camera);
  }

  auto view = std::make_unique<CCameraView>();
  HeadlessPanel panel(speed);
  std::unique_ptr<IPlaybackClock> clock;
  if (simulated) {
    clock = std::make_unique<SimulatedPlaybackClock>();
  } else {
    clock = std::make_unique<SteadyPlaybackClock>();
  }
  view->SetRootPath(root);
  view->SetControlPanel(&panel);
  view->Engine().SetClock(clock.get());
  for (size_t i = 0; i < names.size(); ++i) view->BindSlot(static_cast<int>(i), names[i], 0, -1, 3584);
  view->SelectDay(day);
  if (!view->Day().dayLoaded) {
    std::fprintf(stderr, "rurtool play: no recordings on that day\n");
    return 1;
  }

  CPlaybackEngine& engine = view->Engine();
  nlohmann::json tickList = nlohmann::json::array();
  bool ended = false;
  // The playback thread's loop, run here so every tick can be printed.
  engine.BeginClock();
  for (int tick = 0; tick < ticks; ++tick) {
    if (!engine.Tick()) {
      ended = true;
      break;
    }
    const std::string now = FormatTime(engine.CurrentTime());
    nlohmann::json slots = nlohmann::json::array();
    std::string line = "tick " + std::to_string(tick) + "  " + now;
    for (size_t i = 0; i < names.size(); ++i) {
      ViewSlot& slot = view->Slot(static_cast<int>(i));
      const bool found = slot.frame.imageSize > 0;
      const bool decoded = found && slot.pictureFlag == kPictureShown;
      nlohmann::json s = {{"slot", i}, {"camera", names[i]}};
      if (found) {
        s["frame"] = FormatTime(slot.frame.frameTime);
        s["decoded"] = decoded;
        const auto& files = slot.recordings.dayFiles;
        if (slot.frame.fileIndex >= 0 && static_cast<size_t>(slot.frame.fileIndex) < files.size()) {
          s["file"] = std::filesystem::path(files[slot.frame.fileIndex].path).filename().string();
        }
        line += "  " + std::to_string(i) + ":" + s["frame"].get<std::string>() + (decoded ? "" : "(bad)");
      } else {
        s["frame"] = nullptr;
        line += "  " + std::to_string(i) + ":empty";
      }
      slots.push_back(s);
    }
    if (json) {
      tickList.push_back({{"tick", tick}, {"time", now}, {"slots", slots}});
    } else {
      std::printf("%s\n", line.c_str());
    }
    clock->Sleep(kTickMs);
  }
  const std::string date = FormatInstant(day).substr(0, 10);
  if (json) {
    const nlohmann::json out = {{"day", date}, {"speed", speed}, {"ticks", tickList}, {"ended", ended}};
    std::printf("%s\n", out.dump(2).c_str());
  } else if (ended) {
    std::printf("end of recordings\n");
  }
  return 0;
}

const RurtoolRegistrar registrar(
    {"play", "CAMERA_DIR... --day YYYYMMDD [--speed N] [--ticks N] [--simulated-clock]", RunPlay});

}  // namespace
