// zaderire-sim demo DIR: writes a complete demo site, the same for a given day.
//   DIR/C/Zaderire.cfg, DIR/C/ZaderireDB.cfg       (run the client with RORERUV_DRIVE_C=DIR/C)
//   DIR/C/Zaderire/[server] camera/YYYYMMDD/*.rur  (the recordings)
//   DIR/work/Language.cfg, DIR/work/Logo/logo.bmp  (the client's working directory)
//   DIR/dbserver.json                              (zaderire-sim dbserver --config DIR/dbserver.json)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "command.h"
#include "demo_bmp.h"
#include "demo_canvas.h"
#include "jpeg_encoder.h"
#include "platform/instant.h"
#include "rur_writer.h"
#include "store/rur_format.h"

namespace fs = std::filesystem;

namespace {

struct DemoCamera {
  const char* server;
  const char* name;  // "Main" for the recorder's own entry
  int width, height, fps;
  Rgb sky, ground;
  bool severalParts;  // frame records carry other cameras' images too
  bool wall;          // records one long stretch with the others of its recorder
};

constexpr DemoCamera kCameras[] = {
    {"Harbour Gate", "Main", 704, 480, 10, {70, 110, 160}, {60, 70, 60}, false, false},
    {"Harbour Gate", "Quay Cam", 704, 480, 25, {90, 140, 190}, {40, 60, 90}, false, false},
    {"Harbour Gate", "Yard Cam", 1920, 1080, 5, {120, 130, 150}, {90, 80, 70}, false, false},
    {"Depot North", "Main", 704, 480, 12, {60, 80, 120}, {80, 80, 80}, false, false},
    {"Depot North", "Loading Bay", 1920, 1080, 5, {150, 120, 100}, {70, 70, 60}, false, false},
    {"Depot North", "Gate Cam", 704, 480, 8, {100, 120, 90}, {50, 60, 40}, true, false},
    // A control room's wall of sixteen small cameras, recording together:
    // its view group fills a 4 x 4 page.
    {"Control Room", "Main", 352, 288, 3, {80, 100, 140}, {70, 70, 70}, false, true},
    {"Control Room", "Lobby", 352, 288, 3, {150, 140, 120}, {110, 100, 90}, false, true},
    {"Control Room", "Reception", 352, 288, 3, {140, 150, 160}, {90, 90, 100}, false, true},
    {"Control Room", "Stairs North", 352, 288, 3, {100, 100, 110}, {60, 60, 70}, false, true},
    {"Control Room", "Stairs South", 352, 288, 3, {110, 100, 100}, {70, 60, 60}, false, true},
    {"Control Room", "Lift Hall", 352, 288, 3, {130, 130, 150}, {80, 80, 90}, false, true},
    {"Control Room", "Corridor A", 352, 288, 3, {120, 140, 130}, {70, 80, 70}, false, true},
    {"Control Room", "Corridor B", 352, 288, 3, {140, 120, 130}, {80, 70, 80}, false, true},
    {"Control Room", "Car Park 1", 352, 288, 3, {70, 110, 160}, {60, 60, 60}, false, true},
    {"Control Room", "Car Park 2", 352, 288, 3, {80, 120, 170}, {65, 65, 65}, false, true},
    {"Control Room", "Ramp", 352, 288, 3, {90, 110, 150}, {75, 70, 60}, false, true},
    {"Control Room", "Bike Shed", 352, 288, 3, {100, 140, 180}, {60, 80, 50}, false, true},
    {"Control Room", "Roof East", 352, 288, 3, {110, 150, 200}, {90, 90, 90}, false, true},
    {"Control Room", "Roof West", 352, 288, 3, {120, 160, 210}, {95, 95, 95}, false, true},
    {"Control Room", "Dock Door", 352, 288, 3, {100, 90, 80}, {50, 50, 50}, false, true},
    {"Control Room", "Fence Line", 352, 288, 3, {90, 130, 170}, {50, 90, 50}, false, true},
};

struct DemoDay {
  int year, month, day;
  int hourShift;  // moves the day's schedule
};
// The three days before today and today (local time), so the calendar opens on
// a month with marked days whenever the site is written.
std::vector<DemoDay> DemoDays() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::chrono::sys_days today{std::chrono::year{local.tm_year + 1900} /
                                    std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)} /
                                    std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
  constexpr int kHourShifts[] = {10, 0, 2, 5};
  std::vector<DemoDay> days;
  for (int back = 3; back >= 0; --back) {
    const std::chrono::year_month_day d{today - std::chrono::days{back}};
    days.push_back({static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
                    static_cast<int>(static_cast<unsigned>(d.day())), kHourShifts[3 - back]});
  }
  return days;
}
const std::vector<DemoDay> kDays = DemoDays();

