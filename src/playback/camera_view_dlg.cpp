/*
 * Presents a CCameraView in a Qt widget and turns the user's input into calls on it. Create builds
 * the display, loads the zoom icons, wires the view to the display, this window and the control
 * panel, and starts the day follower; the destructor ends the playback thread before any of these
 * go away. Most operations call WireControlPanel, forward to m_view, then present the page or one
 * slot and schedule a repaint. paintEvent draws every slot under the view's layout lock, with the
 * display painting each picture area. The playback thread reports its end through a queued call
 * that arms a timer, and the context menu's commands all reach OnMenuCommand.
 */
#include "playback/camera_view_dlg.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QWheelEvent>
#include <qdrawutil.h>

#include <algorithm>

#include "app/popup_menu_window.h"
#include "app/roreruv_dlg.h"
#include "platform/message_box.h"
#include "platform/qt_resources.h"
#include "playback/control_dlg.h"
#include "playback/playback_engine.h"
#include "playback/split_mode_shape.h"
#include "playback/view_display.h"
#include "playback/view_evidence.h"
#include "playback/view_motion_search.h"
#include "store/calendar_dlg.h"
#include "tree/view_groups.h"

// Set at the end of Create and cleared by the destructor only while it still points at this
// window.
CCameraViewDlg* g_pCameraViewDlg = nullptr;

namespace {

// Rect keeps edges; the QRect is built from the left, the top and the Rect's width and height.
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// The largest width and height among the monitors: the primary surface must
// cover the view wherever it is shown full screen.
QSize LargestScreenSize() {
  QSize size;
  // expandedTo keeps the larger width and the larger height separately, so screens of 1920x1080
  // and 1280x1440 give 1920x1440, a size no single monitor has.
  for (const QScreen* screen : QGuiApplication::screens()) size = size.expandedTo(screen->size());
  return size;
}

// Sunken frame of the number box: dark shadow above and left, highlight
// below and right, a dark grey line inside the upper left.
void DrawNumberFrame(QPainter& p, const QRect& box, const QPalette& pal) {
  const int l = box.left(), t = box.top(), r = box.right(), b = box.bottom();
  p.setPen(pal.color(QPalette::Shadow));
  p.drawLine(l, t, r, t);
  p.drawLine(l, t, l, b);
  p.setPen(pal.color(QPalette::Light));
  p.drawLine(l, b, r, b);
  p.drawLine(r, t, r, b);
  p.setPen(QColor(64, 64, 64));
  p.drawLine(l + 1, t + 1, r - 1, t + 1);
  p.drawLine(l + 1, t + 1, l + 1, b - 1);
}

}  // namespace

// The four references alias the view's own storage, so a write through them changes the view's
// page start or selection directly, without a layout. The menu handler reads m_nMenuSlot when the
// command runs, which is the slot contextMenuEvent stored.
CCameraViewDlg::CCameraViewDlg()
    : m_follower(std::make_unique<DayFollower>(m_view)),
      m_nFirstVisibleSlot(m_view.FirstVisibleSlotRef()),
      m_nSelectedSlot(m_view.SelectedSlotRef()),
      m_nSavedSplitMode(m_view.savedSplitMode),
      m_nSavedFirstVisibleSlot(m_view.savedFirstVisible),
      m_menu(std::make_unique<CPopupMenuWindow>()),
      m_viewMenu(std::make_unique<CPopupMenuWindow>()) {
  m_endTimer.setInterval(kEndOfPlaybackTimerMs);
  // The timer only restarts; OnEndOfPlaybackTimer stops it again, so each arming yields one stop.
  connect(&m_endTimer, &QTimer::timeout, this, &CCameraViewDlg::OnEndOfPlaybackTimer);
  m_menu->SetCommandHandler([this](int command) { OnMenuCommand(command, m_nMenuSlot); });
}

