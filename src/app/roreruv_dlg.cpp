/*
 * Builds and runs the main window. Construction reads the language, system and DB server
 * configuration. On first show the window creates four panes, arranges them in a split tree of one
 * side-by-side root with two stacked columns, and lays a bar of image buttons along the bottom. A
 * single-shot startup timer then starts the logon flow once the window is up. The buttons, the
 * keyboard map and the free button-hook and drop functions at the end drive the camera view and
 * control panes, and those functions reach the dialog through g_pMainDlg. Exit, cancel and closing
 * the window all pass through the single confirmation in OnOK.
 */
#include "app/roreruv_dlg.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>

#include "app/about_dlg.h"
#include "app/button_hooks.h"
#include "app/drop_binding.h"
#include "app/main_key_map.h"
#include "app/window_placement.h"
#include "config/db_session.h"
#include "config/system_config.h"
#include "playback/slot_layouter.h"
#include "playback/view_split_menu_dlg.h"
#include "platform/message_box.h"
#include "platform/qt_resources.h"
#include "platform/screen_list.h"

// Set by the constructor and cleared only by the destructor of the same dialog, so the free
// functions below see null once it is gone.
CRoreruvDlg* g_pMainDlg = nullptr;

namespace {

constexpr int kIconResource = 128;
constexpr int kButtonWidth = 40;
constexpr int kButtonHeight = 32;
// With a client height of 600, button tops sit at 566 and their 32-pixel height ends at 598,
// inside the 37 reserved rows.
constexpr int kButtonBarTop = 34;     // button tops sit this far above the bottom
constexpr int kButtonBarReserve = 37;  // client rows kept below the panes
constexpr int kExitFromRight = 50;
constexpr int kAboutFromRight = 90;  // the "?" button, left of Exit

struct ButtonPlace {
  int id;
  int bitmap;
  int x;  // for Exit: distance from the right edge
};
// The entries are not in screen order; Button looks each one up by id, and PlacedFromRight decides
// how x is read.
constexpr ButtonPlace kButtonBar[] = {
    {IDC_BTN_CONNECT, 140, 10},   {IDC_BTN_DISCONNECT, 141, 50}, {IDC_BTN_FULLSCREEN, 142, 110},
    {IDC_BTN_EXIT, 149, kExitFromRight}, {IDC_BTN_PREVPAGE, 143, 170}, {IDC_BTN_NEXTPAGE, 144, 250},
    {IDC_BTN_VIEWSPLIT, 145, 210}, {IDC_BTN_ABOUT, 148, kAboutFromRight},
};

bool PlacedFromRight(int id) { return id == IDC_BTN_EXIT || id == IDC_BTN_ABOUT; }

// Language values 1 and 2 have their own texts; any other value falls back to English.
const char* ExitQuestion(int language) {
  switch (language) {
    case 1:
      return "서치 프로그램을 종료하시겠습니까?";
    case 2:
      return "サ-チプログラムを終了しますか？";
    default:
      return "Are you sure you want to exit?";
  }
}

}  // namespace

