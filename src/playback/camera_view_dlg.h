#pragma once
// Camera view pane (upper right of the main window): the view slots. Only the
// view-wide state and the operations the main window calls exist so far; slot
// layout, binding and drawing are not built yet.
#include <QPoint>
#include "app/pane_dlg.h"
#include <atomic>

#include "playback/camera_view.h"

class CCameraViewDlg : public CPaneDlg {
  Q_OBJECT

 public:
  CCameraViewDlg();
  ~CCameraViewDlg() override;

  // Becomes a child pane of `parent`, initialises itself and publishes itself
  // in g_pCameraViewDlg. Returns 1.
  int Create(QWidget* parent);

  void SetSplitMode(int mode);
  int GetSplitMode() const { return m_nSplitMode; }
  void PagePrev();
  void PageNext();
  void SelectSlot(int index);
  // Index of the slot under a screen point, or -1.
  int SlotAtScreenPoint(const QPoint& screenPoint) const;
  void BindCamera(int slot, int serverIndex, int channel);
  void BindCameraRange(int firstSlot, int serverIndex, int count);
  void BindViewItem(int groupIndex);

  // The slots, the day and the playback engine.
  CCameraView& Core() { return m_view; }

  int m_nSplitMode = 1;              // 0 "Single", 1 "Regular 2x2"
  int m_nFirstVisibleSlot = 0;
  int m_nSelectedSlot = 0;
  int m_nSavedSplitMode = -1;        // mode to return to from "Single"
  int m_nSavedFirstVisibleSlot = -1;
  // Nonzero while the playback thread is to keep running; written by the UI
  // thread, read by the playback thread every tick.
  std::atomic<int> m_bRunning{0};

 private:
  CCameraView m_view;
};

extern CCameraViewDlg* g_pCameraViewDlg;