// Something to find with a motion search: in camera 0, a box crosses the left
// half of the sky from 08:10:00 to 08:10:20 (moved with the day's schedule),
// inside a stretch recorded from 08:09:50 to 08:10:29.
constexpr int kIntruderCamera = 0;
constexpr int kIntruderFrom = 8 * 3600 + 10 * 60;  // second of the day, before the day's shift
constexpr int kIntruderSeconds = 20;

void DrawIntruder(DemoCanvas& frame, const DemoDay& day, const Instant& t) {
  const int64_t ms = (t.wHour * 3600 + t.wMinute * 60 + t.wSecond - day.hourShift * 3600 - kIntruderFrom) * 1000LL +
                     t.wMilliseconds;
  if (ms < 0 || ms >= kIntruderSeconds * 1000LL) return;
  const int w = frame.Width() / 10, h = frame.Height() / 8;
  const int x = static_cast<int>((frame.Width() / 2 - w) * ms / (kIntruderSeconds * 1000LL));
  // Striped, as a real object has texture: the whole box changes as it moves.
  for (int i = 0; i < 5; ++i)
    frame.FillRect(x + i * w / 5, frame.Height() / 4, w / 5, h, i % 2 ? Rgb{40, 40, 40} : Rgb{250, 220, 40});
}

struct Segment {
  int start;     // second of the day
  int duration;  // seconds
};

// Each camera records three stretches a day: one across the top of an hour
// (cameras 0-3; so that hour has two files of one stretch), one a few minutes
// later in the same hour (a restarted recording: another file of that hour),
// one hours later. Camera c starts 5 s after camera c - 1, so the earliest
// recording of a day differs by camera. Short stretches keep the site small:
// a 1920x1080 frame takes about 60 KB. The control room's cameras record
// instead one stretch of 90 s from 08:00 (shifted like the others), each a
// second after the one before, so the sixteen play together.
std::vector<Segment> Schedule(int camera, const DemoDay& day) {
  const int shift = day.hourShift * 3600;
  if (kCameras[camera].wall) {
    int index = 0;  // position among the wall's cameras
    while (index < camera && kCameras[camera - index - 1].wall) ++index;
    return {{shift + 8 * 3600 + index, 90}};
  }
  std::vector<Segment> segments = {{shift + 7 * 3600 + 59 * 60 + 45 + 5 * camera, 20},
                                   {shift + 8 * 3600 + 5 * 60 + 20 * camera, 5},
                                   {shift + 13 * 3600 + 20 * 60 + 60 * camera, 6}};
  if (camera == kIntruderCamera) segments.insert(segments.begin() + 2, {shift + kIntruderFrom - 10, 40});
  return segments;
}

// The recorder of the live camera; its camera directory is "[Live Yard] Main".
constexpr const char* kLiveServer = "Live Yard";

std::string CameraDirName(const DemoCamera& c) { return std::string("[") + c.server + "] " + c.name; }

// The parts of the other cameras that share a frame record with ours.
Bytes NeighbourImage(int tag) {
  DemoCanvas small(64, 48);
  small.Fill(Rgb{static_cast<uint8_t>(40 * tag), 90, 140});
  small.DrawText(4, 20, "CAM" + std::to_string(tag), 1, Rgb{255, 255, 255});
  return EncodeJpeg(small.Pixels(), small.Width(), small.Height(), 3, 60);
}