CRoreruvDlg::CRoreruvDlg(QWidget* parent)
    : CSplitDialog(parent),
      m_btnConnect(IDC_BTN_CONNECT, this),
      m_btnDisconnect(IDC_BTN_DISCONNECT, this),
      m_btnFullScreen(IDC_BTN_FULLSCREEN, this),
      m_btnExit(IDC_BTN_EXIT, this),
      m_btnPrevPage(IDC_BTN_PREVPAGE, this),
      m_btnNextPage(IDC_BTN_NEXTPAGE, this),
      m_btnViewSplit(IDC_BTN_VIEWSPLIT, this),
      m_btnAbout(IDC_BTN_ABOUT, this) {
  m_hIcon = LoadIconResource(kIconResource);
  g_pMainDlg = this;
  // The defaults go in first, so they stand when the configuration file leaves the address or port
  // unchanged.
  m_strServerAddress = kDefaultDbServerAddress;
  m_nServerPort = kDefaultDbServerPort;
  ReadLanguageConfig(kLanguageConfigPath);
  ReadSystemConfig(kSystemConfigPath);
  ReadDbServerConfig(kDbServerConfigPath, m_strServerAddress, m_nServerPort);

  setWindowTitle(QStringLiteral("Zaderire Search View"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  m_startupTimer.setSingleShot(true);
  m_startupTimer.setInterval(kStartupTimerMs);
  connect(&m_startupTimer, &QTimer::timeout, this, &CRoreruvDlg::OnStartupTimer);
  m_splitPicker = &CViewSplitMenuDlg::PickSplitMode;
  new CMainKeyMap(*this);  // a child object: the keyboard
}

CRoreruvDlg::~CRoreruvDlg() {
  if (g_pMainDlg == this) g_pMainDlg = nullptr;
}

// Returns null for an id that is not one of the eight buttons; SetupButtonBar and PlaceButtonBar
// use the result without checking, so every kButtonBar id must be one of these.
CSimpleButton* CRoreruvDlg::Button(int id) {
  CSimpleButton* buttons[] = {&m_btnConnect, &m_btnDisconnect, &m_btnFullScreen, &m_btnExit,
                              &m_btnPrevPage, &m_btnNextPage,  &m_btnViewSplit, &m_btnAbout};
  for (CSimpleButton* b : buttons)
    if (b->ControlId() == id) return b;
  return nullptr;
}

void CRoreruvDlg::OnInitDialog() {
  // Runs once, so a repeated DoModal does not build the panes and buttons again.
  if (m_bInitialised) return;
  m_bInitialised = true;
  setWindowIcon(m_hIcon);
  resize(kMinWindowWidth, kMinWindowHeight);
  PlaceOnScreen();
  CreatePanes();
  SetupButtonBar();
  UpdateConnectButtons();
  for (SPLITNODE* node : {m_pRootNode, m_pLeftColumn, m_pRightColumn}) {
    ShowPaneChild(node, 1, 1);
    ShowPaneChild(node, 1, 2);
  }
  // Set only after the buttons exist, so resize events from the resize and layout above do not try
  // to place them.
  m_bLayoutReady = 1;
  m_startupTimer.start();
}

int CRoreruvDlg::DoModal() {
  OnInitDialog();
  // The main window runs in its own loop rather than QDialog::exec(): leaving
  // or entering full screen changes the window flags, which hides the window,
  // and a hidden exec() dialog would end its loop.
  QEventLoop loop;
  connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
  show();
  loop.exec();
  // result() holds the code that done gave when OnOK accepted.
  return result();
}

void CRoreruvDlg::CreatePanes() {
  // A pane that fails to create stays hidden but is still attached to the split tree below.
  if (m_treeDlg.Create(this)) m_treeDlg.show();
  if (m_calendarDlg.Create(this)) m_calendarDlg.show();
  if (m_cameraViewDlg.Create(this)) m_cameraViewDlg.show();
  if (m_controlDlg.Create(this)) m_controlDlg.show();
  m_cameraViewDlg.Core().SetControlPanel(&m_controlDlg);

  m_pRootNode = AddNode(kSplitSideBySide, nullptr, 0, 1);
  m_pLeftColumn = AddNode(kSplitStacked, m_pRootNode, 1, 1);
  m_pRightColumn = AddNode(kSplitStacked, m_pRootNode, 2, 1);
  AttachPane(m_pLeftColumn, &m_treeDlg, 1, 220, 240, 240, 480);
  AttachPane(m_pLeftColumn, &m_calendarDlg, 2, 240, 200, 240, 200);
  AttachPane(m_pRightColumn, &m_cameraViewDlg, 1, 640, 480, 760, 620);
  AttachPane(m_pRightColumn, &m_controlDlg, 2, 640, 120, 760, 166);
  // The reserved rows keep the panes clear of the button bar.
  ReserveBottom(kButtonBarReserve);
  m_pRootNode->Relayout(-1, -1, 1);
}

void CRoreruvDlg::SetupButtonBar() {
  // Each button loads a strip of four images from its bitmap resource.
  for (const ButtonPlace& place : kButtonBar) Button(place.id)->LoadImageStrip(place.bitmap, 4);
  // The view split button reports on press, and OnButtonPressed opens the picker; it has no
  // clicked connection.
  m_btnViewSplit.SetNotifyOnPress(1);
  PlaceButtonBar(width(), height());
  // The view starts in 2x2, which pages like every mode short of 8x8.
  UpdatePageButtons(m_cameraViewDlg.GetSplitMode());

  connect(&m_btnConnect, &QAbstractButton::clicked, this, &CRoreruvDlg::OnConnect);
  connect(&m_btnDisconnect, &QAbstractButton::clicked, this, &CRoreruvDlg::OnDisconnect);
  connect(&m_btnFullScreen, &QAbstractButton::clicked, this, &CRoreruvDlg::ToggleFullScreen);
  connect(&m_btnExit, &QAbstractButton::clicked, this, &CRoreruvDlg::OnOK);
  connect(&m_btnPrevPage, &QAbstractButton::clicked, this, [this] { m_cameraViewDlg.PagePrev(); });
  connect(&m_btnNextPage, &QAbstractButton::clicked, this, [this] { m_cameraViewDlg.PageNext(); });
  connect(&m_btnAbout, &QAbstractButton::clicked, this, &CRoreruvDlg::OnAbout);
  SetToolTips();
}

void CRoreruvDlg::SetToolTips() {
  m_btnConnect.setToolTip(QStringLiteral("Connect: log on to the DB server"));
  m_btnDisconnect.setToolTip(QStringLiteral("Disconnect: log off"));
  m_btnFullScreen.setToolTip(QStringLiteral("Full screen and back (F11; Esc leaves)"));
  m_btnExit.setToolTip(QStringLiteral("Exit (Esc)"));
  m_btnPrevPage.setToolTip(QStringLiteral("Previous page (Page Up)"));
  m_btnNextPage.setToolTip(QStringLiteral("Next page (Page Down)"));
  m_btnViewSplit.setToolTip(QStringLiteral("View split (Ctrl+1 .. Ctrl+9); Enter shows the selected slot alone"));
  m_btnAbout.setToolTip(QStringLiteral("About Roreruv (F1)"));
}

void CRoreruvDlg::PlaceOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  move(PlaceWindowFrame(screen->availableGeometry(), frameGeometry().size()));
}

void CRoreruvDlg::PlaceButtonBar(int width, int height) {
  for (const ButtonPlace& place : kButtonBar) {
    // For a width of 800, Exit lands at x 750 and About at 710; the other buttons keep their fixed
    // x.
    const int x = PlacedFromRight(place.id) ? width - place.x : place.x;
    CSimpleButton* button = Button(place.id);
    button->setGeometry(x, height - kButtonBarTop, kButtonWidth, kButtonHeight);
    button->update();
  }
}

void CRoreruvDlg::UpdateConnectButtons() {
  m_btnConnect.setEnabled(!m_bLoggedOn);
  m_btnDisconnect.setEnabled(m_bLoggedOn != 0);
}

void CRoreruvDlg::OnStartupTimer() {
  m_startupTimer.stop();
  // With no logon flow set, OnConnect does nothing.
  OnConnect();
}

void CRoreruvDlg::OnConnect() {
  if (m_logonFlow) m_logonFlow(*this);
}

void CRoreruvDlg::LogOff() {
  // Log-off is local: playback stops and the slots let go of the cameras
  // before their records go.
  m_cameraViewDlg.UnbindAll();
  g_dbSession.RemoveAll();
  m_treeDlg.RebuildTrees();
  m_bLoggedOn = 0;
  UpdateConnectButtons();
}

void CRoreruvDlg::OnDisconnect() { LogOff(); }

void CRoreruvDlg::SetSplitMode(int mode) {
  // Only modes 0 to 11 are accepted; anything else leaves the view and buttons unchanged.
  if (mode < 0 || mode > 11) return;
  m_cameraViewDlg.SetSplitMode(mode);
  UpdatePageButtons(mode);
}

// "<<" and ">>" page whenever a page shows fewer than all 64 slots.
void CRoreruvDlg::UpdatePageButtons(int mode) {
  // Four slots per page enables both buttons; 64, or a count of 0 or less, disables them.
  const int shown = SlotsPerSplitMode(mode);
  const bool paging = shown > 0 && shown < kSlotCount;
  m_btnPrevPage.setEnabled(paging);
  m_btnNextPage.setEnabled(paging);
}

void CRoreruvDlg::OnViewSplit() {
  QRect anchor(m_btnViewSplit.mapToGlobal(QPoint(0, 0)), m_btnViewSplit.size());
  // The anchor is widened one pixel to the left. The button stays disabled while the picker runs,
  // and -1 (no picker, or nothing picked) changes nothing.
  anchor.setLeft(anchor.left() - 1);
  m_btnViewSplit.setEnabled(false);

  const int a = m_splitPicker ? m_splitPicker(anchor, m_cameraViewDlg.GetSplitMode()) : -1;
  ChooseSplitMode(a);
  m_btnViewSplit.setEnabled(true);
}

// Entering mode 0 from another mode saves that mode and the first visible slot, then starts the
// view at the selected slot. Going back from 0 to the saved mode restores the saved first slot.
// Example: in mode 3 with first slot 8 and slot 10 selected, choosing 0 saves 3 and 8 and shows
// from 10; choosing 3 again shows from 8, and choosing any other mode keeps 10.
void CRoreruvDlg::ChooseSplitMode(int a) {
  if (a < 0) return;
  CCameraViewDlg& view = m_cameraViewDlg;
  const int b = view.GetSplitMode();
  if (a != b) {
    if (b != 0 && a == 0) {
      view.m_nSavedSplitMode = b;
      view.m_nSavedFirstVisibleSlot = view.m_nFirstVisibleSlot;
      view.m_nFirstVisibleSlot = view.m_nSelectedSlot;
    } else if (b == 0 && view.m_nSavedSplitMode == a && view.m_nSavedFirstVisibleSlot >= 0) {
      view.m_nFirstVisibleSlot = view.m_nSavedFirstVisibleSlot;
    }
    SetSplitMode(a);
  }
  // Also when the mode stays: choosing it sets the paging buttons again.
  UpdatePageButtons(a);
}

void CRoreruvDlg::OnOK() {
  // Any answer but Yes keeps the window running; playback stops before the log-off clears the
  // records.
  if (ShowMessageBox(ExitQuestion(g_nLanguage), MsgButtons::YesNo) != IDYES) return;
  if (m_cameraViewDlg.Core().IsRunning()) m_controlDlg.OnStop();
  if (m_bLoggedOn) {
    LogOff();
    m_bLoggedOn = 0;
  }
  done(QDialog::Accepted);
}

// Cancel, Escape (via reject) and the close box all lead to the same question.
void CRoreruvDlg::OnCancel() { OnOK(); }

void CRoreruvDlg::reject() { OnCancel(); }

void CRoreruvDlg::closeEvent(QCloseEvent* event) {
  // The close is refused here; done in OnOK is the only way the loop in DoModal ends.
  event->ignore();
  OnCancel();
}

void CRoreruvDlg::contextMenuEvent(QContextMenuEvent* event) {
  // The about box, which a system-menu entry would offer elsewhere.
  QMenu menu(this);
  menu.addAction(QStringLiteral("&About Roreruv..."), this, &CRoreruvDlg::OnAbout);
  menu.exec(event->globalPos());
}

void CRoreruvDlg::OnAbout() {
  CAboutDlg about(this);
  about.exec();
}

void CRoreruvDlg::paintEvent(QPaintEvent*) {
  // The panes cover their own rectangles; this fills the gaps, the bars and
  // the button bar's strip.
  QPainter painter(this);
  painter.fillRect(rect(), QColor::fromRgb(kBackgroundColor));
}

void CRoreruvDlg::resizeEvent(QResizeEvent* event) {
  // Before OnInitDialog the buttons have no images or places, so only the split layout follows the
  // resize.
  if (m_bLayoutReady) PlaceButtonBar(width(), height());
  CSplitDialog::resizeEvent(event);
}

void CRoreruvDlg::ToggleFullScreen() {
  if (!m_bFullScreen) {
    const std::vector<QRect> screens = ScreenList();
    m_rcSavedWindow = geometry();
    // The client area's corner, so that a maximised window (whose frame
    // reaches past its monitor) still finds the monitor it is on.
    QRect target;
    // Falls back to the primary screen when the list is empty or gives an empty rectangle; with
    // neither, the window stays as it is.
    if (!screens.empty()) target = screens[MonitorHoldingPoint(screens, geometry().topLeft())];
    if (target.isEmpty() && QGuiApplication::primaryScreen())
      target = QGuiApplication::primaryScreen()->geometry();
    if (target.isEmpty()) return;
    // The monitor may be smaller than the normal window's minimum; the panes
    // then keep their minimum sizes and run past its edges.
    setMinimumSize(0, 0);
    // Changing the flags hides the window, so it is shown and raised again afterwards.
    setWindowFlag(Qt::FramelessWindowHint, true);
    setGeometry(target);
    show();
    raise();
    m_bFullScreen = 1;
  } else {
    setWindowFlag(Qt::FramelessWindowHint, false);
    // Leaving restores the minimum size before the saved geometry, so the saved rectangle is
    // applied under the normal minimum.
    setMinimumSize(kMinWindowWidth, kMinWindowHeight);
    setGeometry(m_rcSavedWindow);
    show();
    m_bFullScreen = 0;
  }
}

void CRoreruvDlg::DropCameraOnSlot(const _DRAGTREEITEM& item) {
  CCameraViewDlg& view = m_cameraViewDlg;
  // DropBindingFor decides from the dragged item and the selected slot whether to bind a view
  // item, one camera, a range of cameras, or nothing.
  const DropBinding b = DropBindingFor(item, view.m_nSelectedSlot);
  switch (b.kind) {
    case DropBinding::kViewItem:
      view.BindViewItem(b.group);
      break;
    case DropBinding::kCamera:
      view.BindCamera(b.slot, b.server, b.channel);
      break;
    case DropBinding::kCameraRange:
      view.BindCameraRange(b.slot, b.server, b.count);
      break;
    case DropBinding::kNone:
      break;
  }
}

void CRoreruvDlg::DropCameraAtPoint(const _DRAGTREEITEM& item, const QPoint& point) {
  CCameraViewDlg& view = m_cameraViewDlg;
  const QPoint screenPoint = mapToGlobal(point);
  const QRect viewRect(view.mapToGlobal(QPoint(0, 0)), view.size());
  // The point arrives in dialog coordinates and is compared on screen; drops outside the visible
  // view or off slots 0 to 63 are ignored.
  if (!view.isVisible() || !viewRect.contains(screenPoint)) return;
  const int slot = view.SlotAtScreenPoint(screenPoint);
  if (slot < 0 || slot > 63) return;
  if (item.nKind == 1) {
    view.BindViewItem(item.nGroup);
    return;
  }
  // Selecting the slot first makes DropCameraOnSlot bind at the slot under the drop.
  view.SelectSlot(slot);
  DropCameraOnSlot(item);
}

int OnButtonPressed(int id) {
  if (id == IDC_BTN_VIEWSPLIT) {
    if (!g_pMainDlg) return 0;
    g_pMainDlg->OnViewSplit();
    return 1;
  }
  // Ids 1028 to 1041 give speed indexes 0 to 13, and the pressed button's speed shows at once.
  if (id >= 1028 && id <= 1041 && g_pControlDlg)
    g_pControlDlg->ShowSpeed(SpeedFromIndex(id - 1028));
  return 0;
}

int OnButtonReleasedOutside(int id) {
  // A release outside the button shows the selected speed again, replacing the one shown on the
  // press.
  if (id >= 1028 && id <= 1041 && g_pControlDlg)
    g_pControlDlg->ShowSpeed(SpeedFromIndex(g_pControlDlg->SelectedSpeedIndex()));
  return 0;
}