CCameraViewDlg::~CCameraViewDlg() {
  // The playback thread presents into the display and calls back into this
  // window: end it while both still exist, however long a stuck tick takes;
  // then the refresher's thread.
  m_view.Engine().StopPlayback();
  m_view.Engine().EndThread();
  // Only after the engine's thread has ended, so a playing tick can no longer merge the follower's
  // findings into a follower that is gone.
  m_follower.reset();
  // The view keeps these pointers but owns none of them; clearing them leaves it nothing that
  // points into this window or its display once they are destroyed.
  m_view.SetPresenter(nullptr);
  m_view.SetViewEvents(nullptr);
  m_view.SetCalendar(nullptr);
  if (g_pCameraViewDlg == this) g_pCameraViewDlg = nullptr;
}

int CCameraViewDlg::Create(QWidget* parent) {
  setParent(parent);
  // 8 points at the screen's vertical resolution, rounded as MulDiv does.
  m_font = QFont(QStringLiteral("Calibri"));
  // With +36 (half of 72) the division rounds to nearest: at 96 dpi, (768 + 36) / 72 = 11 pixels
  // for 10.67; at 120 dpi, 996 / 72 = 13 for 13.33. The max keeps the size at least 1.
  m_font.setPixelSize(std::max(1, (8 * logicalDpiY() + 36) / 72));
  m_font.setWeight(QFont::Normal);
  // The view has no presenter yet, so this first layout only sets the slot geometry; the page is
  // presented again once the display is attached.
  LayOut();

  m_display = std::make_unique<CViewDisplay>();
  if (m_surfaceFactory) m_display->SetSurfaceFactory(m_surfaceFactory);
  const QSize screen = LargestScreenSize();
  // Surfaces big enough for the largest monitor and the largest frame. On failure the window still
  // works: DrawSlot then fills each picture area with the palette's dark colour.
  if (!m_display->InitDisplay(this, CViewDisplay::kDrawingSurfaceCount, screen.width(),
                              screen.height(), kMaxFrameWidth, kMaxFrameHeight)) {
    ShowMessageBox("Display not initialized!");
  }
  m_zoomOn = LoadBitmapResource(kZoomOnBitmap);
  m_zoomOff = LoadBitmapResource(kZoomOffBitmap);
  // Without surfaces there is nowhere to put the logo: one message is enough.
  if (m_display->IsInitialized()) m_display->LoadLogo();

  m_view.SetPresenter(m_display.get());
  m_view.SetViewEvents(this);
  m_view.SetCalendar(this);
  // Before the first present, so a control panel that already exists is known from the start.
  WireControlPanel();
  m_pMotionSearch = new CViewMotionSearch(this);
  m_view.PresentPage();
  m_evidence = new CViewEvidence(*this);
  // What the refresher finds is merged here on the UI thread (or by the
  // playback thread while it plays).
  m_follower->Start([this] {
    // The callback can come from the refresher's thread; the queued call runs the merge on the UI
    // thread, and the null test skips it once the destructor has reset the follower.
    QMetaObject::invokeMethod(this, [this] {
      if (m_follower) m_follower->ApplyOnUiThread();
    }, Qt::QueuedConnection);
  });
  // Last, so code reaching the window through the global finds it fully wired.
  g_pCameraViewDlg = this;
  return 1;
}

// The control panel is created after the view; take it once it exists.
void CCameraViewDlg::WireControlPanel() {
  // Taken only once, only while nothing plays, so a running playback never sees its panel change.
  if (m_view.ControlPanel() == nullptr && g_pControlDlg != nullptr && !m_view.IsRunning())
    m_view.SetControlPanel(g_pControlDlg);
}

void CCameraViewDlg::LayOut() {
  m_view.Layout(Rect{0, 0, width(), height()});
  m_view.PresentPage();
  update();
}

void CCameraViewDlg::resizeEvent(QResizeEvent* event) {
  CPaneDlg::resizeEvent(event);
  LayOut();
}

void CCameraViewDlg::RedrawView() {
  m_view.PresentPage();
  update();
}

void CCameraViewDlg::RedrawSlot(int slot) {
  // Slot indexes the array unchecked; this guard also covers RedrawSlot(old) from a press.
  if (slot < 0 || slot >= kSlotCount) return;
  // Called with no view lock held, as ShowPage requires; the rectangle is read afterwards under
  // the layout lock, which the layout writes under.
  m_view.PresentSlot(slot);
  Rect r;
  {
    std::lock_guard<std::mutex> layout(m_view.LayoutLock());
    r = m_view.Slot(slot).rect;
  }
  // A slot off the page has an empty rectangle and needs no repaint.
  if (!r.IsEmpty()) update(ToQRect(r));
}