DemoCanvas Background(const DemoCamera& c) {
  DemoCanvas bg(c.width, c.height);
  bg.VerticalGradient(c.sky, Rgb{static_cast<uint8_t>(c.sky.r / 2 + 100), static_cast<uint8_t>(c.sky.g / 2 + 100),
                                 static_cast<uint8_t>(c.sky.b / 2 + 100)},
                      16);
  const int horizon = c.height * 3 / 5;
  bg.FillRect(0, horizon, c.width, c.height - horizon, c.ground);
  // A few buildings on the horizon.
  for (int i = 0; i < 6; ++i) {
    const int w = c.width / 12, h = c.height / 8 + (i * 37 % 5) * c.height / 40;
    bg.FillRect(c.width / 14 + i * c.width / 6, horizon - h, w, h, Rgb{50, 55, 65});
  }
  const int scale = std::max(2, c.height / 160);
  bg.FillRect(0, 0, c.width, 11 * scale, Rgb{20, 24, 32});
  bg.DrawText(2 * scale, 2 * scale, CameraDirName(c), scale, Rgb{255, 255, 255});
  const std::string size = std::to_string(c.width) + "X" + std::to_string(c.height);
  bg.DrawText(c.width - DemoCanvas::TextWidth(size, scale) - 2 * scale, 2 * scale, size, scale, Rgb{180, 190, 200});
  return bg;
}

Bytes DrawFrame(const DemoCamera& c, const DemoCanvas& background, const DemoDay& day, const Instant& t,
                int frameNumber) {
  DemoCanvas frame = background;
  if (&c == &kCameras[kIntruderCamera]) DrawIntruder(frame, day, t);
  const int scale = std::max(2, c.height / 160);
  // A vehicle crossing the scene once a minute.
  const int msInMinute = t.wSecond * 1000 + t.wMilliseconds;
  const int carW = c.width / 6, carH = c.height / 10;
  const int x = -carW + static_cast<int>(static_cast<int64_t>(c.width + carW) * msInMinute / 60000);
  const int y = c.height * 3 / 5 + c.height / 10;
  frame.FillRect(x, y, carW, carH, Rgb{200, 60, 40});
  frame.FillRect(x + carW / 6, y - carH / 2, carW / 2, carH / 2, Rgb{170, 50, 35});
  frame.FillCircle(x + carW / 5, y + carH, carH / 3, Rgb{20, 20, 20});
  frame.FillCircle(x + carW * 4 / 5, y + carH, carH / 3, Rgb{20, 20, 20});
  // Time stamp and frame counter at the bottom.
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.wYear, t.wMonth, t.wDay, t.wHour,
                t.wMinute, t.wSecond, t.wMilliseconds);
  const int barY = c.height - 11 * scale;
  frame.FillRect(0, barY, c.width, 11 * scale, Rgb{20, 24, 32});
  frame.DrawText(2 * scale, barY + 2 * scale, stamp, scale, Rgb{255, 230, 120});
  const std::string counter = "#" + std::to_string(frameNumber);
  frame.DrawText(c.width - DemoCanvas::TextWidth(counter, scale) - 2 * scale, barY + 2 * scale, counter, scale,
                 Rgb{180, 190, 200});
  return EncodeJpeg(frame.Pixels(), frame.Width(), frame.Height(), 3, 50);
}

struct Totals {
  std::atomic<long long> files{0}, frames{0}, bytes{0};
};

