/*
 * Builds the playback control pane and carries input between its widgets and the view core's
 * playback engine. The constructor makes the 34 buttons and the labels. Create runs OnInitDialog,
 * which loads the button pictures, wires the clicks, sets the tooltips and makes the time-bar
 * surface, and then attaches the view core. OnSize picks a bar layout for the pane width and
 * places the controls. The time-bar setters update state under m_lock, render into m_memImage and
 * queue a repaint. paintEvent copies that image out, and a left click on the bar seeks the engine
 * while playback is stopped.
 */
#include "playback/control_dlg.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QToolTip>

#include "app/simple_button.h"
#include "playback/camera_view.h"
#include "playback/camera_view_dlg.h"
#include "playback/live_edge_label.h"
#include "playback/playback_engine.h"
#include "playback/time_bar_motion_painter.h"

CControlDlg* g_pControlDlg = nullptr;

namespace {

// Ids 1010 through 1043, so kLastId - kFirstId + 1 is 34, which matches the size of m_pButtons and
// the length of kButtonBitmaps.
constexpr int kFirstId = CControlDlg::kIdPrevFrame;
constexpr int kLastId = CControlDlg::kIdDirectionPositive;

// Bitmap strip of each button, in id order 1010-1043. Both signs of a speed
// share a picture.
constexpr int kButtonBitmaps[kLastId - kFirstId + 1] = {
    177, 158, 178, 157,                           // prev frame, play, stop, next frame
    167, 166, 165, 164, 163, 162, 161,            // -64X .. -1X
    161, 162, 163, 164, 165, 166, 168,            // 1X .. 64X
    175, 174, 173, 172, 171, 170, 169,            // -64XT .. -1XT
    169, 170, 171, 172, 173, 174, 176,            // 1XT .. 64XT
    159, 160,                                     // direction negative, positive
};

// x of the speed button of index i relative to the control column.
int SpeedButtonOffset(int index) { return index == 0 ? 0 : index == 13 ? 117 : 9 + 9 * (index - 1); }
// Index 13 is one pixel wider: it starts at 117 and ends at 127, closing the 128-pixel column that
// the labels span. Index 12, for example, sits at 9 + 9 * 11 = 108 and ends at 117.
int SpeedButtonWidth(int index) { return index == 13 ? 10 : 9; }

// The label is parented to `parent`, so that widget owns it and deletes it.
QLabel* MakeStatic(QWidget* parent, const QString& text, Qt::Alignment alignment) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(alignment);
  return label;
}

// The dialog font (8 points), made smaller where the substituted face is too
// wide for the fixed label boxes: "PLAYBACK SPEED:" must fit in 90 pixels.
QFont StaticFont() {
  // Steps down by half points from 8 and keeps the first size at which the text fits. If none
  // fits, the loop leaves the font at 5.5 points, the last size it set.
  QFont font(QStringLiteral("Arial"));
  for (qreal points = 8; points > 5; points -= 0.5) {
    font.setPointSizeF(points);
    if (QFontMetrics(font).horizontalAdvance(QStringLiteral("PLAYBACK SPEED:")) <= 89) break;
  }
  return font;
}

}  // namespace

CControlDlg::CControlDlg() {
  // Only the widgets are made here; their pictures, connections and tooltips come later in
  // OnInitDialog.
  for (int id = kFirstId; id <= kLastId; ++id) m_pButtons[id - kFirstId] = new CSimpleButton(id, this);
  m_pSpeedLabel = MakeStatic(this, QStringLiteral("PLAYBACK SPEED:"), Qt::AlignLeft | Qt::AlignVCenter);
  m_pSpeedReadout = MakeStatic(this, QStringLiteral("1X"), Qt::AlignRight | Qt::AlignVCenter);
  m_pTimeLabel = MakeStatic(this, QStringLiteral("CURRENT TIME:"), Qt::AlignLeft | Qt::AlignVCenter);
  const QFont font = StaticFont();
  for (QLabel* label : {m_pSpeedLabel, m_pSpeedReadout, m_pTimeLabel}) label->setFont(font);
  m_pLiveLabel = new CLiveEdgeLabel(this);
}