// --- operations ---

void CCameraViewDlg::SetSplitMode(int mode) {
  WireControlPanel();
  m_view.SetSplitMode(mode);
  RedrawView();
}

void CCameraViewDlg::PagePrev() {
  WireControlPanel();
  m_view.PagePrev();
  RedrawView();
}

void CCameraViewDlg::PageNext() {
  WireControlPanel();
  m_view.PageNext();
  RedrawView();
}

void CCameraViewDlg::SelectSlot(int index) {
  if (index < 0 || index >= kSlotCount) return;
  WireControlPanel();
  m_view.SelectSlot(index);
  update();
}

int CCameraViewDlg::SlotAtScreenPoint(const QPoint& screenPoint) {
  const QPoint p = mapFromGlobal(screenPoint);
  return m_view.SlotAt(p.x(), p.y());
}

void CCameraViewDlg::BindCamera(int slot, int serverIndex, int channel) {
  WireControlPanel();
  m_view.BindCamera(slot, serverIndex, channel);
  RedrawSlot(slot);
}

void CCameraViewDlg::BindCameraRange(int firstSlot, int serverIndex, int count) {
  WireControlPanel();
  m_view.BindCameraRange(firstSlot, serverIndex, count);
  RedrawView();
}

void CCameraViewDlg::BindViewItem(int groupIndex) {
  // A group index outside the list is ignored before anything is stopped or bound.
  if (groupIndex < 0 || groupIndex >= static_cast<int>(g_viewGroups.size())) return;
  WireControlPanel();
  // A copy: binding refreshes the calendar, which must not see the group
  // list change under it.
  const ViewGroup group = g_viewGroups[groupIndex];
  m_view.BindViewGroup(group);
  RedrawView();
}

void CCameraViewDlg::UnbindSlot(int slot) {
  WireControlPanel();
  // The slot's motion marks go before the binding they belong to.
  if (m_pMotionSearch) m_pMotionSearch->Clear(slot);
  m_view.UnbindSlot(slot);
  RedrawSlot(slot);
}

void CCameraViewDlg::UnbindAll() {
  WireControlPanel();
  // The pointer test is part of the loop condition, so without a motion search the loop runs zero
  // times.
  for (int slot = 0; m_pMotionSearch && slot < kSlotCount; ++slot) m_pMotionSearch->Clear(slot);
  m_view.UnbindAll();
  RedrawView();
}

// --- calendar ---

void CCameraViewDlg::ClearMonths() {
  if (g_pCalendarDlg) g_pCalendarDlg->ClearMonths();
}

void CCameraViewDlg::MergeMonths(const MonthList& months) {
  if (g_pCalendarDlg) g_pCalendarDlg->MergeMonths(months);
}

void CCameraViewDlg::RefreshMonth() {
  if (g_pCalendarDlg) g_pCalendarDlg->RefreshMonth();
}

void CCameraViewDlg::RefreshMarks() {
  if (g_pCalendarDlg) g_pCalendarDlg->RefreshMarks();
}

// --- end of playback ---

void CCameraViewDlg::OnPlaybackEnded() {
  // Playback thread: arm the timer on the UI thread; the QPointer drops the
  // call when the view is gone.
  QPointer<CCameraViewDlg> self(this);
  QMetaObject::invokeMethod(
      this, [self] {
        if (self) self->m_endTimer.start();
      },
      Qt::QueuedConnection);
}

void CCameraViewDlg::OnEndOfPlaybackTimer() {
  // Stopped first so a second timeout cannot repeat the stop.
  m_endTimer.stop();
  WireControlPanel();
  // The panel's Stop path when there is a panel, else the engine is stopped directly.
  if (IControlPanel* panel = m_view.ControlPanel()) {
    panel->OnStop();
  } else {
    m_view.Engine().StopPlayback();
  }
}

// --- painting ---

