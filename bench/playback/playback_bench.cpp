// What a playback tick costs, against raw libjpeg-turbo decoding of the same
// frames at the same DCT scale, measured interleaved in the same run.
//
//   playback_bench [--quick] [--only NAME] [--no-display]
//
// Every configuration runs in a process of its own (so its peak resident
// memory is its own) on recordings written once into a temp directory: one
// camera recorded at 2 frames a second, its directory linked 64 times, so
// every bound slot reads and decodes its own copy. Frames come in two sets:
// "camera" frames like a real camera's (a scene with mild per-pixel noise,
// about 100 KB at 1920x1080 and 250 KB at 2592x1944) and "noisy" frames
// (heavy noise, the worst case for the entropy decoder).
//
// The engine is driven tick by tick on the simulated clock (the 50 ms sleep
// left out) and presents through CViewDisplay on the offscreen platform when
// the user interface is built. For every tick the bench takes the wall time
// and the CPU time of the whole process (the decode pool's threads
// included). Right after it, on this thread, it paints what the tick
// presented as the view's paint would (into an image standing for the
// window), and decodes the frames the tick decoded again with plain
// libjpeg-turbo at the scale the engine used: once on this thread alone
// (raw1) and once spread over as many threads as the engine's pool (rawN),
// each decode timed by its thread's CPU clock. "e/raw1" and "e/rawN" are the
// engine's CPU per decoded frame (everything in the tick: lookups, file
// reads, decodes, presenting, the pool) over each anchor's; "+p/rN" adds the
// paint to the engine's side.
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>

#include "jpeg_encoder.h"
#include "playback/camera_view.h"
#include "playback/control_panel_link.h"
#include "playback/decode_pool.h"
#include "playback/playback_engine.h"
#include "playback/simulated_playback_clock.h"
#include "rur_writer.h"
#include "store/recording_file.h"

#ifdef PLAYBACK_BENCH_DISPLAY
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "playback/view_display.h"
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double CpuMs(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}
double ProcessCpuMs() { return CpuMs(CLOCK_PROCESS_CPUTIME_ID); }
double ThreadCpuMs() { return CpuMs(CLOCK_THREAD_CPUTIME_ID); }

// Peak resident set of this process, from the kernel.
double PeakRssMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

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

uint32_t Next(uint32_t& state) {
  state = state * 1103515245u + 12345u;
  return state >> 16;
}

// A camera's view of a scene: sky gradient, a ground plane, buildings with
// windows, a few objects that move from frame to frame, and sensor noise of
// a few levels per pixel.
std::vector<uint8_t> CameraJpeg(int width, int height, int seed) {
  std::vector<uint8_t> px(static_cast<size_t>(width) * height * 3);
  uint32_t noise = 777u + seed * 7919u;
  const int horizon = height * 2 / 5;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int r, g, b;
      if (y < horizon) {  // sky
        r = 120 + y * 60 / horizon;
        g = 150 + y * 50 / horizon;
        b = 210 - y * 20 / horizon;
      } else {  // road and ground, darker far away
        const int d = (y - horizon) * 100 / (height - horizon);
        r = 70 + d / 2;
        g = 75 + d / 2;
        b = 70 + d / 3;
        if (std::abs(x - width / 2) < (y - horizon) / 3) r = g = b = 95 + d / 3;  // road
      }
      // Buildings along the horizon with lit windows.
      const int bw = width / 12;
      const int bx = x / bw;
      const int top = horizon - (height / 8) * (1 + (bx * 7) % 3);
      if (y >= top && y < horizon + height / 20) {
        const int shade = 90 + (bx * 37) % 60;
        r = shade;
        g = shade - 10;
        b = shade - 20;
        if ((x % bw) % 48 > 12 && (x % bw) % 48 < 36 && (y - top) % 30 > 8 && (y - top) % 30 < 22 &&
            ((x / 48 + y / 30 + bx) % 3) != 0) {
          r = 230;
          g = 210;
          b = 140;
        }
      }
      // Moving cars.
      for (int c = 0; c < 4; ++c) {
        const int cx = (c * width / 4 + seed * width / 40) % width;
        const int cy = horizon + (c + 1) * (height - horizon) / 6;
        if (x >= cx && x < cx + width / 14 && y >= cy && y < cy + height / 22) {
          r = 40 + c * 50;
          g = 30 + (c * 70) % 200;
          b = 120 - c * 20;
        }
      }
      const int n = static_cast<int>(Next(noise) % 5) - 2;
      uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 3];
      p[0] = static_cast<uint8_t>(std::clamp(r + n, 0, 255));
      p[1] = static_cast<uint8_t>(std::clamp(g + n, 0, 255));
      p[2] = static_cast<uint8_t>(std::clamp(b + n, 0, 255));
    }
  }
  return EncodeJpeg(px.data(), width, height, 3, 75);
}

