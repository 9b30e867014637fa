#pragma once
// Fixtures for the playback tests: solid-colour JPEGs, camera days written
// with the recording writer, and recorders of what the engine tells the
// control panel, the presenter and the window.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/instant.h"
#include "playback/control_panel_link.h"
#include "playback/slot_presenter.h"
#include "playback/view_events.h"

std::vector<uint8_t> SolidJpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b,
                               int components = 3, bool progressive = false);

// A busy pattern, so that most of the stream is entropy-coded data.
std::vector<uint8_t> PatternJpeg(int width, int height);

// A frame at hour:minute:second.ms of a day.
struct FrameAt {
  int hour, minute, second, ms;
};

// Writes ROOT/CAMERA/YYYYMMDD/A<hh>0000.rur files, one per hour, holding
// `frames` (each a small solid JPEG). `prefix` distinguishes restarted hours.
void WriteCameraDay(const std::string& root, const std::string& camera, const Instant& day,
                    const std::vector<FrameAt>& frames, int width = 16, int height = 16,
                    char prefix = 'A');

// Frames every `stepMs` from one time of day to another (inclusive).
std::vector<FrameAt> FramesEvery(int stepMs, FrameAt from, FrameAt to);

Instant At(const Instant& day, int hour, int minute, int second, int ms);
int64_t Ticks(const Instant& t);

class PanelRecorder : public IControlPanel {
 public:
  std::atomic<int> speed{1};
  std::mutex mutex;
  std::vector<Instant> times;  // every SetCurrentTime
  int clears = 0;
  int stops = 0;
  int selected = -1;
  std::function<void()> onStop;

  int GetSpeed() override { return speed.load(); }
  void SetCurrentTime(const Instant& t) override;
  void ClearCurrentTime() override;
  void SetSelectedSlot(int slot) override;
  void SetDayMap(int, const uint16_t*) override {}
  void OnStop() override;
  std::vector<Instant> Times();
};

class PresenterRecorder : public ISlotPresenter {
 public:
  struct Event {
    int slot;
    bool empty;
    int width, height;
    Rect area;
    bool zoomOn;
    Rect zoomRegion;
    uint8_t firstB, firstG, firstR;
    int decodedWidth, decodedHeight;  // the picture as decoded (DCT-scaled)
    bool batch;
  };
  std::mutex mutex;
  std::vector<Event> events;
  std::vector<Rect> repaints;  // every RepaintBatch

  void PresentPicture(int slot, const SlotPicture& picture, bool batch) override;
  void PresentEmpty(int slot, const Rect& area, bool batch) override;
  void RepaintBatch(const Rect& area) override;
  std::vector<Event> EventsOf(int slot);
  void Clear();
};

class EventsRecorder : public IViewEvents {
 public:
  std::mutex mutex;
  std::condition_variable cv;
  int redraws = 0;
  int ended = 0;
  // Runs on every RedrawView (the window presents the page there).
  std::function<void()> onRedraw;
  void RedrawView() override;
  void OnPlaybackEnded() override;
  // Waits until the thread reported its end; false after `seconds`.
  bool WaitEnded(int seconds);
};
