/*
 * Bridges a DayRefresher and the camera view, with data moving both ways. WatchChanged copies into
 * the refresher's watch the view's root and selected day, plus each bound slot's known day files
 * and the days its month list marks. The apply methods then drain the refresher's queued results
 * back into the slots. Month results replace a slot's list and refresh the calendar once. File
 * results first merge second flags into the day map, through the control panel when there is one,
 * and then merge the files under the slot's frame lock.
 */
#include "playback/day_follower.h"

#include "playback/calendar_link.h"
#include "playback/camera_view.h"
#include "playback/control_panel_link.h"
#include "playback/playback_engine.h"

// today_ is declared before refresher_, so it copies `today` before the refresher takes it by
// move; swapping the two members would leave today_ holding a moved-from function.
DayFollower::DayFollower(CCameraView& view, DayRefresher::Today today)
    : view_(view), today_(today), refresher_(std::move(today)) {
  view_.SetDayFollower(this);
}

DayFollower::~DayFollower() {
  // The refresher's thread is ended first, and the view is detached only if it still points at
  // this follower, so a newer follower attached to the same view is left in place.
  refresher_.Stop();
  if (view_.Follower() == this) view_.SetDayFollower(nullptr);
}

void DayFollower::Start(std::function<void()> notify, int periodMs) {
  refresher_.Start(std::move(notify), periodMs);
}

void DayFollower::Stop() { refresher_.Stop(); }

void DayFollower::WatchChanged() {
  // The date is read once, so every camera's month marks are judged against the same day.
  const Instant today = today_();
  RefreshWatch watch;
  watch.root = view_.RootPath();
  watch.day = view_.Day().selectedDay;
  watch.dayLoaded = view_.Day().dayLoaded;
  for (int i = 0; i < kSlotCount; ++i) {
    const std::string camera = view_.CameraDirOf(i);
    // Slots without a camera directory are left out of the watch.
    if (camera.empty()) continue;
    const SlotRecordings& rec = view_.Slot(i).recordings;
    watch.cameras.push_back({i, camera, DayFileNames(rec.dayFiles), MonthsMarkDay(rec.months, today)});
  }
  refresher_.SetWatch(std::move(watch));
}

void DayFollower::ApplyDayUpdates() {
  for (DayFilesUpdate& u : refresher_.TakeFileUpdates()) {
    // Updates for slot numbers outside the view's range are dropped.
    if (u.slot < 0 || u.slot >= kSlotCount) continue;
    ViewSlot& s = view_.Slot(u.slot);
    auto mergeMarks = [&] {
      for (const RecordingFileEntry& e : u.files) MergeSecondFlags(s.recordings.dayMap, e);
    };
    if (IControlPanel* panel = view_.ControlPanel()) {
      panel->UpdateDayMap(u.slot, mergeMarks);
    } else {
      mergeMarks();
    }
    // The UI thread reads a slot's file paths under its frame lock when the
    // slot comes onto the page while playing.
    std::lock_guard<std::mutex> frame(s.frameMutex);
    for (RecordingFileEntry& e : u.files) MergeDayFile(s.recordings.dayFiles, s.frame, std::move(e));
  }
}

void DayFollower::ApplyMonthUpdates() {
  std::vector<MonthsUpdate> updates = refresher_.TakeMonthUpdates();
  // Nothing queued: the calendar marks are not rebuilt.
  if (updates.empty()) return;
  for (MonthsUpdate& u : updates) {
    // A slot that lost its camera since the pass started keeps its month list.
    if (u.slot < 0 || u.slot >= kSlotCount || view_.CameraDirOf(u.slot).empty()) continue;
    view_.Slot(u.slot).recordings.months = std::move(u.months);
  }
  view_.RefreshCalendarMarks();
}

void DayFollower::ApplyOnUiThread() {
  ApplyMonthUpdates();
  CPlaybackEngine& engine = view_.Engine();
  // While the engine runs or still has its thread, the file updates stay queued in the refresher.
  if (!engine.IsRunning() && !engine.HasThread()) ApplyDayUpdates();
}
