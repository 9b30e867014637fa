// Throughput of the motion search, in frames of recording per second, for
// 1080p camera-like frames (about 100 KB each: a scene with texture and mild
// per-pixel noise, quality 75), against raw libjpeg-turbo decoding of the
// same frames at the same DCT scale on as many threads, interleaved in the
// same run.
//
//   motion_bench [--quick] [--threads N]
//
// Each round runs, for each region, the search over the whole recording and
// then the two anchors: the frames decoded whole from memory at the search's
// scale to grey (what the search's own decoding would cost without its early
// stop, file reads and comparisons) and to BGR (what a decoder for display
// would cost). Wall time and the process's CPU time are taken for each;
// the table prints medians over the rounds.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <jpeglib.h>

#include "jpeg_encoder.h"
#include "rur_writer.h"
#include "store/luma_decoder.h"
#include "store/motion_search.h"
#include "store/slot_recordings.h"

namespace {

namespace fs = std::filesystem;
constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kFps = 2;
constexpr int kMinutes = 4;  // whole minutes are the search's unit of work: enough for every core

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}
double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Timing {
  double wall = 0, cpu = 0;
  long frames = 0;
};

template <typename F>
Timing Measure(F&& work) {
  const double w0 = WallSeconds(), c0 = CpuSeconds();
  Timing t;
  t.frames = work();
  t.wall = WallSeconds() - w0;
  t.cpu = CpuSeconds() - c0;
  return t;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// A street scene: sky gradient, buildings with lit windows, a textured road,
// a box that moves from frame to frame, and fresh noise of -1 to +1 in every pixel.
std::vector<uint8_t> CameraJpeg(int frame) {
  std::vector<uint8_t> px(static_cast<size_t>(kWidth) * kHeight * 3);
  uint32_t noise = 2654435761u * (frame + 1);
  const int boxX = 100 + frame * 37 % 1500;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      int r, g, b;
      if (y < 500) {
        r = 110 + y / 8, g = 140 + y / 10, b = 190 + y / 20;
      } else if (y < 700) {
        const bool window = (x / 24) % 3 == 1 && (y / 30) % 2 == 1 && ((x / 72 + y / 60) % 4) != 0;
        r = window ? 230 : 80 + (x / 160) % 3 * 15, g = window ? 210 : 75, b = window ? 120 : 70;
      } else {
        const int t = ((x * 7 + y * 13) / 5) % 17;
        r = 90 + t, g = 88 + t, b = 84 + t;
      }
      if (x >= boxX && x < boxX + 240 && y >= 760 && y < 900) r = 200, g = 40 + (x - boxX) / 3, b = 30;
      noise = noise * 1103515245u + 12345u;
      const int n = static_cast<int>((noise >> 16) % 3) - 1;
      uint8_t* p = &px[(static_cast<size_t>(y) * kWidth + x) * 3];
      p[0] = static_cast<uint8_t>(std::clamp(r + n, 0, 255));
      p[1] = static_cast<uint8_t>(std::clamp(g + n, 0, 255));
      p[2] = static_cast<uint8_t>(std::clamp(b + n, 0, 255));
    }
  }
  return EncodeJpeg(px.data(), kWidth, kHeight, 3, 75);
}

struct ErrorManager {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};
void Jump(j_common_ptr c) { longjmp(reinterpret_cast<ErrorManager*>(c->err)->jump, 1); }

// Decodes `frames` whole at scale/8 into `space` on `threads` threads; returns
// the frames decoded.
long RawDecode(const std::vector<const Bytes*>& frames, int scale, J_COLOR_SPACE space, int threads) {
  std::atomic<size_t> next{0};
  std::atomic<long> done{0};
  auto work = [&] {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = Jump;
    jpeg_create_decompress(&cinfo);
    std::vector<uint8_t> out(static_cast<size_t>(kWidth) * kHeight * 3);
    for (size_t i; (i = next++) < frames.size();) {
      if (setjmp(err.jump)) {
        jpeg_abort_decompress(&cinfo);
        continue;
      }
      jpeg_mem_src(&cinfo, frames[i]->data(), frames[i]->size());
      jpeg_read_header(&cinfo, TRUE);
      cinfo.out_color_space = space;
      cinfo.scale_num = static_cast<unsigned>(scale);
      cinfo.scale_denom = 8;
      jpeg_start_decompress(&cinfo);
      const size_t stride = static_cast<size_t>(cinfo.output_width) * cinfo.output_components;
      while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
      }
      jpeg_finish_decompress(&cinfo);
      ++done;
    }
    jpeg_destroy_decompress(&cinfo);
  };
  std::vector<std::thread> pool;
  for (int i = 1; i < threads; ++i) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  return done.load();
}