// Clears the global only if it still points at this panel, so a newer panel published there is
// kept.
CControlDlg::~CControlDlg() {
  if (g_pControlDlg == this) g_pControlDlg = nullptr;
  // A pane's core is gone once the pane is; the pane may also have wired
  // itself to this panel.
  CCameraView* paneView = g_pCameraViewDlg ? &g_pCameraViewDlg->Core() : nullptr;
  // A pointer taken from the pane is stale once the pane or its core has changed, so it is dropped
  // before the global is consulted again.
  if (m_bViewOfPane && m_pView != paneView) m_pView = nullptr;
  if (!m_pView) m_pView = paneView;
  if (m_pView && m_pView->ControlPanel() == this) {
    // The playback thread calls into the panel: end it before the panel goes,
    // however long a stuck tick takes.
    m_pView->Engine().StopPlayback();
    // Stopping the playback and ending the thread come before the unregistering, so no tick can
    // still reach this panel through the view once it is gone.
    m_pView->Engine().EndThread();
    m_pView->SetControlPanel(nullptr);
  }
}

int CControlDlg::Create(QWidget* parent) {
  setParent(parent);
  // The set-up comes before View(), so the panel is fully wired before the view core learns of it.
  OnInitDialog();
  View();
  g_pControlDlg = this;
  return 1;
}

void CControlDlg::AttachView(CCameraView* view) {
  m_pView = view;
  // Marks the view as one supplied by the caller. View() sets the flag back to 1 after its own
  // AttachView call.
  m_bViewOfPane = 0;
  if (m_pView) m_pView->SetControlPanel(this);
}

CCameraView* CControlDlg::View() {
  // Attaches lazily: a panel made before the camera view pane picks up the pane's core on its
  // first use.
  if (!m_pView && g_pCameraViewDlg) {
    AttachView(&g_pCameraViewDlg->Core());
    m_bViewOfPane = 1;
  }
  return m_pView;
}

void CControlDlg::OnInitDialog() {
  // Guards against a second set-up, which would connect every button twice.
  if (m_bInitialized) return;
  for (int id = kFirstId; id <= kLastId; ++id) Button(id)->LoadImageStrip(kButtonBitmaps[id - kFirstId], 4);
  for (int i = 0; i < kSpeedCount; ++i) {
    m_pSpeedButtons[i] = Button(kIdFirstSpeed + i);
    CSimpleButton* speed = m_pSpeedButtons[i];
    // `i` is captured by value, so each speed button selects its own index.
    connect(speed, &QAbstractButton::clicked, this, [this, i] { SelectSpeedIndex(i); });
    CSimpleButton* momentary = Button(kIdFirstMomentary + i);
    momentary->SetNotifyOnPress(1);
    connect(momentary, &QAbstractButton::clicked, this, &CControlDlg::OnMomentarySpeedClick);
  }
  connect(Button(kIdPrevFrame), &QAbstractButton::clicked, this, &CControlDlg::OnPrevFrame);
  connect(Button(kIdPlay), &QAbstractButton::clicked, this, &CControlDlg::OnPlay);
  connect(Button(kIdStop), &QAbstractButton::clicked, this, &CControlDlg::OnStop);
  connect(Button(kIdNextFrame), &QAbstractButton::clicked, this, &CControlDlg::OnNextFrame);
  connect(Button(kIdDirectionNegative), &QAbstractButton::clicked, this, &CControlDlg::OnDirectionNegative);
  connect(Button(kIdDirectionPositive), &QAbstractButton::clicked, this, &CControlDlg::OnDirectionPositive);
  m_bInitialized = 1;

  // A disabled speed button marks the selected speed. It starts at index 7, the first index of the
  // positive half.
  m_pSpeedButtons[m_nSelectedSpeedIndex]->setEnabled(false);
  Button(kIdStop)->setEnabled(false);
  SetToolTips();

  // The image is made under the lock because renders from the playback thread read m_memImage.
  m_renderer.Load(logicalDpiY());
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_memImage = m_renderer.MakeSurface();
  }
  // OnSize returns early until m_bInitialized is set, so a size that arrived before this point is
  // applied here.
  OnSize(width());  // a pane sized before its set-up is laid out now
}