void CCameraViewDlg::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(m_font);
  painter.setBackgroundMode(Qt::TransparentMode);
  // Held for the whole paint so no layout can move a slot between its boxes being read and drawn.
  std::lock_guard<std::mutex> layout(m_view.LayoutLock());
  for (int i = 0; i < kSlotCount; ++i) DrawSlot(painter, i, m_view.Slot(i));
}

void CCameraViewDlg::DrawSlot(QPainter& painter, int index, const ViewSlot& slot) {
  const SlotSubRects& b = slot.boxes;
  // A slot off the page draws nothing; one too small for its boxes draws its
  // picture alone.
  if (slot.rect.IsEmpty() || b.picture.IsEmpty()) return;
  const QPalette& pal = palette();
  const QRect rect = ToQRect(slot.rect);

  // The picture area shows what the display last presented there: the
  // slot's picture or the empty look. The display covers all of it, so the
  // slot's face is filled only around it.
  const QRect picture = ToQRect(b.picture).adjusted(0, 0, -1, -1);
  const bool displayed = m_display != nullptr && m_display->IsInitialized() && !picture.isEmpty();
  painter.save();
  painter.setClipRect(rect);
  // Only the face around the picture is filled, so the fill never overdraws what PaintSlot puts in
  // the area.
  const QRegion face = displayed ? QRegion(rect) - QRegion(picture) : QRegion(rect);
  for (const QRect& r : face) painter.fillRect(r, pal.color(QPalette::Button));
  qDrawWinPanel(&painter, rect, pal, false);
  if (displayed) {
    m_display->PaintSlot(painter, index, picture);
  } else if (!picture.isEmpty()) {
    painter.fillRect(picture, pal.color(QPalette::Dark));
  }

  if (!b.numberBox.IsEmpty()) DrawSlotBoxes(painter, index, slot);

  if (index == m_view.SelectedSlot()) {
    // One pixel outside the unshrunk picture box on every side; each edge is a one-pixel fill, and
    // f.right() and f.bottom() are the last pixel column and row.
    const QRect f = ToQRect(b.picture).adjusted(-1, -1, 1, 1);
    const QColor red(255, 0, 0);
    painter.fillRect(QRect(f.left(), f.top(), f.width(), 1), red);
    painter.fillRect(QRect(f.left(), f.bottom(), f.width(), 1), red);
    painter.fillRect(QRect(f.left(), f.top(), 1, f.height()), red);
    painter.fillRect(QRect(f.right(), f.top(), 1, f.height()), red);
  }
  painter.restore();
}

// The number, label, "C", zoom and fourth boxes along the slot's bottom.
void CCameraViewDlg::DrawSlotBoxes(QPainter& painter, int index, const ViewSlot& slot) {
  const SlotSubRects& b = slot.boxes;
  const QPalette& pal = palette();
  const bool bound = slot.state == kSlotBound;
  painter.setPen(Qt::black);
  const QRect number = ToQRect(b.numberBox);
  DrawNumberFrame(painter, number, pal);
  painter.setPen(Qt::black);
  // Numbers shown are one-based: slot 0 is labelled "1".
  painter.drawText(number, Qt::AlignCenter | Qt::TextSingleLine, QString::number(index + 1));

  const QRect label = ToQRect(b.labelBox);
  if (!label.isEmpty()) {
    painter.save();
    // Intersected with the slot's clip so a long label cannot run into the boxes beside it.
    painter.setClipRect(label, Qt::IntersectClip);
    const QString text =
        bound ? QString::fromStdString(slot.label) : QStringLiteral("No camera");
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter.restore();
  }

  const QRect cBox = ToQRect(b.cBox);
  qDrawWinPanel(&painter, cBox, pal, true);
  if (bound) painter.drawText(cBox, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("C"));

  const QRect zoomBox = ToQRect(b.zoomBox);
  qDrawWinPanel(&painter, zoomBox, pal, true);
  if (bound) {
    const QImage& icon = slot.zoomOn ? m_zoomOn : m_zoomOff;
    // Two pixels in, inside the panel's border.
    if (!icon.isNull()) painter.drawImage(zoomBox.topLeft() + QPoint(2, 2), icon);
  }

  qDrawWinPanel(&painter, ToQRect(b.fourthBox), pal, true);
}

// --- mouse ---

