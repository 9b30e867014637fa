/*
 * Loads or clears the day shown by every camera slot. SelectDay stops running playback, then
 * searches each slot's files for the day again. It then finds the earliest second recorded in any
 * slot, hands each slot's day map to the control panel and seeks all slots to that second. With no
 * recording anywhere, the day stays unloaded.
 */
#include "store/day_selection.h"

#include <optional>

#include "playback/control_panel_link.h"

namespace {

void StopIfRunning(IDaySelectionHost& host) {
  if (!host.IsRunning()) return;
  if (IControlPanel* panel = host.ControlPanel()) panel->OnStop();
}

}  // namespace

void SelectDay(IDaySelectionHost& host, DayState& state, const Instant& day) {
  StopIfRunning(host);
  state.selectedDay = day;
  const std::string root = host.RootPath();
  const int slots = host.SlotCount();
  for (int slot = 0; slot < slots; ++slot) {
    SlotRecordings& rec = host.RecordingsOf(slot);
    ClearDayFiles(rec);
    SearchDay(root, host.CameraDirOf(slot), day, rec);
  }

  std::optional<int> earliest;
  for (int slot = 0; slot < slots; ++slot) {
    const SlotRecordings& rec = host.RecordingsOf(slot);
    if (rec.dayFiles.empty()) continue;
    // Only seconds before the earliest found so far can lower it: if slot 0 starts at 3600, slot 1
    // is scanned over 0-3599 only.
    const int limit = earliest.value_or(kSecondsPerDay);
    for (int s = 0; s < limit; ++s)
      if (rec.dayMap[s] != 0) {
        earliest = s;
        break;
      }
  }

  IControlPanel* panel = host.ControlPanel();
  // No slot had a marked second, so nothing is sought and the panel shows no time.
  if (!earliest) {
    state.dayLoaded = false;
    if (panel) panel->ClearCurrentTime();
    return;
  }
  // Seconds of the day become clock time: 3725 gives 1:02:05.
  state.selectedDay.wHour = static_cast<uint16_t>(*earliest / 3600);
  state.selectedDay.wMinute = static_cast<uint16_t>(*earliest / 60 % 60);
  state.selectedDay.wSecond = static_cast<uint16_t>(*earliest % 60);
  state.selectedDay.wMilliseconds = 0;
  state.dayLoaded = true;
  if (panel)
    for (int slot = 0; slot < slots; ++slot) panel->SetDayMap(slot, host.RecordingsOf(slot).dayMap.data());
  host.SeekAllTo(state.selectedDay);
}

void ClearDay(IDaySelectionHost& host, DayState& state) {
  StopIfRunning(host);
  state.dayLoaded = false;
  for (int slot = 0; slot < host.SlotCount(); ++slot) ClearDayFiles(host.RecordingsOf(slot));
  if (IControlPanel* panel = host.ControlPanel()) panel->ClearCurrentTime();
}
