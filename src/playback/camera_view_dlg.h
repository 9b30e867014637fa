#pragma once
// Camera view pane (upper right of the main window): shows the view core's
// slots with their frames, numbers, labels and boxes, and turns mouse input
// into slot selection, zoom, panning, split-mode changes and the context menu.
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

#include "app/pane_dlg.h"
#include "playback/calendar_link.h"
#include "playback/camera_view.h"
#include "playback/day_follower.h"
#include "playback/view_events.h"

class CPopupMenuWindow;
class CViewDisplay;
class CViewEvidence;
class CViewMotionSearch;
struct ViewSlot;

class CCameraViewDlg : public CPaneDlg, public IViewEvents, public ICalendarLink {
  Q_OBJECT

 public:
  enum MenuCommand {
    kCmdDisconnect = 1,
    kCmdDisconnectAll = 2,
    // "View" submenu: split mode m is command kCmdSplitMode0 + m (10-21).
    kCmdSplitMode0 = 10,
    kCmdSingle = kCmdSplitMode0,
    kCmdRegular2x2 = kCmdSplitMode0 + 1,
    kCmdFullScreen = 25,
    kCmdSaveSnapshot = 30,
    kCmdExport = 31,
    kCmdExit = 99,
    kCmdMotionSearch = 40,
    kCmdNextMotion = 41,
    kCmdPrevMotion = 42,
    kCmdClearMotion = 43,
  };
  static constexpr int kEndOfPlaybackTimerId = 2000;
  static constexpr int kEndOfPlaybackTimerMs = 50;
  static constexpr int kZoomOnBitmap = 153;
  static constexpr int kZoomOffBitmap = 154;
  static constexpr int kMenuImageBitmap = 147;
  // The "View" submenu's icons: one picture per split mode, in mode order.
  static constexpr int kSplitMenuImageBitmap = 150;

  CCameraViewDlg();
  ~CCameraViewDlg() override;

  // Becomes a child pane of `parent`, sets up the display and the logo,
  // wires the core and publishes itself in g_pCameraViewDlg. Returns 1.
  int Create(QWidget* parent);
  // Makes the display's surfaces with `factory` (tests); before Create.
  void SetSurfaceFactory(std::function<QImage(int, int, int, QImage::Format)> factory) {
    m_surfaceFactory = std::move(factory);
  }

  void SetSplitMode(int mode);
  int GetSplitMode() const { return m_view.SplitMode(); }
  void PagePrev();
  void PageNext();
  void SelectSlot(int index);
  // Index of the slot under a screen point, or -1.
  int SlotAtScreenPoint(const QPoint& screenPoint);
  void BindCamera(int slot, int serverIndex, int channel);
  void BindCameraRange(int firstSlot, int serverIndex, int count);
  // Binds the members of g_viewGroups[groupIndex]; an index outside does nothing.
  void BindViewItem(int groupIndex);
  void UnbindSlot(int slot);
  void UnbindAll();
  // What a double-click on `slot` does: from a multi-slot mode shows the slot
  // alone, from "Single" returns to the saved mode and page.
  void ToggleSingleView(int slot);

  // Runs a context-menu command for the slot that was under the pointer
  // (-1 for none).
  void OnMenuCommand(int command, int slot);
  // The "View" submenu's text for a split mode ("Single", "Regular 2x2", ...).
  static QString SplitModeMenuText(int mode);
  // The context menu while it is open (or last opened), else null.
  CPopupMenuWindow* ContextMenu() const { return m_menu.get(); }

  // The slots, the day and the playback engine.
  CCameraView& Core() { return m_view; }
  CViewDisplay* Display() const { return m_display.get(); }
  // Snapshot, copy and export (null before Create).
  CViewEvidence* Evidence() const { return m_evidence; }
  // Motion search on the slots (made in Create).
  CViewMotionSearch* MotionSearch() const { return m_pMotionSearch; }
  bool IsEndTimerActive() const { return m_endTimer.isActive(); }

  // IViewEvents
  void RedrawView() override;
  void OnPlaybackEnded() override;
  // ICalendarLink: forwards to g_pCalendarDlg when it exists.
  void ClearMonths() override;
  void MergeMonths(const MonthList& months) override;
  void RefreshMonth() override;
  void RefreshMarks() override;

  // Keeps today's recordings current while they grow (started in Create).
  DayFollower& Follower() { return *m_follower; }

 private:
  CCameraView m_view;
  // After m_view, so it goes first; its thread only reads files and posts
  // what it found to this window.
  std::unique_ptr<DayFollower> m_follower;

 public:
  // The core's page state under the names the main window uses.
  int& m_nFirstVisibleSlot;
  std::atomic<int>& m_nSelectedSlot;
  int& m_nSavedSplitMode;
  int& m_nSavedFirstVisibleSlot;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void WireControlPanel();
  void LayOut();
  // Presents the slot again and repaints its rectangle.
  void RedrawSlot(int slot);
  void DrawSlot(QPainter& painter, int index, const ViewSlot& slot);
  void DrawSlotBoxes(QPainter& painter, int index, const ViewSlot& slot);
  // Asks the main window to switch modes (this view alone without one).
  void RequestSplitMode(int mode);
  void OnEndOfPlaybackTimer();

  std::unique_ptr<CViewDisplay> m_display;
  std::function<QImage(int, int, int, QImage::Format)> m_surfaceFactory;
  QFont m_font;
  QImage m_zoomOn;
  QImage m_zoomOff;
  QTimer m_endTimer;  // timer 2000: end of playback, run on the UI thread
  std::unique_ptr<CPopupMenuWindow> m_menu;
  std::unique_ptr<CPopupMenuWindow> m_viewMenu;
  int m_nMenuSlot = -1;  // slot under the pointer when the menu opened
  CViewEvidence* m_evidence = nullptr;  // a child QObject of this view
  CViewMotionSearch* m_pMotionSearch = nullptr;  // child QObject

  // Panning: the mouse went down in the selected slot's picture area.
  bool m_bDragging = false;
  QPoint m_dragStart;
  int m_nDragZoomX = 0;
  int m_nDragZoomY = 0;
  // The last press hit a zoom box; the double-click that follows is ignored.
  bool m_bBoxClicked = false;
};

extern CCameraViewDlg* g_pCameraViewDlg;