// Heavy noise over gradients and blocks: the decoder's worst case.
std::vector<uint8_t> NoisyJpeg(int width, int height, int seed) {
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

// One recorded camera linked 64 times under `root`.
struct Fixture {
  std::string name;
  int width = 0, height = 0;
  std::string root;
  double meanKB = 0;
  int minutes = 0;
};

Fixture MakeFixture(const std::string& base, const std::string& set, int width, int height, int minutes) {
  Fixture f;
  f.name = set;
  f.width = width;
  f.height = height;
  f.minutes = minutes;
  f.root = base + "/" + set + "-" + std::to_string(width) + "x" + std::to_string(height);
  std::vector<std::vector<uint8_t>> jpegs;
  size_t bytes = 0;
  for (int i = 0; i < 8; ++i) {
    jpegs.push_back(set == "camera" ? CameraJpeg(width, height, i) : NoisyJpeg(width, height, i));
    bytes += jpegs.back().size();
  }
  f.meanKB = bytes / 8.0 / 1024.0;
  RurWriter writer;
  int k = 0;
  for (int m = 0; m < minutes; ++m) {
    for (int s = 0; s < 60; ++s) {
      for (int i = 0; i < 2; ++i) writer.AddFrame(m, s, i * 500 + 10, jpegs[k++ % jpegs.size()]);
    }
  }
  const std::string cam0 = f.root + "/[Bench] Cam0";
  writer.WriteTo(cam0 + "/20121205/" + RurFileName('A', 8, 0, 0));
  for (int c = 1; c < kSlotCount; ++c) {
    fs::create_directory_symlink(cam0, f.root + "/[Bench] Cam" + std::to_string(c));
  }
  return f;
}

// Raw libjpeg-turbo: decode `jpeg` at scale/8 into 32-bit BGRX, as the engine
// does; this thread's CPU ms.
class RawDecoder {
 public:
  RawDecoder() {
    cinfo_.err = jpeg_std_error(&err_);
    jpeg_create_decompress(&cinfo_);
  }
  ~RawDecoder() { jpeg_destroy_decompress(&cinfo_); }
  double Decode(const uint8_t* data, size_t size, int scale) {
    const double t0 = ThreadCpuMs();
    jpeg_mem_src(&cinfo_, data, size);
    jpeg_read_header(&cinfo_, TRUE);
    cinfo_.out_color_space = JCS_EXT_BGRX;
    cinfo_.scale_num = scale;
    cinfo_.scale_denom = 8;
    jpeg_start_decompress(&cinfo_);
    const size_t stride = static_cast<size_t>(cinfo_.output_width) * 4;
    if (out_.size() < stride * cinfo_.output_height) out_.resize(stride * cinfo_.output_height);
    JSAMPROW rows[16];
    while (cinfo_.output_scanline < cinfo_.output_height) {
      const int n = static_cast<int>(std::min<JDIMENSION>(16, cinfo_.output_height - cinfo_.output_scanline));
      for (int i = 0; i < n; ++i) rows[i] = out_.data() + stride * (cinfo_.output_scanline + i);
      jpeg_read_scanlines(&cinfo_, rows, n);
    }
    jpeg_finish_decompress(&cinfo_);
    return ThreadCpuMs() - t0;
  }

 private:
  jpeg_decompress_struct cinfo_{};
  jpeg_error_mgr err_{};
  std::vector<uint8_t> out_;
};

struct Config {
  std::string name;
  const Fixture* fixture;
  int bound;  // slots bound, 0..n-1
  int split;  // split mode: 0 Single, 1 2x2, 3 4x4, 7 8x8, ...
  int viewW, viewH;
  int speed;
  int ticks;
  bool daySelection = false;  // time SelectDay instead of ticks
};

bool g_noDisplay = false;  // --no-display: the engine without a presenter

#ifdef PLAYBACK_BENCH_DISPLAY
// Passes everything on to the display, counts the pictures presented and
// gathers the areas the view would repaint, so the bench can paint them
// after the tick as the view's paint does.
class RecordingPresenter : public ISlotPresenter {
 public:
  explicit RecordingPresenter(ISlotPresenter& inner) : inner_(inner) {}
  void PresentPicture(int slot, const SlotPicture& picture, bool batch) override {
    inner_.PresentPicture(slot, picture, batch);
    std::lock_guard<std::mutex> lock(mutex_);
    ++pictures_;
    if (!batch) dirty_.push_back(picture.area);
  }
  void PresentEmpty(int slot, const Rect& area, bool batch) override {
    inner_.PresentEmpty(slot, area, batch);
    std::lock_guard<std::mutex> lock(mutex_);
    if (!batch) dirty_.push_back(area);
  }
  void RepaintBatch(const Rect& area) override {
    inner_.RepaintBatch(area);
    std::lock_guard<std::mutex> lock(mutex_);
    dirty_.push_back(area);
  }
  void ForgetSlot(int slot) override { inner_.ForgetSlot(slot); }
  // Areas to repaint and pictures presented since the last call.
  std::vector<Rect> TakeDirty(uint64_t& pictures) {
    std::lock_guard<std::mutex> lock(mutex_);
    pictures = pictures_;
    pictures_ = 0;
    return std::exchange(dirty_, {});
  }

 private:
  ISlotPresenter& inner_;
  std::mutex mutex_;
  std::vector<Rect> dirty_;  // guarded by mutex_
  uint64_t pictures_ = 0;    // guarded by mutex_
};
#endif

// One frame a tick decoded, for the anchor.
struct DecodedFrame {
  const uint8_t* data;
  size_t size;
  int scale;
};

// The anchor on as many threads as the engine's pool, each with its own
// decoder, the frames handed out as the pool does: the CPU ms of the decodes
// alone (the hand-out is not counted). Decoding in parallel costs more CPU
// per frame than on one thread on this machine (the threads share caches
// and memory bandwidth), and this measures that cost for raw decoding.
class ParallelAnchor {
 public:
  explicit ParallelAnchor(int threads) : pool_(threads), decoders_(kSlotCount) {}
  double Decode(const std::vector<DecodedFrame>& frames) {
    double total = 0;
    std::mutex mutex;
    pool_.Run(static_cast<int>(frames.size()), [&](int k) {
      const DecodedFrame& f = frames[k];
      const double spent = decoders_[k].Decode(f.data, f.size, f.scale);
      std::lock_guard<std::mutex> lock(mutex);
      total += spent;
    });
    return total;
  }

 private:
  CDecodePool pool_;
  std::vector<RawDecoder> decoders_;
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5));
  return v[i];
}

