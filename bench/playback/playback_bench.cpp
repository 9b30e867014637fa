// Cost of a playback tick with 1, 4, 16 and 64 bound slotCount of 704x480 and
// 1920x1080 frames at 1X, 8X and 64X, and the engine's decoded frames per
// second against raw libjpeg decoding of the same frames in the same run.
//
//   playback_bench [--quick]
//
// Every slot plays the same camera (directories linked to one recording), so
// the fixture stays small while every slot still reads and decodes its own
// frame each tick. A tick's time is split into: lookup + file reads (the
// store's FindFrameAt for every slot at the tick's instants, replayed and
// timed alone), presentation (time inside CViewDisplay in the Qt build; slots
// 0-3 are on the 2x2 page) and decoding (the rest). "dec/tick" is the number
// of frames decoded per tick (a frame found again is not decoded again);
// "eng fps" counts frames decoded per second of tick time, all of it
// included, and "ratio" sets it against raw libjpeg decoding.
#include <chrono>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <jpeglib.h>

#include "jpeg_encoder.h"
#include "playback/camera_view.h"
#include "playback/control_panel_link.h"
#include "playback/playback_engine.h"
#include "playback/simulated_playback_clock.h"
#include "rur_writer.h"
#include "store/recording_file.h"

#ifdef PLAYBACK_BENCH_DISPLAY
#include <QApplication>
#include <QWidget>

#include "playback/view_display.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Times the presenter's work (upload, composition, blits) inside a tick.
class TimedPresenter : public ISlotPresenter {
 public:
  explicit TimedPresenter(ISlotPresenter* inner) : inner_(inner) {}
  double seconds = 0;
  void PresentPicture(int slot, const SlotPicture& picture) override {
    const auto t0 = Clock::now();
    inner_->PresentPicture(slot, picture);
    seconds += Seconds(Clock::now() - t0);
  }
  void PresentEmpty(int slot, const Rect& area) override {
    const auto t0 = Clock::now();
    inner_->PresentEmpty(slot, area);
    seconds += Seconds(Clock::now() - t0);
  }

 private:
  ISlotPresenter* inner_;
};

class FixedPanel : public IControlPanel {
 public:
  int speed = 1;
  int GetSpeed() override { return speed; }
  void SetCurrentTime(const Instant&) override {}
  void ClearCurrentTime() override {}
  void SetSelectedSlot(int) override {}
  void SetDayMap(int, const uint16_t*) override {}
  void OnStop() override {}
};

// A camera-like picture: gradient, blocks and some texture, so the JPEG has a
// size like a recorded frame.
std::vector<uint8_t> CameraJpeg(int width, int height, int seed) {
  std::vector<uint8_t> px(static_cast<size_t>(width) * height * 3);
  uint32_t noise = 12345u + seed;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      noise = noise * 1103515245u + 12345u;
      const int n = static_cast<int>(noise >> 28);
      const bool block = ((x / 64 + y / 48 + seed) % 5) == 0;
      uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 3];
      p[0] = static_cast<uint8_t>((block ? 200 : y * 255 / height) + n);
      p[1] = static_cast<uint8_t>((x * 255 / width + seed * 20) + n);
      p[2] = static_cast<uint8_t>((block ? 40 : 128) + n);
    }
  }
  return EncodeJpeg(px.data(), width, height, 3, 80);
}

// Raw libjpeg decoding of `jpegs` into BGR, `rounds` times over; frames/s.
double RawDecodeRate(const std::vector<std::vector<uint8_t>>& jpegs, int width, int height,
                     double minSeconds) {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  std::vector<uint8_t> out(static_cast<size_t>(width) * height * 3);
  long frames = 0;
  const auto start = Clock::now();
  while (Seconds(Clock::now() - start) < minSeconds) {
    for (const auto& j : jpegs) {
      jpeg_mem_src(&cinfo, j.data(), j.size());
      jpeg_read_header(&cinfo, TRUE);
      cinfo.out_color_space = JCS_EXT_BGR;
      jpeg_start_decompress(&cinfo);
      while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.data() + static_cast<size_t>(cinfo.output_scanline) * width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
      }
      jpeg_finish_decompress(&cinfo);
      ++frames;
    }
  }
  const double rate = frames / Seconds(Clock::now() - start);
  jpeg_destroy_decompress(&cinfo);
  return rate;
}

struct Fixture {
  int width, height;
  std::string root;
  std::vector<std::vector<uint8_t>> jpegs;
  Instant day;
};

// One camera recorded from 08:00 for `minutes`, linked 64 times.
Fixture MakeFixture(const std::string& base, int width, int height, int frameRate, int minutes) {
  Fixture f{width, height, base + "/" + std::to_string(width) + "x" + std::to_string(height), {}, {}};
  f.day = MakeInstant(2012, 12, 5, 3);
  for (int i = 0; i < 8; ++i) f.jpegs.push_back(CameraJpeg(width, height, i));
  RurWriter writer;
  int k = 0;
  for (int m = 0; m < minutes; ++m) {
    for (int s = 0; s < 60; ++s) {
      for (int i = 0; i < frameRate; ++i) {
        writer.AddFrame(m, s, i * 1000 / frameRate + 10, f.jpegs[k++ % f.jpegs.size()]);
      }
    }
  }
  const std::string cam0 = f.root + "/[Bench] Cam0";
  writer.WriteTo(cam0 + "/20121205/" + RurFileName('A', 8, 0, 0));
  for (int c = 1; c < kSlotCount; ++c) {
    fs::create_directory_symlink(cam0, f.root + "/[Bench] Cam" + std::to_string(c));
  }
  return f;
}

