#pragma once
// The main window: four panes in a split layout, the button bar along the
// bottom edge, the DB server logon data and the operations other panes call
// through g_pMainDlg.
#include <QIcon>
#include <QRect>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "app/simple_button.h"
#include "app/split_dialog.h"
#include "playback/camera_view_dlg.h"
#include "playback/control_dlg.h"
#include "store/calendar_dlg.h"
#include "tree/drag_tree_item.h"
#include "tree/tree_view_dlg.h"

enum MainButtonId {
  IDC_BTN_CONNECT = 1006,
  IDC_BTN_DISCONNECT = 1007,
  IDC_BTN_FULLSCREEN = 1008,
  IDC_BTN_PREVPAGE = 1009,
  IDC_BTN_EXIT = 1010,
  IDC_BTN_VIEWSPLIT = 1011,
  IDC_BTN_NEXTPAGE = 1012,
  IDC_BTN_ABOUT = 1013,  // "?": the about box
};


class CRoreruvDlg : public CSplitDialog {
  Q_OBJECT

 public:
  explicit CRoreruvDlg(QWidget* parent = nullptr);
  ~CRoreruvDlg() override;

  // Initialises the window once: size, panes, button bar, layout, start-up
  // timer. DoModal calls it; tests call it before showing the window.
  void OnInitDialog();
  // Shows the window and runs until the exit question is answered Yes.
  int DoModal();

  void UpdateConnectButtons();
  void OnConnect();
  void OnDisconnect();
  void SetSplitMode(int mode);
  // What choosing `mode` in the split picker does: "Single" shows the
  // selected slot, leaving it restores the saved page; a mode below 0 does
  // nothing. Also Ctrl+1 .. Ctrl+9.
  void ChooseSplitMode(int mode);
  void ToggleFullScreen();
  void OnOK();
  void OnCancel();
  void OnViewSplit();
  void OnAbout();
  void DropCameraOnSlot(const _DRAGTREEITEM& item);
  // `point` is in the main window's client coordinates.
  void DropCameraAtPoint(const _DRAGTREEITEM& item, const QPoint& point);
  void PlaceButtonBar(int width, int height);

  // The log-on flow run by OnConnect (logon dialog, exchange, tree rebuild).
  // It is installed by the session code; without one Connect does nothing.
  using LogonFlow = std::function<void(CRoreruvDlg&)>;
  void SetLogonFlow(LogonFlow flow) { m_logonFlow = std::move(flow); }
  // The split-mode picker opened by View Split: given the anchor rectangle
  // (screen coordinates) and the current mode, returns the chosen mode or -1.
  // CViewSplitMenuDlg::PickSplitMode unless replaced; an empty picker makes
  // the press change nothing.
  using SplitPicker = std::function<int(const QRect& anchor, int currentMode)>;
  void SetSplitPicker(SplitPicker picker) { m_splitPicker = std::move(picker); }

  CSimpleButton* Button(int id);

  SPLITNODE* m_pRootNode = nullptr;
  SPLITNODE* m_pLeftColumn = nullptr;
  SPLITNODE* m_pRightColumn = nullptr;
  CTreeViewDlg m_treeDlg;
  CCalendarDlg m_calendarDlg;
  CCameraViewDlg m_cameraViewDlg;
  CControlDlg m_controlDlg;
  QRect m_rcSavedWindow;
  int m_bFullScreen = 0;
  int m_bLayoutReady = 0;
  std::string m_strServerAddress;
  int m_nServerPort = 0;
  std::string m_strUserName;
  std::string m_strPassword;
  int m_bLoggedOn = 0;
  CSimpleButton m_btnConnect;
  CSimpleButton m_btnDisconnect;
  CSimpleButton m_btnFullScreen;
  CSimpleButton m_btnExit;
  CSimpleButton m_btnPrevPage;
  CSimpleButton m_btnNextPage;
  CSimpleButton m_btnViewSplit;
  CSimpleButton m_btnAbout;
  QIcon m_hIcon;

  static constexpr QRgb kBackgroundColor = 0xFFE5E9EF;  // RGB(229, 233, 239)
  static constexpr int kStartupTimerMs = 10;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void reject() override;

 private:
  void CreatePanes();
  void SetupButtonBar();
  void OnStartupTimer();
  void UpdatePageButtons(int mode);
  void LogOff();
  // Puts the frame on the primary screen's available area, centred.
  void PlaceOnScreen();
  void SetToolTips();

  QTimer m_startupTimer;  // the start-up timer (id 1000): one shot, runs OnConnect
  bool m_bInitialised = false;
  LogonFlow m_logonFlow;
  SplitPicker m_splitPicker;
};

extern CRoreruvDlg* g_pMainDlg;