// Runs one configuration in this (child) process and prints its row.
int RunConfig(const Config& c) {
#ifdef PLAYBACK_BENCH_DISPLAY
  int argc = 1;
  char arg0[] = "playback_bench";
  char* argv[] = {arg0, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QWidget window;
  window.resize(c.viewW, c.viewH);
  CViewDisplay display;
  if (!display.InitDisplay(&window, 3, std::max(1920, c.viewW), std::max(1080, c.viewH), kMaxFrameWidth,
                           kMaxFrameHeight)) {
    return 1;
  }
  RecordingPresenter recording(display);
  ISlotPresenter* presenter = g_noDisplay ? nullptr : &recording;
  // The view's paint of what the tick presented, into an image standing for
  // the window's backing store, on this thread: its CPU ms and the pictures.
  QImage backing(c.viewW, c.viewH, QImage::Format_RGB32);
  backing.fill(Qt::gray);
  auto paintTick = [&](CCameraView& view, uint64_t& pictures) {
    const std::vector<Rect> dirty = recording.TakeDirty(pictures);
    const double t0 = ThreadCpuMs();
    QPainter painter(&backing);
    // As the view paints: every picture area on the page that the repaint
    // touches.
    for (int s = 0; s < kSlotCount; ++s) {
      const ViewSlot& slot = view.Slot(s);
      const Rect& b = slot.boxes.picture;
      if (slot.rect.IsEmpty() || b.Width() < 2 || b.Height() < 2) continue;
      const QRect area(b.left, b.top, b.Width() - 1, b.Height() - 1);
      for (const Rect& r : dirty) {
        if (!area.intersects(QRect(r.left, r.top, r.Width(), r.Height()))) continue;
        display.PaintSlot(painter, s, area);
        break;
      }
    }
    painter.end();
    return ThreadCpuMs() - t0;
  };
#else
  ISlotPresenter* presenter = nullptr;
  auto paintTick = [](CCameraView&, uint64_t& pictures) {
    pictures = 0;
    return 0.0;
  };
#endif
  const Fixture& f = *c.fixture;
  CCameraView view;
  FixedPanel panel;
  panel.speed = c.speed;
  SimulatedPlaybackClock clock;
  view.SetRootPath(f.root);
  view.SetControlPanel(&panel);
  view.SetPresenter(presenter);
  view.Engine().SetClock(&clock);
  view.SetSplitMode(c.split);
  view.Layout({0, 0, c.viewW, c.viewH});
  for (int s = 0; s < c.bound; ++s) view.BindSlot(s, "[Bench] Cam" + std::to_string(s), 0, -1, 3584);
  const Instant day = MakeInstant(2012, 12, 5, 3);

  if (c.daySelection) {
    std::vector<double> wall, cpu;
    for (int i = 0; i < (c.ticks > 0 ? c.ticks : 5); ++i) {
      view.ClearDay();
      const double cpu0 = ProcessCpuMs();
      const auto w0 = Clock::now();
      view.SelectDay(day);
      wall.push_back(Ms(Clock::now() - w0));
      cpu.push_back(ProcessCpuMs() - cpu0);
    }
    std::printf("%-34s %5zu | %8.2f %8.2f | %8.2f %8.2f | %6s %7s %7s %7s %6s %6s %5s %7s %6s | %7.0f\n",
                c.name.c_str(), wall.size(), Percentile(wall, 0.5), Percentile(wall, 0.95), Percentile(cpu, 0.5),
                Percentile(cpu, 0.95), "-", "-", "-", "-", "-", "-", "-", "-", "-", PeakRssMiB());
    return 0;
  }

  view.SelectDay(day);
  CPlaybackEngine& engine = view.Engine();
  // Backwards from the end of the recording.
  if (c.speed < 0) engine.SeekTo(MakeInstant(2012, 12, 5, 8, c.fixture->minutes - 1, 59, 900), -1, true, false);
  RawDecoder raw;
  ParallelAnchor rawParallel(view.DecodePool().Threads());
  std::vector<double> wall, cpu;
  double engineCpuDecoding = 0;  // CPU of ticks that decoded
  uint64_t decodes = 0;
  double rawCpu = 0, rawParallelCpu = 0;
  uint64_t rawFrames = 0;
  double paintCpu = 0;
  uint64_t painted = 0;
  int scale = 0;
  std::array<uint64_t, kSlotCount> serial{};
  std::vector<DecodedFrame> frames;
  engine.BeginClock();
  for (int t = 0; t < c.ticks; ++t) {
    const uint64_t d0 = view.DecodedFrameCount();
    const double cpu0 = ProcessCpuMs();
    const auto w0 = Clock::now();
    const bool more = engine.Tick();
    const double w = Ms(Clock::now() - w0);
    const double u = ProcessCpuMs() - cpu0;
    if (!more) break;
    const uint64_t d = view.DecodedFrameCount() - d0;
    wall.push_back(w);
    cpu.push_back(u);
    if (d > 0) {
      engineCpuDecoding += u;
      decodes += d;
    }
    // The view's repaint of what the tick presented.
    uint64_t pictures = 0;
    paintCpu += paintTick(view, pictures);
    painted += pictures;
    // The anchors, interleaved: the frames this tick decoded, at its scales,
    // on one thread and on the pool's threads, in turns first.
    frames.clear();
    for (int s = 0; s < kSlotCount; ++s) {
      ViewSlot& slot = view.Slot(s);
      if (slot.image == nullptr || slot.imageSerial == serial[s]) continue;
      serial[s] = slot.imageSerial;
      if (slot.frame.Image() == nullptr) continue;
      scale = slot.imageScale;
      frames.push_back({slot.frame.Image(), slot.frame.imageSize, slot.imageScale});
    }
    auto alone = [&] {
      for (const DecodedFrame& f : frames) rawCpu += raw.Decode(f.data, f.size, f.scale);
    };
    if (t % 2 == 0) alone();
    rawParallelCpu += rawParallel.Decode(frames);
    if (t % 2 != 0) alone();
    rawFrames += frames.size();
    clock.Sleep(50);
  }
  const double engPer = decodes ? engineCpuDecoding / decodes : 0;
  const double rawPer = rawFrames ? rawCpu / rawFrames : 0;
  const double rawParPer = rawFrames ? rawParallelCpu / rawFrames : 0;
  const double paintPer = painted ? paintCpu / painted : 0;
  auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
  std::printf("%-34s %5zu | %8.2f %8.2f | %8.2f %8.2f | %6.2f %7.2f %7.2f %7.2f %6.2f %6.2f %3d/8 %7.2f %6.2f | %7.0f\n",
              c.name.c_str(), wall.size(), Percentile(wall, 0.5), Percentile(wall, 0.95), Percentile(cpu, 0.5),
              Percentile(cpu, 0.95), wall.empty() ? 0.0 : static_cast<double>(decodes) / wall.size(), engPer,
              rawPer, rawParPer, ratio(engPer, rawPer), ratio(engPer, rawParPer), scale, paintPer,
              ratio(engPer + paintPer, rawParPer), PeakRssMiB());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool quick = false;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) {
      quick = true;
    } else if (std::strcmp(argv[i], "--no-display") == 0) {
      g_noDisplay = true;
    } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
      only = argv[++i];
    } else {
      std::printf("usage: playback_bench [--quick] [--only NAME-PREFIX] [--no-display]\n"
                  "Prints, per configuration (each in a process of its own): ticks run, median and\n"
                  "95th-percentile tick wall and CPU ms, frames decoded per tick, engine CPU ms per\n"
                  "decoded frame, raw libjpeg-turbo CPU ms per frame at the same DCT scale on one\n"
                  "thread (raw1) and on the pool's threads (rawN), the engine's ratio to each, the\n"
                  "scale, the CPU ms of the view's paint per picture, engine plus paint over rawN,\n"
                  "and the peak resident memory in MiB. See bench/playback/README.md.\n");
      return std::strcmp(argv[i], "--help") == 0 ? 0 : 2;
    }
  }
  const fs::path base = fs::temp_directory_path() / ("playback_bench_" + std::to_string(::getpid()));
  fs::create_directories(base);
  const int ticks = quick ? 12 : 60;
  const int minutes = quick ? 1 : 4;  // 64X covers 3.2 s of recording a tick

  const Fixture cam1080 = MakeFixture(base.string(), "camera", 1920, 1080, minutes);
  const Fixture noisy1080 = MakeFixture(base.string(), "noisy", 1920, 1080, minutes);
  const Fixture cam5mp = MakeFixture(base.string(), "camera", 2592, 1944, quick ? 1 : 2);
  std::printf("frames: camera 1920x1080 %.0f KB, noisy 1920x1080 %.0f KB, camera 2592x1944 %.0f KB (mean)\n",
              cam1080.meanKB, noisy1080.meanKB, cam5mp.meanKB);
