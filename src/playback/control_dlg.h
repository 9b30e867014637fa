#pragma once
// Playback control pane (lower right of the main window). Only the speed
// state the main window's button hooks use exists so far; the buttons, the
// clock and the time bar are not built yet.
#include "app/pane_dlg.h"
#include <atomic>

#include "playback/control_panel_link.h"
#include "playback/speed_table.h"

class CControlDlg : public CPaneDlg, public IControlPanel {
  Q_OBJECT

 public:
  CControlDlg();
  ~CControlDlg() override;

  // Becomes a child pane of `parent`, initialises itself and publishes itself
  // in g_pControlDlg. Returns 1.
  int Create(QWidget* parent);

  // Makes `multiplier` the current playback speed.
  void ShowSpeed(int multiplier);
  int SelectedSpeedIndex() const { return m_nSelectedSpeedIndex; }

  int GetSpeed() override { return m_nSpeed.load(); }
  void SetCurrentTime(const Instant& t) override;
  void ClearCurrentTime() override;
  void SetSelectedSlot(int slot) override;
  void SetDayMap(int slot, const uint16_t* dayMap) override;
  void OnStop() override;


 private:
  int m_nSelectedSpeedIndex = 7;
  std::atomic<int> m_nSpeed{1};  // written by the UI thread, read by playback
};

extern CControlDlg* g_pControlDlg;