// Writes one camera's recordings of one day: one file per stretch and clock
// hour, named after the time of its first frame.
bool WriteCameraDay(const std::string& root, int cameraIndex, const DemoDay& day, Totals& totals,
                    std::string& error) {
  const DemoCamera& c = kCameras[cameraIndex];
  const DemoCanvas background = Background(c);
  const Bytes left = c.severalParts ? NeighbourImage(1) : Bytes{};
  const Bytes right = c.severalParts ? NeighbourImage(2) : Bytes{};
  char dayName[16];
  std::snprintf(dayName, sizeof dayName, "%04d%02d%02d", day.year, day.month, day.day);
  const std::string dir = root + "/" + CameraDirName(c) + "/" + dayName;
  int frameNumber = 0;
  for (const Segment& seg : Schedule(cameraIndex, day)) {
    const int frames = seg.duration * c.fps;
    RurWriter writer;
    std::string name;
    int hour = -1;
    auto flush = [&]() {
      if (hour < 0) return true;
      const Bytes bytes = writer.Build();
      totals.files += 1;
      totals.bytes += static_cast<long long>(bytes.size());
      if (!WriteBytes(dir + "/" + name, bytes)) {
        error = "cannot write " + dir + "/" + name;
        return false;
      }
      return true;
    };
    for (int i = 0; i < frames; ++i) {
      const int64_t ms = seg.start * 1000LL + static_cast<int64_t>(i) * 1000 / c.fps;
      const int second = static_cast<int>(ms / 1000);
      const Instant t = MakeInstant(day.year, day.month, day.day, second / 3600, second / 60 % 60, second % 60,
                                    static_cast<int>(ms % 1000));
      if (t.wHour != hour) {  // a new file for each clock hour
        if (!flush()) return false;
        writer = RurWriter();
        hour = t.wHour;
        name = RurFileName('A', t.wHour, t.wMinute, t.wSecond);
      }
      Bytes jpeg = DrawFrame(c, background, day, t, ++frameNumber);
      if (jpeg.empty()) {
        error = "JPEG encoding failed";
        return false;
      }
      if (c.severalParts)
        writer.AddFrameParts(t.wMinute, t.wSecond, t.wMilliseconds, {left, std::move(jpeg), right}, 1);
      else
        writer.AddFrame(t.wMinute, t.wSecond, t.wMilliseconds, std::move(jpeg));
      totals.frames += 1;
    }
    if (!flush()) return false;
  }
  return true;
}

bool WriteText(const std::string& path, const std::string& text) {
  return WriteBytes(path, Bytes(text.begin(), text.end()));
}

Bytes SystemConfigFile() {
  Bytes file(4 + 1040, 0);
  WriteLe32(file.data(), 2);
  const std::string root = "C:\\Zaderire";
  std::copy(root.begin(), root.end(), file.begin() + 4);
  WriteLe32(file.data() + 1036, 240);
  WriteLe32(file.data() + 1040, 160);
  return file;
}

nlohmann::json DbServerJson() {
  nlohmann::json servers = nlohmann::json::array();
  int port = 9100;
  for (const std::string server : {"Harbour Gate", "Depot North", "Control Room"}) {
    nlohmann::json subs = nlohmann::json::array();
    int subPort = port;
    for (const DemoCamera& c : kCameras)
      if (c.server == server && std::string(c.name) != "Main")
        subs.push_back({{"name", c.name}, {"port", subs.empty() ? "" : std::to_string(++subPort)}});
    servers.push_back({{"text1", server + " recorder"},
                       {"serverName", server},
                       {"address", "127.0.0.1"},
                       {"port", port},
                       {"text3", ""},
                       {"text4", ""},
                       {"subEntries", subs}});
    port += 100;
  }
  // The live camera: a recorder of its own, whose one camera records while
  // the demo runs (scripts/demo.sh starts `zaderire-sim live` on it).
  servers.push_back({{"text1", std::string(kLiveServer) + " recorder"},
                     {"serverName", kLiveServer},
                     {"address", "127.0.0.1"},
                     {"port", port},
                     {"text3", ""},
                     {"text4", ""},
                     {"subEntries", nlohmann::json::array()}});
  return {{"header", "Zaderire DB"},
          {"users", {{{"user", "admin"}, {"password", "admin1234"}}}},
          {"servers", servers}};
}