#ifdef PLAYBACK_BENCH_DISPLAY
  if (!g_noDisplay) std::printf("presented through CViewDisplay (offscreen); ");
#endif
  std::printf("decode pool: %d threads\n\n", CDecodePool().Threads());

  std::vector<Config> configs;
  for (int speed : {1, 8, 64}) {
    configs.push_back({"2x2 camera 1080p " + std::to_string(speed) + "X", &cam1080, 4, 1, 1280, 960, speed, ticks});
  }
  configs.push_back({"2x2 noisy 1080p 64X", &noisy1080, 4, 1, 1280, 960, 64, ticks});
  configs.push_back({"Single camera 1080p 1920x1080 64X", &cam1080, 1, 0, 1920, 1080, 64, ticks});
  for (int speed : {1, 8, 64, -64}) {
    configs.push_back({"64 bound camera 1080p " + std::to_string(speed) + "X", &cam1080, 64, 1, 1280, 960, speed,
                       ticks});
  }
  configs.push_back({"64 bound noisy 1080p 64X", &noisy1080, 64, 1, 1280, 960, 64, ticks});
  configs.push_back({"64 bound camera 5MP 64X", &cam5mp, 64, 1, 1280, 960, 64, quick ? 12 : 30});
  configs.push_back({"64 bound camera 5MP Single 64X", &cam5mp, 64, 0, 1920, 1080, 64, quick ? 12 : 30});
  // Whole pages of the larger modes: every on-page slot bound and decoded,
  // in the usual view and full screen.
  configs.push_back({"4x4 16 on page camera 1080p 64X", &cam1080, 16, 3, 1280, 960, 64, ticks});
  configs.push_back({"8x8 64 on page camera 1080p 64X", &cam1080, 64, 7, 1280, 960, 64, quick ? 12 : 30});
  configs.push_back({"4x4 16 on page 1080p full 64X", &cam1080, 16, 3, 1920, 1080, 64, ticks});
  configs.push_back({"8x8 64 on page 1080p full 64X", &cam1080, 64, 7, 1920, 1080, 64, quick ? 12 : 30});
  configs.push_back({"day selection 64 bound 1080p", &cam1080, 64, 1, 1280, 960, 1, quick ? 3 : 9, true});

  std::printf("%-34s %5s | %8s %8s | %8s %8s | %6s %7s %7s %7s %6s %6s %5s %7s %6s | %7s\n", "configuration",
              "ticks", "wall med", "wall p95", "cpu med", "cpu p95", "dec/tk", "eng/frm", "raw1/fr", "rawN/fr",
              "e/raw1", "e/rawN", "scale", "pnt/pic", "+p/rN", "peakMiB");
  std::fflush(stdout);
  int failures = 0;
  for (const Config& c : configs) {
    if (!only.empty() && c.name.rfind(only, 0) != 0) continue;
    const pid_t pid = fork();
    if (pid == 0) {
      const int rc = RunConfig(c);
      std::fflush(stdout);
      _exit(rc);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::printf("%-34s failed\n", c.name.c_str());
      ++failures;
    }
    std::fflush(stdout);
  }
  fs::remove_all(base);
  return failures ? 1 : 0;
}
