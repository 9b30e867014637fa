#include "playback/playback_engine.h"

#include <chrono>
#include <system_error>

#include "platform/message_box.h"
#include "playback/camera_view.h"
#include "playback/control_panel_link.h"
#include "playback/day_follower.h"
#include "playback/playback_clock.h"
#include "playback/steady_playback_clock.h"
#include "playback/view_events.h"
#include "store/recording_file.h"

namespace {

// A tick begins every 50 ms (or as soon as the last one is done when it took
// longer): the sleep after a tick is what is left of the 50 ms, at least
// kMinTickSleepMs so the UI thread always gets the view's locks between ticks.
constexpr int kTickPeriodMs = 50;
constexpr int kMinTickSleepMs = 5;

// The last moment of the second before t's second: t - 1 s with milliseconds 999.
// An all-zero instant when t cannot be converted (nothing will be found there).
Instant PreviousSecondEnd(const Instant& t) {
  int64_t ticks = 0;
  Instant out;
  if (!InstantToTicks(t, ticks) || !TicksToInstant(ticks - kTicksPerSecond, out)) return Instant{};
  out.wMilliseconds = 999;
  return out;
}

DayFiles FilesOf(CCameraView& view, int slot) { return view.Slot(slot).recordings.dayFiles; }

}  // namespace

CPlaybackEngine::CPlaybackEngine(CCameraView& view)
    : view_(view), ownClock_(std::make_unique<SteadyPlaybackClock>()), clock_(ownClock_.get()) {
  launcher_ = [](std::function<void()> body) { return std::thread(std::move(body)); };
}

CPlaybackEngine::~CPlaybackEngine() { EndThread(); }

void CPlaybackEngine::SetClock(IPlaybackClock* clock) { clock_ = clock ? clock : ownClock_.get(); }

void CPlaybackEngine::SetThreadLauncher(ThreadLauncher launcher) { launcher_ = std::move(launcher); }

Instant CPlaybackEngine::CurrentTime() const {
  std::lock_guard<std::mutex> lock(timeMutex_);
  return currentTime_;
}

void CPlaybackEngine::SetCurrentTime(const Instant& t) {
  std::lock_guard<std::mutex> lock(timeMutex_);
  currentTime_ = t;
}

int CPlaybackEngine::ReadSpeed() const {
  IControlPanel* panel = view_.ControlPanel();
  return panel ? panel->GetSpeed() : 1;
}

// --- start and stop ---

void CPlaybackEngine::StartPlayback() {
  if (thread_.joinable()) {
    bool ended = false;
    {
      std::lock_guard<std::mutex> lock(doneMutex_);
      ended = done_;
    }
    if (!ended && running_.load()) return;  // already playing
    if (!ended) {
      // Stopped but still inside a tick: a second thread must not join it.
      ShowMessageBox(kPlaybackNotEndedMessage);
      if (IControlPanel* panel = view_.ControlPanel()) panel->OnStop();
      return;
    }
    thread_.join();  // ended by itself; its stop has not come through yet
  }
  running_ = true;
  {
    std::lock_guard<std::mutex> lock(doneMutex_);
    done_ = false;
  }
  try {
    thread_ = launcher_([this] { ThreadBody(); });
  } catch (const std::system_error&) {
    running_ = false;
    ShowMessageBox("Unable to start a thread!");
    if (IControlPanel* panel = view_.ControlPanel()) panel->OnStop();
  }
}

void CPlaybackEngine::StopPlayback() {
  running_ = false;
  if (!thread_.joinable()) return;
  if (thread_.get_id() == std::this_thread::get_id()) return;  // never wait for ourselves
  bool ended = false;
  {
    std::unique_lock<std::mutex> lock(doneMutex_);
    ended = doneCv_.wait_for(lock, stopWait_, [this] { return done_; });
  }
  // A thread that has not ended is kept: it may still read the slots, their
  // files and frame buffers, which therefore stay as they are (ThreadLingers)
  // until it ends and is joined.
  if (ended) thread_.join();
}

