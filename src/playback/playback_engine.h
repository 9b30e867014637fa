#pragma once
// The playback engine of the camera view: the playback thread that moves the
// current time through the selected day and shows every slot's frame at that
// time, and the seeks and frame steps used while stopped.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/instant.h"

class CCameraView;
class IPlaybackClock;

// Shown when an operation would change what a stopped but not yet ended
// playback thread still uses.
constexpr const char* kPlaybackNotEndedMessage =
    "Playback has not stopped yet: a recording file is not answering. Please try again later.";

class CPlaybackEngine {
 public:
  // Starts a thread running `body`; throws std::system_error when it cannot.
  using ThreadLauncher = std::function<std::thread(std::function<void()> body)>;

  explicit CPlaybackEngine(CCameraView& view);
  ~CPlaybackEngine();
  CPlaybackEngine(const CPlaybackEngine&) = delete;
  CPlaybackEngine& operator=(const CPlaybackEngine&) = delete;

  // Not owned; the steady clock until set. Set only while stopped.
  void SetClock(IPlaybackClock* clock);
  void SetThreadLauncher(ThreadLauncher launcher);

  // UI thread. Start shows "Unable to start a thread!" and runs the control
  // panel's OnStop when the thread cannot be started; while a stopped thread
  // has not ended it shows kPlaybackNotEndedMessage and runs OnStop.
  void StartPlayback();
  // Clears the running flag and waits up to the stop wait (10000 ms) for the
  // thread. A thread that has not ended by then (a tick stuck in a read of a
  // stalled share) is kept, not detached: see ThreadLingers. Never call it
  // holding the view's layout or drawing lock: the thread may be waiting for
  // them.
  void StopPlayback();
  // For teardown, when what the thread uses is about to be freed: clears the
  // running flag and waits for the thread to end, however long it takes.
  void EndThread();
  // True while a stopped thread has not ended yet; until then the slots, their
  // day files and frame buffers and the day must not change. A thread that has
  // ended is joined here. UI thread.
  bool ThreadLingers();
  bool IsRunning() const { return running_.load(); }
  bool HasThread() const { return thread_.joinable(); }
  // How long StopPlayback waits (tests shorten it). UI thread, stopped.
  void SetStopWait(std::chrono::milliseconds wait) { stopWait_ = wait; }

  // Shows every slot at `t`. `slot` (-1 for none) becomes the selected slot;
  // `search` looks for the next frame when nothing is shown; `report` gives
  // `t` to the control panel. UI thread, stopped.
  void SeekTo(const Instant& t, int slot, bool search, bool report);
  void StepToPrevFrame();
  void StepToNextFrame();

  Instant CurrentTime() const;
  void SetCurrentTime(const Instant& t);

  // The playback thread's work, public so headless tools and tests can drive
  // it tick by tick without a thread: BeginClock takes the speed and the
  // clock base; Tick computes the instant, shows all slots and reports it, and
  // returns false at the end of the recordings.
  void BeginClock();
  bool Tick();

  // Playing forward into the newest recorded second of a day still being
  // recorded (the view's day follower says it is live), the tick holds the
  // newest frame instead of ending, and playback goes on at 1X as new
  // seconds arrive, until the speed is changed. True while it does. Any
  // thread.
  bool AtLiveEdge() const { return atLiveEdge_.load(); }

 private:
  void ThreadBody();
  int ReadSpeed() const;
  // Looks `slot`'s frame up at t or else tp (the last moment of the previous
  // second) into its frame buffer; true when it shows a frame. Without a
  // frame the slot is marked empty only when `clearIfNone`. Decoding and
  // presenting follow for the whole page (CCameraView::ShowPage).
  bool LookUpSlot(int slot, const Instant& t, const Instant& tp, bool clearIfNone);
  void SeekInner(const Instant& t, int slot, bool search, bool report, bool shown[]);
  // The end-of-recordings branch of a live day: looks every slot up at the
  // newest frame (or where the last tick was), sets `t` to it and re-bases
  // the clock there at 1X.
  bool HoldAtLiveEdge(Instant& t);
  void SetAtLiveEdge(bool atEdge);

  CCameraView& view_;
  std::unique_ptr<IPlaybackClock> ownClock_;
  IPlaybackClock* clock_;
  ThreadLauncher launcher_;

  // Written by the UI thread (start, stop) and read by the playback thread at
  // every tick.
  std::atomic<bool> running_{false};
  // UI thread only. Joined when the thread has ended, never detached.
  std::thread thread_;
  std::chrono::milliseconds stopWait_{10000};  // UI thread only
  // Set by the playback thread as its last act; guarded by doneMutex_.
  std::mutex doneMutex_;
  std::condition_variable doneCv_;
  bool done_ = false;

  // Written by the playback thread every tick and by seeks on the UI thread
  // while stopped; timeMutex_ makes reads from either thread safe.
  mutable std::mutex timeMutex_;
  Instant currentTime_;

  // Clock state: the playback thread's own (or the headless driver's).
  int speed_ = 1;
  int64_t frequency_ = 1;
  int64_t baseCount_ = 0;   // K0
  int64_t baseTicks_ = 0;   // B, 100-ns ticks since 1601
  // Following a live day: the speed is 1 whatever the panel says, until the
  // panel's speed changes to another value than 1. The playback thread's own.
  bool following_ = false;
  int lastPanelSpeed_ = 1;
  // Written by the playback thread (on changes of following_), read by
  // anyone: the panel's LIVE mark, rurtool.
  std::atomic<bool> atLiveEdge_{false};
};