void CControlDlg::SetToolTips() {
  // The keys are the main window's (CMainKeyMap).
  Button(kIdPrevFrame)->setToolTip(QStringLiteral("Previous frame (Left)"));
  Button(kIdPlay)->setToolTip(QStringLiteral("Play (Space)"));
  Button(kIdStop)->setToolTip(QStringLiteral("Stop (Space)"));
  Button(kIdNextFrame)->setToolTip(QStringLiteral("Next frame (Right)"));
  for (int i = 0; i < kSpeedCount; ++i) {
    const QString speed = QString::asprintf("%dX", SpeedFromIndex(i));
    Button(kIdFirstSpeed + i)->setToolTip(speed);
    Button(kIdFirstMomentary + i)->setToolTip(QStringLiteral("momentary ") + speed);
  }
  Button(kIdDirectionNegative)->setToolTip(QStringLiteral("Play backwards (Backspace)"));
  Button(kIdDirectionPositive)->setToolTip(QStringLiteral("Play forwards (Backspace)"));
  const QString speedKeys = QStringLiteral("Playback speed: + faster, - slower, Backspace reverses");
  m_pSpeedLabel->setToolTip(speedKeys);
  m_pSpeedReadout->setToolTip(speedKeys);
}

CSimpleButton* CControlDlg::Button(int id) const {
  // Any id outside 1010-1043 gives null rather than reading outside the array.
  return id >= kFirstId && id <= kLastId ? m_pButtons[id - kFirstId] : nullptr;
}

int CControlDlg::BarMode() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_nBarMode;
}

int CControlDlg::ColumnLeft() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_nX;
}

int CControlDlg::BarLeft() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_nBarLeft;
}

// --- speed ---

void CControlDlg::ShowSpeed(int multiplier) {
  // The atomic is stored before the readout changes; the playback thread picks up the new value on
  // its next tick.
  m_nSpeed.store(multiplier);
  m_pSpeedReadout->setText(QString::asprintf("%dX", multiplier));
}

void CControlDlg::SelectSpeedIndex(int index) {
  // An index outside 0-13 is ignored, and the current selection stays.
  if (index < 0 || index >= kSpeedCount) return;
  // Re-enables the old button before disabling the new one, so that reselecting the same index
  // leaves it disabled.
  m_pSpeedButtons[m_nSelectedSpeedIndex]->setEnabled(true);
  m_nSelectedSpeedIndex = index;
  m_pSpeedButtons[index]->setEnabled(false);
  ShowSpeed(SpeedFromIndex(index));
}

// Puts the speed and the readout back to the multiplier of the selected index.
void CControlDlg::OnMomentarySpeedClick() { ShowSpeed(SpeedFromIndex(m_nSelectedSpeedIndex)); }

void CControlDlg::OnDirectionNegative() {
  // Indices 0-6 are one half of the speed table and 7-13 the other; 13 - i picks the mirrored
  // button. For example, index 9 becomes 4, while index 3 is already in the lower half and is left
  // as it is.
  if (m_nSelectedSpeedIndex >= 7) SelectSpeedIndex(13 - m_nSelectedSpeedIndex);
}

void CControlDlg::OnDirectionPositive() {
  if (m_nSelectedSpeedIndex <= 6) SelectSpeedIndex(13 - m_nSelectedSpeedIndex);
}

// --- transport ---

void CControlDlg::OnPrevFrame() {
  if (CCameraView* view = View()) view->Engine().StepToPrevFrame();
}

void CControlDlg::OnNextFrame() {
  if (CCameraView* view = View()) view->Engine().StepToNextFrame();
}

void CControlDlg::OnPlay() {
  // While playing, the frame-step and play buttons are disabled and only stop is enabled. The
  // buttons change before the engine starts.
  Button(kIdPrevFrame)->setEnabled(false);
  Button(kIdPlay)->setEnabled(false);
  Button(kIdNextFrame)->setEnabled(false);
  Button(kIdStop)->setEnabled(true);
  if (CCameraView* view = View()) view->Engine().StartPlayback();
}

void CControlDlg::OnStop() {
  // Returns the buttons to idle before stopping the engine. This runs without m_lock, since the
  // playback thread may be waiting for it.
  Button(kIdPrevFrame)->setEnabled(true);
  Button(kIdPlay)->setEnabled(true);
  Button(kIdNextFrame)->setEnabled(true);
  Button(kIdStop)->setEnabled(false);
  if (CCameraView* view = View()) view->Engine().StopPlayback();
}

// --- time display ---

void CControlDlg::SetCurrentTime(const Instant& t) {
  // May run on the playback thread; the render happens under the lock, and the repaint is queued
  // by PresentTimeBar when needed.
  std::lock_guard<std::mutex> lock(m_lock);
  m_currentTime = t;
  m_bTimeSet = 1;
  RenderTimeBar();
  PresentTimeBar();
}

void CControlDlg::ClearCurrentTime() {
  std::lock_guard<std::mutex> lock(m_lock);
  m_bTimeSet = 0;
  RenderTimeBar();
  PresentTimeBar();
}

