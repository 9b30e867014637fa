// rurtool play CAMERA_DIR... --day YYYYMMDD [--speed N] [--ticks N]
//                            [--simulated-clock] [--split N] [--first SLOT]
//                            [--view WxH] [--timing]
// Plays a day headless through the client's playback engine: the first camera
// in slot 0, the next in slot 1, ...; per tick the current time and, per
// slot, the instant of the frame it shows or "empty". The view is laid out as
// the client's would be (split mode 0-11, first slot of the page, size), so the
// same slots are decoded, at the same scale: a slot off the page shows its
// frame's instant with "(off)", a frame that cannot be decoded "(bad)".
// --timing adds the tick's CPU time (all threads) and wall time and the
// number of frames decoded. With --simulated-clock each tick advances a
// simulated counter by 50 ms, so the output repeats.
// --follow plays today (the default day then) as the client does while the
// recorder writes it: new files and minutes are read about once a second
// (every tick with --simulated-clock), playback waits at the newest frame
// instead of ending, and each tick says "live" while it follows the recorder.
// It runs until interrupted unless --ticks is given.
#include <time.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "command.h"
#include "output_text.h"
#include "playback/camera_view.h"
#include "playback/day_follower.h"
#include "playback/control_panel_link.h"
#include "playback/playback_clock.h"
#include "playback/speed_table.h"
#include "playback/playback_engine.h"
#include "playback/simulated_playback_clock.h"
#include "playback/slot_layouter.h"
#include "playback/steady_playback_clock.h"
#include "store_args.h"

namespace {

constexpr int kDefaultTicks = 200;
constexpr int kTickMs = 50;

volatile std::sig_atomic_t g_interrupted = 0;
extern "C" void OnInterrupt(int) { g_interrupted = 1; }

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

bool ParseSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find('x');
  return x != std::string::npos && ParseInt(text.substr(0, x), width) &&
         ParseInt(text.substr(x + 1), height) && width >= 1 && height >= 1 && width <= 100000 &&
         height <= 100000;
}

double ProcessCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The client's view pane in its usual window, split into 2x2.
constexpr int kDefaultViewWidth = 1280;
constexpr int kDefaultViewHeight = 960;

