#pragma once
// What the core (day selection, playback engine) asks of the playback control
// panel. The Qt panel implements it; tests implement it with a recorder.
#include <cstdint>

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
};