void CCameraViewDlg::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    CPaneDlg::mousePressEvent(event);
    return;
  }
  setFocus(Qt::MouseFocusReason);
  WireControlPanel();
  const QPoint p = event->position().toPoint();
  const int slot = m_view.SlotAt(p.x(), p.y());
  // A hit below the page's first slot is ignored like a miss.
  if (slot < 0 || slot < m_view.FirstVisibleSlot()) return;

  // Reset on every press; the double-click handler reads it to swallow a double-click that began
  // on the zoom box.
  m_bBoxClicked = false;
  bool inPicture = false;
  {
    std::lock_guard<std::mutex> layout(m_view.LayoutLock());
    ViewSlot& s = m_view.Slot(slot);
    if (s.boxes.zoomBox.Contains(p.x(), p.y())) {
      if (s.zoomOn) {
        s.zoomOn = false;
      } else {
        // Turning zoom on starts from level 0 centred on the image; turning it off keeps the
        // centre and level.
        m_view.ResetZoomLocked(slot);
        s.zoomOn = true;
      }
      m_bBoxClicked = true;
    }
    inPicture = s.boxes.picture.Contains(p.x(), p.y());
  }

  const int old = m_view.SelectedSlot();
  // The selection frame moves, so both the old and the new slot are redrawn; a zoom toggle on the
  // selected slot redraws it alone.
  if (slot != old) {
    m_view.SelectSlot(slot);
    RedrawSlot(old);
    RedrawSlot(slot);
  } else if (m_bBoxClicked) {
    RedrawSlot(slot);
  }

  if (inPicture) {
    std::lock_guard<std::mutex> layout(m_view.LayoutLock());
    const ViewSlot& s = m_view.Slot(slot);
    m_bDragging = true;
    // The press point and the zoom centre at the press; every move computes the centre from these,
    // not from the last move.
    m_dragStart = p;
    m_nDragZoomX = s.zoomX;
    m_nDragZoomY = s.zoomY;
  }
}

void CCameraViewDlg::mouseMoveEvent(QMouseEvent* event) {
  if (!m_bDragging) return;
  const QPoint p = event->position().toPoint();
  const int slot = m_view.SelectedSlot();
  {
    std::lock_guard<std::mutex> layout(m_view.LayoutLock());
    ViewSlot& s = m_view.Slot(slot);
    const int areaWidth = s.boxes.picture.Width();
    const int areaHeight = s.boxes.picture.Height();
    // Nothing pans without zoom, and an empty area would make the divisions below divide by zero.
    if (!s.zoomOn || areaWidth <= 0 || areaHeight <= 0) return;
    int imageWidth = 0, imageHeight = 0;
    {
      std::lock_guard<std::mutex> image(s.imageMutex);
      imageWidth = s.imageWidth;
      imageHeight = s.imageHeight;
    }
    // The pointer's travel scaled from area to image pixels: a 1280-wide image in a 640-wide area
    // moved 10 pixels right gives a centre 20 image pixels right of where the drag began. The
    // 64-bit product cannot overflow.
    s.zoomX = static_cast<int>(static_cast<int64_t>(p.x() - m_dragStart.x()) * imageWidth / areaWidth) +
              m_nDragZoomX;
    s.zoomY = static_cast<int>(static_cast<int64_t>(p.y() - m_dragStart.y()) * imageHeight / areaHeight) +
              m_nDragZoomY;
  }
  // While playing, the next tick shows the new centre.
  if (!m_view.IsRunning()) RedrawSlot(slot);
}

void CCameraViewDlg::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) m_bDragging = false;
  CPaneDlg::mouseReleaseEvent(event);
}

void CCameraViewDlg::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  m_bDragging = false;
  // The zoom box was hit by the press that made this double-click: no single-view switch.
  if (m_bBoxClicked) {
    m_bBoxClicked = false;
    return;
  }
  const QPoint p = event->position().toPoint();
  ToggleSingleView(m_view.SlotAt(p.x(), p.y()));
}