struct TickRun {
  int ticks = 0;
  double seconds = 0;       // inside Tick()
  double showSeconds = 0;   // of which in the presenter
  uint64_t decoded = 0;
  std::vector<Instant> instants;
};

// Plays `ticks` ticks (fewer when the recording ends or `maxSeconds` passes).
TickRun RunTicks(const Fixture& f, int slotCount, int speed, int ticks, double maxSeconds,
                 ISlotPresenter* presenter) {
  CCameraView view;
  FixedPanel panel;
  panel.speed = speed;
  SimulatedPlaybackClock clock;
  view.SetRootPath(f.root);
  view.SetControlPanel(&panel);
  std::unique_ptr<TimedPresenter> timed;
  if (presenter) timed = std::make_unique<TimedPresenter>(presenter);
  view.SetPresenter(timed.get());
  view.Engine().SetClock(&clock);
  // Sixteen visible slotCount would need a bigger split; the view shows at most
  // four, so bind the slotCount and put every one on a page of its own size.
  view.Layout({0, 0, 1280, 960});
  for (int s = 0; s < slotCount; ++s) view.BindSlot(s, "[Bench] Cam" + std::to_string(s), 0, -1, 3584);
  view.SelectDay(f.day);
  const uint64_t decodedBefore = view.DecodedFrameCount();
  CPlaybackEngine& engine = view.Engine();
  TickRun run;
  engine.BeginClock();
  const auto start = Clock::now();
  for (int i = 0; i < ticks; ++i) {
    const auto t0 = Clock::now();
    const bool more = engine.Tick();
    run.seconds += Seconds(Clock::now() - t0);
    if (!more) break;
    ++run.ticks;
    run.instants.push_back(engine.CurrentTime());
    clock.Sleep(50);
    if (Seconds(Clock::now() - start) > maxSeconds && run.ticks >= 3) break;
  }
  run.decoded = view.DecodedFrameCount() - decodedBefore;
  if (timed) run.showSeconds = timed->seconds;
  return run;
}

// The store's lookups and reads alone, at the instants a run showed.
double LookupSeconds(const Fixture& f, int slotCount, const std::vector<Instant>& instants) {
  CCameraView view;
  view.SetRootPath(f.root);
  for (int s = 0; s < slotCount; ++s) view.BindSlot(s, "[Bench] Cam" + std::to_string(s), 0, -1, 3584);
  view.SelectDay(f.day);
  const auto start = Clock::now();
  for (const Instant& t : instants) {
    for (int s = 0; s < slotCount; ++s) {
      ViewSlot& slot = view.Slot(s);
      FindFrameAt(slot.frame, slot.recordings.dayFiles, t);
    }
  }
  return Seconds(Clock::now() - start);
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
#ifdef PLAYBACK_BENCH_DISPLAY
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QWidget window;
  window.resize(1280, 960);
  CViewDisplay display;
  if (!display.InitDisplay(&window, 3, 1920, 1080, kMaxFrameWidth, kMaxFrameHeight)) return 1;
  ISlotPresenter* presenter = &display;
#else
  ISlotPresenter* presenter = nullptr;
#endif
  const fs::path base = fs::temp_directory_path() / ("playback_bench_" + std::to_string(::getpid()));
  fs::create_directories(base);
  const int ticks = quick ? 6 : 20;
  const double maxSeconds = quick ? 1.0 : 3.0;

  std::printf("%-9s %5s %5s %5s | %9s %9s %9s %9s | %8s %9s %9s %6s\n", "frame", "slots", "speed", "ticks",
              "tick ms", "read ms", "decode ms", "show ms", "dec/tick", "eng fps", "raw fps", "ratio");
  for (auto [w, h] : {std::pair{704, 480}, {1920, 1080}}) {
    const Fixture f = MakeFixture(base.string(), w, h, 4, 2);
    for (int slotCount : {1, 4, 16, 64}) {
      for (int speed : {1, 8, 64}) {
        const TickRun plain = RunTicks(f, slotCount, speed, ticks, maxSeconds, presenter);
        if (plain.ticks == 0) continue;
        // Raw decoding of the same frames, measured right after.
        const double raw = RawDecodeRate(f.jpegs, w, h, quick ? 0.1 : 0.3);
        const double perTick = plain.seconds / plain.ticks * 1000;
        const double read = LookupSeconds(f, slotCount, plain.instants) / plain.ticks * 1000;
        const double show = plain.showSeconds / plain.ticks * 1000;
        const double engineFps = plain.decoded / plain.seconds;
        std::printf("%4dx%-4d %5d %4dX %5d | %9.2f %9.2f %9.2f %9.2f | %8.1f %9.0f %9.0f %6.2f\n", w, h,
                    slotCount, speed, plain.ticks, perTick, read, perTick - read - show, show,
                    static_cast<double>(plain.decoded) / plain.ticks, engineFps, raw, engineFps / raw);
        std::fflush(stdout);
      }
    }
  }
  fs::remove_all(base);
  return 0;
}
