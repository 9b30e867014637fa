/*
 * Builds test inputs for the playback tests: solid or noisy JPEGs, per-hour recording files under
 * a camera/date tree, and lists of frame times. It also implements recorders that log each call
 * the playback engine makes to the panel, presenter and view-events interfaces. Every recorder
 * method takes the recorder's own mutex, so the engine thread and the test thread can use them
 * concurrently. Callbacks run only after that mutex is released, and WaitEnded blocks on a
 * condition variable until OnPlaybackEnded has been counted.
 */
#include "playback_fixture.h"

#include <chrono>
#include <cstdio>
#include <map>

#include "jpeg_encoder.h"
#include "rur_writer.h"

std::vector<uint8_t> SolidJpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b,
                               int components, bool progressive) {
  std::vector<uint8_t> pixels;
  pixels.reserve(static_cast<size_t>(width) * height * components);
  for (int i = 0; i < width * height; ++i) {
    // One component means grayscale, which takes only `g`; any other count produces three bytes
    // per pixel.
    if (components == 1) {
      pixels.push_back(g);
    } else {
      pixels.push_back(r);
      pixels.push_back(g);
      pixels.push_back(b);
    }
  }
  return EncodeJpeg(pixels.data(), width, height, components, 90, progressive);
}

std::vector<uint8_t> PatternJpeg(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
  // Xorshift with a fixed seed, so every call yields the same noise for a given size.
  uint32_t x = 2463534242u;
  for (uint8_t& p : pixels) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    p = static_cast<uint8_t>(x);
  }
  return EncodeJpeg(pixels.data(), width, height, 3, 90);
}

void WriteCameraDay(const std::string& root, const std::string& camera, const Instant& day,
                    const std::vector<FrameAt>& frames, int width, int height, char prefix) {
  // Every frame of the day shares this one encoded picture.
  const std::vector<uint8_t> jpeg = SolidJpeg(width, height, 200, 100, 50);
  // The map groups frames by hour and writes the files in ascending hour order; each writer
  // receives its frames in list order.
  std::map<int, RurWriter> hours;
  for (const FrameAt& f : frames) hours[f.hour].AddFrame(f.minute, f.second, f.ms, jpeg);
  char date[16];
  std::snprintf(date, sizeof date, "%04d%02d%02d", day.wYear, day.wMonth, day.wDay);
  for (auto& [hour, writer] : hours) {
    writer.WriteTo(root + "/" + camera + "/" + date + "/" + RurFileName(prefix, hour, 0, 0));
  }
}

std::vector<FrameAt> FramesEvery(int stepMs, FrameAt from, FrameAt to) {
  std::vector<FrameAt> out;
  const auto ms = [](const FrameAt& f) {
    // Milliseconds since midnight, e.g. 8:00:20.000 gives 28,820,000.
    return ((f.hour * 60 + f.minute) * 60 + f.second) * 1000 + f.ms;
  };
  // Inclusive of `to` only when the step lands on it exactly; a 250 ms step from 8:00:00 to
  // 8:00:20 yields 81 frames.
  for (int t = ms(from); t <= ms(to); t += stepMs) {
    // Splits the offset back into fields, e.g. 28,800,250 becomes 8:00:00.250.
    out.push_back({t / 3600000, t / 60000 % 60, t / 1000 % 60, t % 1000});
  }
  return out;
}

Instant At(const Instant& day, int hour, int minute, int second, int ms) {
  return MakeInstant(day.wYear, day.wMonth, day.wDay, hour, minute, second, ms);
}

int64_t Ticks(const Instant& t) {
  int64_t ticks = 0;
  InstantToTicks(t, ticks);
  return ticks;
}

void PanelRecorder::SetCurrentTime(const Instant& t) {
  std::lock_guard<std::mutex> lock(mutex);
  times.push_back(t);
}

void PanelRecorder::ClearCurrentTime() {
  std::lock_guard<std::mutex> lock(mutex);
  ++clears;
}

void PanelRecorder::SetSelectedSlot(int slot) {
  std::lock_guard<std::mutex> lock(mutex);
  selected = slot;
}

void PanelRecorder::OnStop() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    ++stops;
  }
  // The callback runs outside the lock, so it may call back into this recorder without deadlocking
  // on the non-recursive mutex.
  if (onStop) onStop();
}

std::vector<Instant> PanelRecorder::Times() {
  std::lock_guard<std::mutex> lock(mutex);
  // Returns a copy, so the caller can read it while the engine keeps appending.
  return times;
}

void PresenterRecorder::PresentPicture(int slot, const SlotPicture& p, bool batch) {
  std::lock_guard<std::mutex> lock(mutex);
  events.push_back({slot, false, p.width, p.height, p.area, p.zoomOn, p.zoomRegion, p.pixels[0],
                    p.pixels[1], p.pixels[2], p.decodedWidth, p.decodedHeight, batch});
}

void PresenterRecorder::PresentEmpty(int slot, const Rect& area, bool batch) {
  std::lock_guard<std::mutex> lock(mutex);
  // Empty events zero the size and pixel fields but keep the area.
  events.push_back({slot, true, 0, 0, area, false, {}, 0, 0, 0, 0, 0, batch});
}

void PresenterRecorder::RepaintBatch(const Rect& area) {
  std::lock_guard<std::mutex> lock(mutex);
  repaints.push_back(area);
}

std::vector<PresenterRecorder::Event> PresenterRecorder::EventsOf(int slot) {
  std::lock_guard<std::mutex> lock(mutex);
  std::vector<Event> out;
  for (const Event& e : events) {
    if (e.slot == slot) out.push_back(e);
  }
  return out;
}

void PresenterRecorder::Clear() {
  std::lock_guard<std::mutex> lock(mutex);
  events.clear();
  repaints.clear();
}

void EventsRecorder::RedrawView() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    ++redraws;
  }
  if (onRedraw) onRedraw();
}

void EventsRecorder::OnPlaybackEnded() {
  std::lock_guard<std::mutex> lock(mutex);
  ++ended;
  cv.notify_all();
}

bool EventsRecorder::WaitEnded(int seconds) {
  std::unique_lock<std::mutex> lock(mutex);
  // The predicate returns true at once if the end was already counted, and it ignores spurious
  // wakeups.
  return cv.wait_for(lock, std::chrono::seconds(seconds), [this] { return ended > 0; });
}