void CCameraViewDlg::ToggleSingleView(int slot) {
  // Entering single view saves the mode and page start, makes the clicked slot the page start and
  // asks for mode 0; leaving restores the saved page and mode, and does nothing while either saved
  // value is still -1.
  if (m_view.SplitMode() != 0) {
    if (slot < 0 || slot < m_view.FirstVisibleSlot()) return;
    m_nSavedSplitMode = m_view.SplitMode();
    m_nSavedFirstVisibleSlot = m_view.FirstVisibleSlot();
    m_nFirstVisibleSlot = slot;
    RequestSplitMode(0);
  } else {
    if (m_nSavedSplitMode < 0 || m_nSavedFirstVisibleSlot < 0) return;
    m_nFirstVisibleSlot = m_nSavedFirstVisibleSlot;
    RequestSplitMode(m_nSavedSplitMode);
  }
}

void CCameraViewDlg::wheelEvent(QWheelEvent* event) {
  const int slot = m_view.SelectedSlot();
  {
    std::lock_guard<std::mutex> layout(m_view.LayoutLock());
    ViewSlot& s = m_view.Slot(slot);
    if (s.state != kSlotBound || !s.zoomOn) return;
    // A delta of zero or less steps the level up and a positive delta steps it down, clamped to
    // kZoomLevelMin..kZoomLevelMax; a purely horizontal wheel counts as a step up.
    if (event->angleDelta().y() <= 0) {
      s.zoomLevel = std::min(s.zoomLevel + 1, kZoomLevelMax);
    } else {
      s.zoomLevel = std::max(s.zoomLevel - 1, kZoomLevelMin);
    }
  }
  event->accept();
  if (!m_view.IsRunning()) RedrawSlot(slot);
}

void CCameraViewDlg::RequestSplitMode(int mode) {
  // Through the main window when there is one, so its saved-mode logic runs; otherwise straight to
  // this window.
  if (g_pMainDlg) {
    g_pMainDlg->SetSplitMode(mode);
  } else {
    SetSplitMode(mode);
  }
}

// --- context menu ---

void CCameraViewDlg::contextMenuEvent(QContextMenuEvent* event) {
  const QPoint p = event->pos();
  const int slot = m_view.SlotAt(p.x(), p.y());
  bool slotBound = false;
  if (slot >= 0) {
    std::lock_guard<std::mutex> layout(m_view.LayoutLock());
    slotBound = m_view.Slot(slot).state == kSlotBound;
  }
  const bool anyBound = m_view.AnySlotBound();
  // Kept for the menu's command handler, which runs after this method returns; -1 when the point
  // hits no slot.
  m_nMenuSlot = slot;

  const QColor face = palette().color(QPalette::Button);
  m_viewMenu->Create(kSplitMenuImageBitmap);
  m_viewMenu->SetBackgroundColor(face);
  for (int mode = 0; mode < kSplitModeCount; ++mode)
    m_viewMenu->AddItem(0, SplitModeMenuText(mode), kCmdSplitMode0 + mode, mode);

  m_menu->Create(kMenuImageBitmap);
  m_menu->SetBackgroundColor(face);
  if (slotBound) m_menu->AddItem(0, QStringLiteral("Disconnect"), kCmdDisconnect, 1);
  if (anyBound) m_menu->AddItem(0, QStringLiteral("Disconnect all"), kCmdDisconnectAll, 2);
  if (slotBound || anyBound) m_menu->AddSeparator();
  if (m_evidence) {
    // Evidence of the slot under the pointer, else of the selected slot.
    const int target = slot >= 0 ? slot : m_view.SelectedSlot();
    const unsigned disabled = kPopupGreyed | kPopupNotSelectable;
    m_menu->AddItem(m_evidence->CanSnapshot(target) ? 0 : disabled, QStringLiteral("Save snapshot..."),
                    kCmdSaveSnapshot, -1);
    m_menu->AddItem(m_evidence->CanExport() ? 0 : disabled, QStringLiteral("Export..."), kCmdExport, -1);
    m_menu->AddSeparator();
  }
  if (m_pMotionSearch && slotBound) {
    if (m_pMotionSearch->CanSearch(slot)) m_menu->AddItem(0, QStringLiteral("Motion search..."), kCmdMotionSearch, -1);
    if (m_pMotionSearch->HasMarks(slot)) {
      m_menu->AddItem(0, QStringLiteral("Next motion (Ctrl+Shift+Right)"), kCmdNextMotion, -1);
      m_menu->AddItem(0, QStringLiteral("Previous motion (Ctrl+Shift+Left)"), kCmdPrevMotion, -1);
      m_menu->AddItem(0, QStringLiteral("Clear motion search"), kCmdClearMotion, -1);
    }
    // A separator only when at least one motion item was added above it.
    if (m_pMotionSearch->CanSearch(slot) || m_pMotionSearch->HasMarks(slot)) m_menu->AddSeparator();
  }
  m_menu->AddSubmenu(0, QStringLiteral("View"), m_viewMenu.get(), 9);
  m_menu->AddItem(0, QStringLiteral("Full screen"), kCmdFullScreen, 7);
  m_menu->AddSeparator();
  m_menu->AddItem(0, QStringLiteral("Exit"), kCmdExit, 3);

  const QPoint global = event->globalPos();
  m_menu->Show(global.x(), global.y(), this, false);
  event->accept();
}