int RunPlay(const std::vector<std::string>& args, bool json) {
  std::vector<std::string> cameras;
  std::string dayText;
  int speed = 1;
  int ticks = 0;  // 0: the default
  bool simulated = false;
  bool follow = false;
  bool timing = false;
  int split = 1;
  int first = 0;
  int viewWidth = kDefaultViewWidth;
  int viewHeight = kDefaultViewHeight;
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
    } else if (a == "--follow") {
      follow = true;
    } else if (a == "--timing") {
      timing = true;
    } else if (a == "--split" && hasValue) {
      if (!ParseInt(args[++i], split) || SlotsPerSplitMode(split) == 0) return RurtoolUsage("play");
    } else if (a == "--first" && hasValue) {
      if (!ParseInt(args[++i], first) || first < 0 || first >= kSlotCount) return RurtoolUsage("play");
    } else if (a == "--view" && hasValue) {
      if (!ParseSize(args[++i], viewWidth, viewHeight)) return RurtoolUsage("play");
    } else if (a.rfind("--", 0) == 0) {
      return RurtoolUsage("play");
    } else {
      cameras.push_back(a);
    }
  }
  Instant day;
  if (follow && dayText.empty()) {
    day = LocalNow();
    day.wHour = day.wMinute = day.wSecond = day.wMilliseconds = 0;
  } else if (!ParseDayArg(dayText, day)) {
    return RurtoolUsage("play");
  }
  if (cameras.empty() || cameras.size() > kSlotCount) return RurtoolUsage("play");
  // The JSON is printed once at the end: an unbounded run would keep every
  // tick in memory and print nothing until it is interrupted.
  if (follow && json && ticks <= 0) {
    std::fprintf(stderr, "rurtool play: --follow with --json needs --ticks N\n");
    return RurtoolUsage("play");
  }
  // Without --follow a run is bounded; following goes on until interrupted.
  const int maxTicks = ticks > 0 ? ticks : (follow ? 0 : kDefaultTicks);
  std::string root;
  std::vector<std::string> names;
  for (const std::string& dir : cameras) {
    std::string r, camera;
    if (!SplitCameraDir(dir, r, camera)) {
      std::fprintf(stderr, "rurtool play: %s is not a camera directory\n", TerminalText(dir).c_str());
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
  // The page as the client lays it out; the view keeps the page inside its
  // slots (a page that would run past slot 63 ends there).
  view->SetSplitMode(split);
  {
    std::lock_guard<std::mutex> layout(view->LayoutLock());
    view->SetFirstVisibleSlot(first);
  }
  view->Layout({0, 0, viewWidth, viewHeight});
  std::unique_ptr<DayFollower> follower;
  if (follow) follower = std::make_unique<DayFollower>(*view);
  for (size_t i = 0; i < names.size(); ++i) view->BindSlot(static_cast<int>(i), names[i], 0, -1, 3584);
  view->SelectDay(day);
  if (!view->Day().dayLoaded) {
    std::fprintf(stderr, "rurtool play: no recordings on that day\n");
    return 1;
  }

  if (follow) {
    if (!follower->DayIsLive())
      std::fprintf(stderr, "rurtool play: %s is not today: playing it to its end\n",
                   FormatInstant(day).substr(0, 10).c_str());
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // With the real clock the refresher reads on its own thread about once a
    // second and the tick merges what it found; with the simulated clock it
    // reads at every tick, so runs repeat.
    if (!simulated) follower->Start(nullptr);
  }

  CPlaybackEngine& engine = view->Engine();
  nlohmann::json tickList = nlohmann::json::array();
  bool ended = false;
  // The playback thread's loop, run here so every tick can be printed.
  engine.BeginClock();
  for (int tick = 0; (maxTicks == 0 || tick < maxTicks) && !g_interrupted; ++tick) {
    if (follow && simulated) follower->Refresher().RefreshOnce();
    const uint64_t decodedBefore = view->DecodedFrameCount();
    const double cpu0 = ProcessCpuMs();
    const auto wall0 = std::chrono::steady_clock::now();
    const bool more = engine.Tick();
    const double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0).count();
    const double cpuMs = ProcessCpuMs() - cpu0;
    const uint64_t decodes = view->DecodedFrameCount() - decodedBefore;
    if (!more) {
      ended = true;
      break;
    }
    const std::string now = FormatTime(engine.CurrentTime());
    nlohmann::json slots = nlohmann::json::array();
    const bool live = engine.AtLiveEdge();
    std::string line = "tick " + std::to_string(tick) + "  " + now;
    if (follow) line += live ? "  live" : "  -";
    for (size_t i = 0; i < names.size(); ++i) {
      ViewSlot& slot = view->Slot(static_cast<int>(i));
      bool onPage = false;
      {
        std::lock_guard<std::mutex> layout(view->LayoutLock());
        onPage = !slot.rect.IsEmpty();
      }
      const bool found = slot.frame.imageSize > 0;
      const bool decoded = found && slot.pictureFlag == kPictureShown;
      const bool damaged = found && onPage && slot.frameDamaged;
      nlohmann::json s = {{"slot", i}, {"camera", names[i]}, {"onPage", onPage}};
      if (found) {
        s["frame"] = FormatTime(slot.frame.frameTime);
        s["decoded"] = decoded;
        s["damaged"] = damaged;
        const auto& files = slot.recordings.dayFiles;
        if (slot.frame.fileIndex >= 0 && static_cast<size_t>(slot.frame.fileIndex) < files.size()) {
          s["file"] = std::filesystem::path(files[slot.frame.fileIndex].path).filename().string();
        }
        const char* mark = !onPage ? "(off)" : decoded ? "" : "(bad)";
        line += "  " + std::to_string(i) + ":" + s["frame"].get<std::string>() + mark;
      } else {
        s["frame"] = nullptr;
        line += "  " + std::to_string(i) + ":empty";
      }
      slots.push_back(s);
    }
    nlohmann::json entry = {{"tick", tick}, {"time", now}, {"slots", slots}};
    if (follow) entry["live"] = live;
    if (timing) {
      char text[96];
      std::snprintf(text, sizeof text, "  cpu %.2f ms  wall %.2f ms  decodes %llu", cpuMs, wallMs,
                    static_cast<unsigned long long>(decodes));
      line += text;
      entry["cpuMs"] = cpuMs;
      entry["wallMs"] = wallMs;
      entry["decodes"] = decodes;
    }
    if (json) {
      tickList.push_back(entry);
    } else {
      std::printf("%s\n", line.c_str());
      if (follow) std::fflush(stdout);
    }
    clock->Sleep(kTickMs);
  }
  const std::string date = FormatInstant(day).substr(0, 10);
  if (json) {
    const nlohmann::json out = {{"day", date},     {"speed", speed},   {"split", view->SplitMode()},
                                {"first", view->FirstVisibleSlot()},
                                {"view", std::to_string(viewWidth) + "x" + std::to_string(viewHeight)},
                                {"ticks", tickList}, {"ended", ended}};
    std::printf("%s\n", JsonText(out).c_str());
  } else if (ended) {
    std::printf("end of recordings\n");
  }
  return 0;
}

const RurtoolRegistrar registrar(
    {"play",
     "CAMERA_DIR... (--day YYYYMMDD | --follow [--day YYYYMMDD]) [--speed N] [--ticks N] [--simulated-clock] "
     "[--split N] [--first SLOT] [--view WxH] [--timing]",
     RunPlay,
     "Plays a day headless through the client's playback engine: the first camera\n"
     "in slot 0, the next in slot 1, ...; prints per tick the current time and the\n"
     "frame each slot shows. The view is laid out as the client's, so the same\n"
     "slots are decoded at the same scale: \"(off)\" marks a slot off the page,\n"
     "\"(bad)\" a frame that cannot be decoded.\n"
     "  --follow           play today (or --day) while it is recorded, refreshing the\n"
     "                     day's files as the client does; each tick says whether\n"
     "                     playback holds at the live edge\n"
     "  --speed N          one of -64 -32 -16 -8 -4 -2 -1 1 2 4 8 16 32 64 (default 1)\n"
     "  --ticks N          number of 50 ms ticks to run (default 200)\n"
     "  --simulated-clock  advance the clock by 50 ms a tick, so the output repeats\n"
     "  --split N          the view's split mode (default 1, four slots)\n"
     "  --first SLOT       the first slot of the page (default 0)\n"
     "  --view WxH         the view's size in pixels (default 1280x960)\n"
     "  --timing           add each tick's CPU and wall time and frames decoded"});

}  // namespace