void CPlaybackEngine::EndThread() {
  running_ = false;
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool CPlaybackEngine::ThreadLingers() {
  if (!thread_.joinable() || running_.load()) return false;
  if (thread_.get_id() == std::this_thread::get_id()) return false;
  {
    std::lock_guard<std::mutex> lock(doneMutex_);
    if (!done_) return true;
  }
  thread_.join();
  return false;
}

void CPlaybackEngine::ThreadBody() {
  BeginClock();
  while (running_.load()) {
    const int64_t tickStart = clock_->Counter();
    if (!Tick()) {
      // End of recordings: the running flag stays set; the UI thread stops.
      if (IViewEvents* events = view_.ViewEvents()) events->OnPlaybackEnded();
      break;
    }
    clock_->Sleep(SleepAfterTickMs(clock_->Counter() - tickStart, frequency_, kTickPeriodMs,
                                   kMinTickSleepMs));
  }
  SetAtLiveEdge(false);
  std::lock_guard<std::mutex> lock(doneMutex_);
  done_ = true;
  doneCv_.notify_all();
}

// --- the tick ---

void CPlaybackEngine::BeginClock() {
  speed_ = ReadSpeed();
  lastPanelSpeed_ = speed_;
  following_ = false;
  SetAtLiveEdge(false);
  frequency_ = clock_->Frequency();
  baseCount_ = clock_->Counter();
  if (!InstantToTicks(CurrentTime(), baseTicks_)) baseTicks_ = 0;
}

bool CPlaybackEngine::Tick() {
  DayFollower* follower = view_.Follower();
  if (follower != nullptr) follower->ApplyDayUpdates();  // new files and minutes of a live day
  const int panelSpeed = ReadSpeed();
  if (following_ && panelSpeed != lastPanelSpeed_ && panelSpeed != 1) {
    following_ = false;  // the operator chose another speed
    SetAtLiveEdge(false);
  }
  lastPanelSpeed_ = panelSpeed;
  const int speed = following_ ? 1 : panelSpeed;
  if (speed != speed_) {
    speed_ = speed;
    baseCount_ = clock_->Counter();
    if (!InstantToTicks(CurrentTime(), baseTicks_)) return false;
  }
  const int64_t counter = clock_->Counter();
  int64_t elapsed = 0;
  if (!ElapsedPlaybackTicks(counter - baseCount_, speed_, frequency_, elapsed)) return false;
  if (elapsed > 0 ? baseTicks_ > INT64_MAX - elapsed : baseTicks_ < INT64_MIN - elapsed) return false;
  Instant t;
  if (!TicksToInstant(baseTicks_ + elapsed, t)) return false;
  Instant tp = PreviousSecondEnd(t);

  const int m = view_.SelectedSlot();
  const DayFiles files = FilesOf(view_, m);
  if (LookUpSlot(m, t, tp, false)) {
    for (int i = 0; i < kSlotCount; ++i) {
      if (i != m) LookUpSlot(i, t, tp, true);
    }
  } else {
    // Nothing at t: jump over the gap in the direction of play, or end.
    std::optional<Instant> next = speed_ <= 0 ? FindPrevFrame(files, t) : FindNextFrame(files, t);
    const bool live = speed_ > 0 && follower != nullptr && follower->DayIsLive();
    // On a live day the newest second may be indexed before its frame is
    // written whole: it is not recorded yet.
    // (The selected slot is then loaded already: its lookup at `next` alone,
    // with no earlier second to fall back on, is that check.)
    const bool checked = next && live;
    if (checked && !LookUpSlot(m, *next, Instant{}, false)) next.reset();
    if (!next) {
      if (!live || !HoldAtLiveEdge(t)) return false;
    } else {
      t = *next;
      tp = PreviousSecondEnd(t);
      for (int i = 0; i < kSlotCount; ++i) {
        if (!(checked && i == m)) LookUpSlot(i, t, tp, true);
      }
      baseCount_ = clock_->Counter();
      if (!InstantToTicks(t, baseTicks_)) return false;
    }
  }
  // Every slot now holds the frame it shows; decode and present the page's.
  view_.ShowPage();
  if (IControlPanel* panel = view_.ControlPanel()) panel->SetCurrentTime(t);
  SetCurrentTime(t);
  return true;
}

bool CPlaybackEngine::HoldAtLiveEdge(Instant& t) {
  // At speed the tick may have run past frames the last tick did not show:
  // the newest of them is held; else the clock stays where the last tick was.
  Instant hold = CurrentTime();
  int64_t holdTicks = 0;
  int64_t newestTicks = 0;
  const std::optional<Instant> newest = FindPrevFrame(FilesOf(view_, view_.SelectedSlot()), t);
  if (!InstantToTicks(hold, holdTicks) ||
      (newest && InstantToTicks(*newest, newestTicks) && newestTicks > holdTicks)) {
    hold = newest.value_or(t);
  }
  const Instant tp = PreviousSecondEnd(hold);
  for (int i = 0; i < kSlotCount; ++i) LookUpSlot(i, hold, tp, true);
  following_ = true;
  speed_ = 1;
  baseCount_ = clock_->Counter();
  if (!InstantToTicks(hold, baseTicks_)) return false;
  SetAtLiveEdge(true);
  t = hold;
  return true;
}

void CPlaybackEngine::SetAtLiveEdge(bool atEdge) {
  if (atLiveEdge_.exchange(atEdge) == atEdge) return;
  if (IControlPanel* panel = view_.ControlPanel()) panel->SetLiveEdge(atEdge);
}

bool CPlaybackEngine::LookUpSlot(int slot, const Instant& t, const Instant& tp, bool clearIfNone) {
  ViewSlot& s = view_.Slot(slot);
  const DayFiles files = s.recordings.dayFiles;
  // The reads go to the lookup buffer with no lock held (see ViewSlot).
  const bool found = FindFrameAt(s.lookup, files, t) || FindFrameAt(s.lookup, files, tp);
  std::lock_guard<std::mutex> frame(s.frameMutex);
  if (found) {
    std::swap(s.frame, s.lookup);
    s.frameShown = true;
    return true;
  }
  // Nothing at t or tp: the buffer holds no frame, as after a failed load.
  s.frame.imageOffset = 0;
  s.frame.imageSize = 0;
  s.frame.fileIndex = -1;
  s.frame.frameTime = Instant{};
  if (clearIfNone) s.frameShown = false;
  return false;
}

// --- seeks and steps ---

void CPlaybackEngine::SeekTo(const Instant& t, int slot, bool search, bool report) {
  if (ThreadLingers()) {
    ShowMessageBox(kPlaybackNotEndedMessage);
    return;
  }
  bool shown[kSlotCount] = {};
  SeekInner(t, slot, search, report, shown);
  for (int i = 0; i < kSlotCount; ++i) {
    if (shown[i]) continue;
    ViewSlot& s = view_.Slot(i);
    std::lock_guard<std::mutex> frame(s.frameMutex);
    s.frameShown = false;
  }
  view_.ShowPage();
}

void CPlaybackEngine::SeekInner(const Instant& t, int slot, bool search, bool report, bool shown[]) {
  IControlPanel* panel = view_.ControlPanel();
  if (report && panel) panel->SetCurrentTime(t);
  bool redraw = false;
  if (slot >= 0 && slot < kSlotCount && slot != view_.SelectedSlot()) {
    view_.SelectSlot(slot);
    if (!view_.IsOnPage(slot)) {
      {
        std::lock_guard<std::mutex> layout(view_.LayoutLock());
        view_.SetFirstVisibleSlot(slot);
      }
      view_.Relayout();
    }
    redraw = true;
  }
  SetCurrentTime(t);
  const Instant tp = PreviousSecondEnd(t);
  bool any = false;
  for (int i = 0; i < kSlotCount; ++i) {
    if (LookUpSlot(i, t, tp, false)) shown[i] = any = true;
  }
  // The whole view is redrawn once its slots hold the frames at t: a page
  // that has just come on is then decoded once, from those frames, and not
  // first from the frames its buffers held before.
  if (redraw) {
    if (IViewEvents* events = view_.ViewEvents()) events->RedrawView();
  }
  if (!search) return;
  if (slot < 0) {
    if (any) return;
    std::optional<Instant> earliest;
    int64_t earliestTicks = 0;
    for (int i = 0; i < kSlotCount; ++i) {
      const std::optional<Instant> next = FindNextFrame(FilesOf(view_, i), t);
      int64_t ticks = 0;
      if (next && InstantToTicks(*next, ticks) && (!earliest || ticks < earliestTicks)) {
        earliest = next;
        earliestTicks = ticks;
      }
    }
    // No slot found a frame at t, so none holds one the second pass could
    // replace: nothing to show before it.
    if (earliest) SeekInner(*earliest, -1, false, false, shown);
  } else if (slot < kSlotCount && !shown[slot]) {
    const std::optional<Instant> next = FindNextFrame(FilesOf(view_, slot), t);
    if (next && next->wHour == t.wHour && next->wMinute == t.wMinute && next->wSecond == t.wSecond) {
      view_.ShowPage();  // before the second pass replaces the frame buffers
      SeekInner(*next, slot, false, false, shown);
    }
  }
}

void CPlaybackEngine::StepToPrevFrame() {
  if (ThreadLingers()) {
    ShowMessageBox(kPlaybackNotEndedMessage);
    return;
  }
  const int m = view_.SelectedSlot();
  const std::optional<Instant> prev = FindPrevFrame(FilesOf(view_, m), CurrentTime());
  if (prev) {
    SeekTo(*prev, m, false, true);
  } else {
    ShowMessageBox("No previous frame!");
  }
}

void CPlaybackEngine::StepToNextFrame() {
  if (ThreadLingers()) {
    ShowMessageBox(kPlaybackNotEndedMessage);
    return;
  }
  const int m = view_.SelectedSlot();
  const std::optional<Instant> next = FindNextFrame(FilesOf(view_, m), CurrentTime());
  if (next) {
    SeekTo(*next, m, false, true);
  } else {
    ShowMessageBox("No next frame!");
  }
}
