#pragma once
// Keeps the camera view's day current while the recorder writes it: a
// DayRefresher watches the view's bound slots and selected day, and what it
// finds is merged into the slots' day files and day maps (and the control
// panel's time-bar marks) by the thread that owns them, and into the slots'
// month lists and the calendar's marks on the user-interface thread. The
// playback engine asks it whether the day is live (today) and merges at every
// tick.
//
// Threads: WatchChanged, ApplyMonthUpdates and ApplyOnUiThread run on the UI
// thread; ApplyDayUpdates on the owner of the slots' recordings (the playback
// thread while it runs, else the UI thread); DayIsLive on any thread. The
// refresher's own thread only reads files and hands results over under its
// lock (see DayRefresher).
#include <functional>

#include "store/day_refresher.h"

class CCameraView;

class DayFollower {
 public:
  // Attaches itself to `view` (which must outlive it); `today` gives the
  // local date.
  explicit DayFollower(CCameraView& view, DayRefresher::Today today = LocalNow);
  // Stops the refresher's thread and detaches from the view (playback must
  // be stopped, as for every change of the view's wiring).
  ~DayFollower();
  DayFollower(const DayFollower&) = delete;
  DayFollower& operator=(const DayFollower&) = delete;

  // A pass about once a second on a thread of its own; `notify` runs on that
  // thread after a pass that found something: post ApplyOnUiThread to the UI
  // thread from there.
  void Start(std::function<void()> notify, int periodMs = 1000);
  void Stop();
  DayRefresher& Refresher() { return refresher_; }

  // The view's bound slots or day changed (UI thread, playback stopped).
  void WatchChanged();
  // Merges new files and minutes into the slots' recordings; the day map
  // through the control panel, which rebuilds its marks under its lock.
  void ApplyDayUpdates();
  // New month lists into the slots and the calendar's marks, leaving the
  // selected day alone.
  void ApplyMonthUpdates();
  // Both, the day files only while no playback thread runs (it merges them
  // itself at its next tick).
  void ApplyOnUiThread();
  bool DayIsLive() const { return refresher_.DayIsLive(); }

 private:
  CCameraView& view_;
  const DayRefresher::Today today_;
  DayRefresher refresher_;
};