struct Region {
  const char* name;
  RegionFractions fractions;
};

}  // namespace

int main(int argc, char** argv) {
  bool quick = false;
  int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) {
      quick = true;
    } else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
      threads = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr,
                   "usage: motion_bench [--quick] [--threads N]\n"
                   "  motion search throughput on 1080p camera-like frames against raw\n"
                   "  libjpeg-turbo decoding at the same scale, interleaved, medians of the rounds\n");
      return std::strcmp(argv[i], "--help") == 0 ? 0 : 2;
    }
  }
  const int rounds = quick ? 3 : 7;

  // Sixteen distinct frames, recorded in turn for kMinutes minutes.
  std::vector<Bytes> jpegs;
  size_t bytes = 0;
  for (int i = 0; i < 16; ++i) {
    jpegs.push_back(CameraJpeg(i));
    bytes += jpegs.back().size();
  }
  const fs::path root = fs::temp_directory_path() / ("motion_bench_" + std::to_string(::getpid()));
  RurWriter writer;
  std::vector<const Bytes*> frames;
  for (int s = 0; s < kMinutes * 60; ++s)
    for (int k = 0; k < kFps; ++k) {
      const Bytes& j = jpegs[frames.size() % jpegs.size()];
      writer.AddFrame(s / 60, s % 60, k * 1000 / kFps, j);
      frames.push_back(&j);
    }
  if (!writer.WriteTo((root / "[Bench] Cam/20121205/A080000.rur").string())) {
    std::fprintf(stderr, "motion_bench: cannot write the fixture under %s\n", root.c_str());
    return 1;
  }
  SlotRecordings rec;
  const Instant day = MakeInstant(2012, 12, 5, 3);
  SearchDay(root.string(), "[Bench] Cam", day, rec);

  std::printf("%zu frames of %dx%d, %.0f KB each on average, %d threads, %d rounds (medians)\n", frames.size(),
              kWidth, kHeight, bytes / 1024.0 / jpegs.size(), threads, rounds);
  std::printf("%-22s %5s | %9s %8s %8s | %9s %8s | %9s %8s | %6s %6s\n", "region", "scale", "search fps",
              "wall ms", "cpu ms/f", "grey fps", "cpu ms/f", "bgr fps", "cpu ms/f", "/grey", "/bgr");
  const Region regions[] = {
      {"whole picture", {0, 0, 1, 1}},
      {"upper left quarter", {0, 0, 0.5, 0.5}},
      {"door, lower middle", {0.45, 0.8, 0.1, 0.15}},
  };
  for (const Region& region : regions) {
    const int scale = CLumaDecoder::ChooseScale(kWidth, kHeight, region.fractions, 32);
    std::vector<double> searchFps, searchCpu, searchWall, greyFps, greyCpu, bgrFps, bgrCpu;
    long found = 0;
    for (int round = 0; round < rounds; ++round) {
      MotionSearchRequest rq;
      rq.files = rec.dayFiles;
      rq.region = region.fractions;
      rq.threads = threads;
      const Timing s = Measure([&] {
        const MotionSearchResult r = CMotionSearch::Run(rq, nullptr);
        found = static_cast<long>(r.spans.size());
        return static_cast<long>(r.framesDecoded + r.framesFailed);
      });
      const Timing g = Measure([&] { return RawDecode(frames, scale, JCS_GRAYSCALE, threads); });
      const Timing b = Measure([&] { return RawDecode(frames, scale, JCS_EXT_BGR, threads); });
      // Frames of recording per second: the search also decodes a few frames
      // twice (references at the minutes' starts); count the recording's.
      searchFps.push_back(frames.size() / s.wall);
      searchWall.push_back(s.wall * 1000);
      searchCpu.push_back(s.cpu * 1000 / s.frames);
      greyFps.push_back(g.frames / g.wall);
      greyCpu.push_back(g.cpu * 1000 / g.frames);
      bgrFps.push_back(b.frames / b.wall);
      bgrCpu.push_back(b.cpu * 1000 / b.frames);
    }
    const double sf = Median(searchFps), gf = Median(greyFps), bf = Median(bgrFps);
    std::printf("%-22s   %d/8 | %9.0f %8.0f %8.2f | %9.0f %8.2f | %9.0f %8.2f | %6.2f %6.2f   (%ld spans)\n",
                region.name, scale, sf, Median(searchWall), Median(searchCpu), gf, Median(greyCpu), bf,
                Median(bgrCpu), sf / gf, sf / bf, found);
    std::fflush(stdout);
  }
  std::error_code ec;
  fs::remove_all(root, ec);
  return 0;
}