DemoCanvas Logo() {
  DemoCanvas logo(320, 120);
  logo.VerticalGradient(Rgb{24, 34, 64}, Rgb{10, 14, 28});
  // Emblem: a camera lens in a ring.
  logo.FillCircle(60, 60, 44, Rgb{200, 210, 225});
  logo.FillCircle(60, 60, 38, Rgb{24, 34, 64});
  logo.FillCircle(60, 60, 26, Rgb{70, 130, 200});
  logo.FillCircle(60, 60, 14, Rgb{10, 14, 28});
  logo.FillCircle(52, 52, 5, Rgb{230, 240, 255});
  logo.DrawText(120, 36, "Roreruv", 4, Rgb{255, 255, 255});
  logo.FillRect(120, 70, DemoCanvas::TextWidth("Roreruv", 4), 3, Rgb{70, 130, 200});
  logo.DrawText(120, 80, "CCTV playback", 2, Rgb{170, 185, 210});
  return logo;
}

int RunDemo(const std::vector<std::string>& args) {
  if (args.size() != 1) return SimUsage("demo");
  const auto started = std::chrono::steady_clock::now();
  const std::string dir = args[0];
  const std::string root = dir + "/C/Zaderire";
  std::error_code ec;
  for (const DemoCamera& c : kCameras) fs::remove_all(root + "/" + CameraDirName(c), ec);

  if (!WriteBytes(dir + "/C/Zaderire.cfg", SystemConfigFile()) ||
      !WriteText(dir + "/C/ZaderireDB.cfg", "127.0.0.1 18888\n") ||
      !WriteText(dir + "/work/Language.cfg", "English\n") ||
      !WriteText(dir + "/dbserver.json", DbServerJson().dump(2) + "\n")) {
    std::fprintf(stderr, "zaderire-sim demo: cannot write into %s\n", dir.c_str());
    return 1;
  }
  fs::create_directories(dir + "/work/Logo", ec);
  if (!WriteBmp24(dir + "/work/Logo/logo.bmp", Logo())) {
    std::fprintf(stderr, "zaderire-sim demo: cannot write the logo\n");
    return 1;
  }

  // Camera days are independent; encode them on a few threads.
  Totals totals;
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  std::string error;
  std::mutex errorLock;
  const int jobs = static_cast<int>(std::size(kCameras) * std::size(kDays));
  auto work = [&]() {
    for (int job = next++; job < jobs && !failed; job = next++) {
      std::string message;
      if (!WriteCameraDay(root, job % static_cast<int>(std::size(kCameras)),
                          kDays[job / static_cast<int>(std::size(kCameras))], totals, message)) {
        std::lock_guard<std::mutex> lock(errorLock);
        error = message;
        failed = true;
      }
    }
  };
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::thread> pool;
  for (unsigned i = 0; i < threads; ++i) pool.emplace_back(work);
  for (auto& t : pool) t.join();
  if (failed) {
    std::fprintf(stderr, "zaderire-sim demo: %s\n", error.c_str());
    return 1;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("demo site in %s: %zu cameras, %zu days, %lld files, %lld frames, %.1f MB, %.1f s\n", dir.c_str(),
              std::size(kCameras), std::size(kDays), totals.files.load(), totals.frames.load(),
              totals.bytes.load() / 1e6, seconds);
  std::printf("run the client in %s/work with RORERUV_DRIVE_C=%s/C, and the DB server with\n"
              "  zaderire-sim dbserver --config %s/dbserver.json (user admin, password admin1234)\n"
              "and the live camera with\n"
              "  zaderire-sim live '%s/[%s] Main'\n",
              dir.c_str(), dir.c_str(), dir.c_str(), root.c_str(), kLiveServer);
  return 0;
}

const SimRegistrar registrar({"demo", "DIR", RunDemo,
                              "Writes a complete demo site into DIR: the recording system's configuration\n"
                              "(DIR/C), recordings of several cameras over the three days before today and\n"
                              "today (DIR/C/Zaderire), the client's working directory (DIR/work) and the\n"
                              "DB server's users and entries (DIR/dbserver.json; user admin, password\n"
                              "admin1234). Run the client in DIR/work with RORERUV_DRIVE_C=DIR/C."});

}  // namespace
