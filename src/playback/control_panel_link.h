#pragma once
// What the core (day selection, playback engine) asks of the playback control
// panel. The Qt panel implements it; tests implement it with a recorder.
#include <cstdint>
#include <functional>

#include "platform/instant.h"

class IControlPanel {
 public:
  virtual ~IControlPanel() = default;
  // Current signed speed multiplier; read by the playback thread every tick
  // without a lock, so implementations keep it in an atomic.
  virtual int GetSpeed() = 0;
  virtual void SetCurrentTime(const Instant& t) = 0;
  virtual void ClearCurrentTime() = 0;
  virtual void SetSelectedSlot(int slot) = 0;
  // Keeps a reference to a slot's day map (86400 values) and rebuilds its
  // minute and hour marks. Called only while playback is stopped.
  virtual void SetDayMap(int slot, const uint16_t* dayMap) = 0;
  // The Stop path: buttons back to idle, playback thread stopped. UI thread only.
  virtual void OnStop() = 0;

  // A day still being recorded grew. `write` ORs new seconds into the day map
  // of `slot` given to SetDayMap; the panel runs it under the lock its renders
  // take, then rebuilds that slot's marks and redraws. Called by the owner of
  // the recordings (the playback thread while it runs), never with a view
  // lock held.
  virtual void UpdateDayMap(int /*slot*/, const std::function<void()>& write) { write(); }
  // The playback thread follows a day being recorded and waits at its newest
  // frame (true), or no longer does (false); called on changes only. Shown
  // beside the clock; reaching the edge also selects 1X, the speed it follows
  // at. Any thread.
  virtual void SetLiveEdge(bool /*atEdge*/) {}
};