void CCameraViewDlg::OnMenuCommand(int command, int slot) {
  switch (command) {
    case kCmdDisconnect:
      UnbindSlot(slot);
      break;
    case kCmdDisconnectAll:
      UnbindAll();
      break;
    case kCmdSingle:
      if (m_view.SplitMode() != 0) {
        m_nSavedSplitMode = m_view.SplitMode();
        m_nSavedFirstVisibleSlot = m_view.FirstVisibleSlot();
        if (slot >= 0) m_nFirstVisibleSlot = slot;
      }
      RequestSplitMode(0);
      break;
    case kCmdFullScreen:
      // In single view with a saved page, the page start returns to it and the slots are laid out
      // before the full-screen switch; the mode stays 0.
      if (m_view.SplitMode() == 0 && m_nSavedFirstVisibleSlot >= 0) {
        m_nFirstVisibleSlot = m_nSavedFirstVisibleSlot;
        LayOut();
      }
      if (g_pMainDlg) g_pMainDlg->ToggleFullScreen();
      break;
    case kCmdExit:
      if (g_pMainDlg) g_pMainDlg->OnCancel();
      break;
    case kCmdSaveSnapshot:
      if (m_evidence) m_evidence->SaveSnapshot(slot >= 0 ? slot : m_view.SelectedSlot(), true);
      break;
    case kCmdExport:
      if (m_evidence) m_evidence->OpenExportDialog(slot >= 0 ? slot : m_view.SelectedSlot());
      break;
    case kCmdMotionSearch:
      if (m_pMotionSearch) m_pMotionSearch->Begin(slot);
      break;
    case kCmdNextMotion:
    case kCmdPrevMotion:
      // The clicked slot becomes selected before the seek.
      if (slot >= 0 && slot != m_view.SelectedSlot()) SelectSlot(slot);
      if (m_pMotionSearch) m_pMotionSearch->SeekMotion(command == kCmdNextMotion);
      break;
    case kCmdClearMotion:
      if (m_pMotionSearch) m_pMotionSearch->Clear(slot);
      break;
    default:
      // The other modes: from "Single", back to the page it was entered from.
      if (command > kCmdSingle && command < kCmdSplitMode0 + kSplitModeCount) {
        if (m_view.SplitMode() == 0 && m_nSavedFirstVisibleSlot >= 0)
          m_nFirstVisibleSlot = m_nSavedFirstVisibleSlot;
        RequestSplitMode(command - kCmdSplitMode0);
      }
      break;
  }
}

QString CCameraViewDlg::SplitModeMenuText(int mode) {
  static const char* const kTexts[kSplitModeCount] = {
      "Single",       "Regular 2x2",  "Regular 3x3",  "Regular 4x4",
      "Regular 5x5",  "Regular 6x6",  "Regular 7x7",  "Regular 8x8",
      "1 + 5 panes",  "1 + 7 panes",  "2 + 8 panes",  "1 + 12 panes"};
  // A mode outside 0..kSplitModeCount-1 gives an empty string.
  return mode >= 0 && mode < kSplitModeCount ? QString::fromLatin1(kTexts[mode]) : QString();
}