void CControlDlg::SetSelectedSlot(int slot) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_nSelectedRow = slot;
  RenderTimeBar();
  PresentTimeBar();
}

void CControlDlg::SetDayMap(int slot, const uint16_t* dayMap) {
  // Called while stopped; the lock only keeps a render on another thread
  // from reading marks half rebuilt.
  std::lock_guard<std::mutex> lock(m_lock);
  m_marks.SetDayMap(slot, dayMap);
  // Motion marks belong to the day that was shown, so loading a new day map drops them for that
  // slot.
  m_motionMarks.Clear(slot);
}

void CControlDlg::SetMotionMarks(int slot, std::vector<uint16_t> seconds) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_motionMarks.SetMarks(slot, std::move(seconds));
  RenderTimeBar();
  PresentTimeBar();
}

void CControlDlg::ClearMotionMarks(int slot) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_motionMarks.Clear(slot);
  RenderTimeBar();
  PresentTimeBar();
}

bool CControlDlg::HasMotionMarks(int slot) const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_motionMarks.HasMarks(slot);
}

std::optional<int> CControlDlg::FindMotion(int slot, int secondOfDay, bool forward) const {
  std::lock_guard<std::mutex> lock(m_lock);
  return forward ? m_motionMarks.Next(slot, secondOfDay) : m_motionMarks.Prev(slot, secondOfDay);
}

void CControlDlg::UpdateDayMap(int slot, const std::function<void()>& write) {
  std::lock_guard<std::mutex> lock(m_lock);
  // The write and the rebuild run under the same lock, so no render sees the map half updated.
  write();
  // Passes the slot's own map back in to rebuild its minute and hour marks from the new seconds.
  m_marks.SetDayMap(slot, m_marks.DayMapOf(slot));
  RenderTimeBar();
  PresentTimeBar();
}

void CControlDlg::SetLiveEdge(bool atEdge) {
  // When the edge is left, only the label changes and the selected speed stays as it is.
  m_pLiveLabel->SetLive(atEdge);
  if (!atEdge) return;
  // Following the recorder goes on at 1X: show that speed as the selected one.
  QMetaObject::invokeMethod(
      this, [this] { SelectSpeedIndex(SpeedIndexOf(1)); }, Qt::QueuedConnection);
}

void CControlDlg::RenderTimeBar() {
  TimeBarState state;
  state.mode = m_nBarMode;
  // The rows follow the selected slot: they show its group of four slots.
  state.firstSlot = TimeBarFirstSlot(m_nSelectedRow);
  // The row index is relative to the first slot of the group shown, which TimeBarFirstSlot works
  // out from the selected slot.
  state.selectedRow = m_nSelectedRow - state.firstSlot;
  state.timeSet = m_bTimeSet != 0;
  state.hour = m_currentTime.wHour;
  state.minute = m_currentTime.wMinute;
  state.second = m_currentTime.wSecond;
  m_renderer.Render(m_memImage, state, m_marks, &m_motionMarks);
}

void CControlDlg::PresentTimeBar() {
  // The bar and the clock box are worked out here under the caller's lock and captured by value,
  // so the queued lambda reads no shared fields.
  const QRect bar(m_nBarLeft, m_nBarTop, m_renderer.BarWidth(m_nBarMode), kTimeBarHeight);
  const QRect box(m_nX, m_nY + 114, kTimeBoxWidth, kTimeBoxHeight);
  // update() may only be called on the UI thread, so it is called directly there and queued from
  // any other thread.
  if (QThread::currentThread() == thread()) {
    update(bar);
    update(box);
    return;
  }
  // Widgets belong to the UI thread: ask it to repaint.
  QMetaObject::invokeMethod(
      this, [this, bar, box] {
        update(bar);
        update(box);
      },
      Qt::QueuedConnection);
}

// --- window messages ---

