#pragma once
// Playback control pane (below the camera view): transport buttons, speed
// buttons with momentary variants and direction buttons, the speed read-out,
// the clock of the current recording time and the time bar of view slots
// 0-3. It keeps the speed the playback thread reads and forwards the
// transport to the view core's playback engine.
//
// Threads: the playback thread calls GetSpeed (atomic, no lock) and
// SetCurrentTime; the time bar is rendered into a memory image under m_lock
// on whichever thread asks and repainted on the UI thread through a queued
// call. Everything else runs on the UI thread.
#include <QImage>
#include <array>
#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

#include "app/pane_dlg.h"
#include "playback/control_panel_link.h"
#include "playback/speed_table.h"
#include "playback/time_bar_geometry.h"
#include "playback/time_bar_marks.h"
#include "playback/time_bar_motion_marks.h"
#include "playback/time_bar_renderer.h"

class CCameraView;
class CLiveEdgeLabel;
class CSimpleButton;
class QLabel;

class CControlDlg : public CPaneDlg, public IControlPanel {
  Q_OBJECT

 public:
  // Control ids of the pane.
  static constexpr int kIdPrevFrame = 1010;
  static constexpr int kIdPlay = 1011;
  static constexpr int kIdStop = 1012;
  static constexpr int kIdNextFrame = 1013;
  static constexpr int kIdFirstSpeed = 1014;      // 1014-1027, speed index = id - 1014
  static constexpr int kIdFirstMomentary = 1028;  // 1028-1041
  static constexpr int kIdDirectionNegative = 1042;
  static constexpr int kIdDirectionPositive = 1043;

  CControlDlg();
  ~CControlDlg() override;

  // Becomes a child pane of `parent`, initialises itself, attaches to the
  // camera view's core when the view exists and publishes itself in
  // g_pControlDlg. Returns 1.
  int Create(QWidget* parent);
  // Makes `view` the view core the transport and the time bar drive, and
  // registers the panel with it. The view must outlive the panel. Without
  // one the panel uses the camera view pane's core once that pane exists.
  void AttachView(CCameraView* view);

  // Makes `multiplier` the current playback speed and shows it as "%dX".
  void ShowSpeed(int multiplier);
  int SelectedSpeedIndex() const { return m_nSelectedSpeedIndex; }
  void SelectSpeedIndex(int index);

  void OnPrevFrame();
  void OnPlay();
  void OnNextFrame();
  void OnMomentarySpeedClick();
  void OnDirectionNegative();
  void OnDirectionPositive();

  // IControlPanel
  int GetSpeed() override { return m_nSpeed.load(); }
  void SetCurrentTime(const Instant& t) override;
  void ClearCurrentTime() override;
  void SetSelectedSlot(int slot) override;
  void SetDayMap(int slot, const uint16_t* dayMap) override;
  // A day being recorded grew: `write` runs under m_lock, then the slot's
  // marks are rebuilt and the bar redrawn. Any thread.
  void UpdateDayMap(int slot, const std::function<void()>& write) override;
  // Shows "LIVE" beside the clock; reaching the edge selects 1X (posted to
  // the UI thread). Any thread.
  void SetLiveEdge(bool atEdge) override;
  // Buttons back to idle, then the playback thread stopped. Never called with
  // m_lock held: the thread may be waiting for it.
  void OnStop() override;

  // Motion-search marks in a slot's row of the time bar (UI thread). A day
  // load (SetDayMap) clears them.
  void SetMotionMarks(int slot, std::vector<uint16_t> seconds);
  void ClearMotionMarks(int slot);
  bool HasMotionMarks(int slot) const;
  // The next (or previous) second of the day with motion in the slot's marks.
  std::optional<int> FindMotion(int slot, int secondOfDay, bool forward) const;

  // The button with control id 1010-1043, else null.
  CSimpleButton* Button(int id) const;
  QLabel* SpeedReadout() const { return m_pSpeedReadout; }
  CLiveEdgeLabel* LiveEdgeLabel() const { return m_pLiveLabel; }
  int BarMode() const;
  int ColumnLeft() const;
  int BarLeft() const;
  int BarTop() const { return m_nBarTop; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;  // the time bar's legend as its tooltip

 private:
  void OnInitDialog();
  void SetToolTips();
  // Bar size, column and controls for client width `cx`, then a render.
  void OnSize(int cx);
  void LayoutControls(int x, int y);
  // Both with m_lock held.
  void RenderTimeBar();
  void PresentTimeBar();
  void SeekByClick(int x, int y);
  // The attached view core, else the camera view pane's (attached then).
  CCameraView* View();

  // Layout in pixels. Written by the UI thread under m_lock (the playback
  // thread renders and presents with them).
  int m_nX = 12;
  int m_nY = kPanelTop;
  int m_nBarLeft = 152;
  int m_nBarTop = kPanelTop;
  int m_nBarMode = kBarSmall;

  std::array<CSimpleButton*, kSpeedCount> m_pSpeedButtons{};
  int m_bInitialized = 0;
  int m_nSelectedSpeedIndex = 7;  // UI thread
  // Written by the UI thread, read by the playback thread every tick.
  std::atomic<int> m_nSpeed{1};

  // Guards everything below up to m_marks, and rendering and presenting.
  mutable std::mutex m_lock;
  Instant m_currentTime;
  int m_bTimeSet = 0;
  int m_nSelectedRow = 0;  // the view's selected slot; the rows show its group of four
  QImage m_memImage;
  // Rebuilt only while playback is stopped; read by renders.
  TimeBarMarks m_marks;
  // Written by the UI thread; read by renders on either thread.
  TimeBarMotionMarks m_motionMarks;

  TimeBarRenderer m_renderer;  // set up once in OnInitDialog
  CCameraView* m_pView = nullptr;  // UI thread
  int m_bViewOfPane = 0;           // m_pView is the core of g_pCameraViewDlg
  std::array<CSimpleButton*, 34> m_pButtons{};  // ids 1010-1043, owned as children
  QLabel* m_pSpeedLabel = nullptr;
  QLabel* m_pSpeedReadout = nullptr;
  QLabel* m_pTimeLabel = nullptr;
  CLiveEdgeLabel* m_pLiveLabel = nullptr;  // a child; shows and hides itself on the UI thread
};

extern CControlDlg* g_pControlDlg;
