#pragma once
// Choosing the day to play: every slot's files of that day are found and
// indexed, the day maps go to the control panel, and all slots are shown at the
// earliest recorded second of any slot.
#include <string>

#include "platform/instant.h"
#include "store/slot_recordings.h"

class IControlPanel;

// What day selection needs from the camera view.
class IDaySelectionHost {
 public:
  virtual ~IDaySelectionHost() = default;
  virtual int SlotCount() const = 0;
  virtual SlotRecordings& RecordingsOf(int slot) = 0;
  // The slot's camera directory name (its label); empty when unbound.
  virtual std::string CameraDirOf(int slot) const = 0;
  virtual std::string RootPath() const = 0;
  // Playback running flag.
  virtual bool IsRunning() const = 0;
  virtual IControlPanel* ControlPanel() = 0;  // may be null
  // Shows all slots at `t`: no slot made selected, search for the next frame
  // allowed, current time reported.
  virtual void SeekAllTo(const Instant& t) = 0;
};

struct DayState {
  Instant selectedDay;
  bool dayLoaded = false;
};

void SelectDay(IDaySelectionHost& host, DayState& state, const Instant& day);
void ClearDay(IDaySelectionHost& host, DayState& state);