void CControlDlg::LayoutControls(int x, int y) {
  // The column is a vertical stack: transport at y, speed text at y+30, speed rows at y+44 and
  // y+61, direction at y+79, time text at y+98, and the clock box drawn at y+114.
  Button(kIdPrevFrame)->setGeometry(x, y, 25, 25);
  Button(kIdPlay)->setGeometry(x + 34, y, 25, 25);
  Button(kIdStop)->setGeometry(x + 68, y, 25, 25);
  Button(kIdNextFrame)->setGeometry(x + 102, y, 25, 25);
  m_pSpeedLabel->setGeometry(x, y + 30, 90, 12);
  m_pSpeedReadout->setGeometry(x + 90, y + 30, 38, 12);
  for (int i = 0; i < kSpeedCount; ++i) {
    const int left = x + SpeedButtonOffset(i);
    Button(kIdFirstSpeed + i)->setGeometry(left, y + 44, SpeedButtonWidth(i), 17);
    Button(kIdFirstMomentary + i)->setGeometry(left, y + 61, SpeedButtonWidth(i), 17);
  }
  Button(kIdDirectionNegative)->setGeometry(x + 1, y + 79, 62, 11);
  Button(kIdDirectionPositive)->setGeometry(x + 64, y + 79, 62, 11);
  m_pTimeLabel->setGeometry(x, y + 98, 128, 12);
  // Right of the "CURRENT TIME:" text, above the clock's last digits.
  m_pLiveLabel->setGeometry(x + 88, y + 98, 40, 12);
}

void CControlDlg::resizeEvent(QResizeEvent* event) {
  CPaneDlg::resizeEvent(event);
  OnSize(width());
}

void CControlDlg::OnSize(int cx) {
  if (!m_bInitialized) return;
  const TimeBarLayout layout = ChooseTimeBarLayout(cx, m_renderer.BarWidths());
  // Widgets are placed outside the lock; only the layout fields that renders read are written
  // under it.
  LayoutControls(layout.x, m_nY);
  std::lock_guard<std::mutex> lock(m_lock);
  m_nBarMode = layout.mode;
  m_nX = layout.x;
  m_nBarLeft = layout.barLeft;
  RenderTimeBar();
}

void CControlDlg::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  std::lock_guard<std::mutex> lock(m_lock);
  // Nothing is drawn before OnInitDialog has made the surface.
  if (m_memImage.isNull()) return;
  // The image holds the bar in its top kTimeBarHeight rows and the clock box below them, and each
  // is copied to its own place.
  painter.drawImage(QPoint(m_nBarLeft, m_nBarTop), m_memImage,
                    QRect(0, 0, m_renderer.BarWidth(m_nBarMode), kTimeBarHeight));
  painter.drawImage(QPoint(m_nX, m_nY + 114), m_memImage,
                    QRect(0, kTimeBarHeight, kTimeBoxWidth, kTimeBoxHeight));
}

void CControlDlg::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QPoint at = event->position().toPoint();
    SeekByClick(at.x(), at.y());
  }
  CPaneDlg::mousePressEvent(event);
}

bool CControlDlg::event(QEvent* event) {
  // Only tooltip events are handled here; every other event goes to the base class.
  if (event->type() != QEvent::ToolTip) return CPaneDlg::event(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  QRect bar;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    bar = QRect(m_nBarLeft, m_nBarTop, m_renderer.BarWidth(m_nBarMode), kTimeBarHeight);
  }
  if (bar.contains(help->pos())) {
    QToolTip::showText(help->globalPos(), TimeBarLegend(), this, bar);
  } else {
    QToolTip::hideText();
    // Outside the bar the event is ignored, so the buttons' own tooltips are not covered by the
    // legend.
    event->ignore();
  }
  return true;
}

void CControlDlg::SeekByClick(int x, int y) {
  CCameraView* view = View();
  // Seeking by click works only while playback is stopped and a time is shown.
  if (!view || view->IsRunning()) return;
  Instant now;
  int mode = 0;
  int barLeft = 0;
  int firstSlot = 0;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_bTimeSet) return;
    now = m_currentTime;
    mode = m_nBarMode;
    barLeft = m_nBarLeft;
    firstSlot = TimeBarFirstSlot(m_nSelectedRow);
  }
  // The click is made relative to the bar's top-left corner before the cell lookup.
  const std::optional<TimeBarCell> cell = TimeBarCellAt(mode, x - barLeft, y - m_nBarTop);
  if (!cell) return;
  const std::optional<TimeBarTarget> target = ResolveTimeBarClick(m_marks, *cell, now.wHour, now.wMinute, firstSlot);
  if (!target) return;

  // The date travels with the current time; the time of day is the cell's.
  Instant t = now;
  t.wHour = static_cast<uint16_t>(target->hour);
  t.wMinute = static_cast<uint16_t>(target->minute);
  t.wSecond = static_cast<uint16_t>(target->second);
  t.wMilliseconds = 0;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_nSelectedRow = target->slot;
  }
  // The row is moved to the target slot before the seek, so the bar follows the clicked slot.
  view->Engine().SeekTo(t, target->slot, true, true);
}
