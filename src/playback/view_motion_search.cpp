/*
 * Runs a motion search from a rectangle the operator drags over a slot's picture and seeks through
 * the seconds it marks. Begin records the slot in m_nSlot and starts the overlay, a child of the
 * view; the overlay's chosen callback leads to OnRegionChosen, and its cancel callback forgets the
 * slot. OnRegionChosen stops playback, turns the drawn rectangle into a region of the decoded
 * image, and hands the slot's day files to the modal search dialog; accepted marks go to the
 * global control dialog. SeekMotion reads those marks back for the selected slot, or for the slot
 * searched last.
 */
#include "playback/view_motion_search.h"

#include <QApplication>
#include <QShortcut>

#include "playback/camera_view_dlg.h"
#include "playback/control_dlg.h"
#include "playback/motion_region_geometry.h"
#include "playback/motion_region_overlay.h"
#include "playback/motion_search_dlg.h"
#include "playback/picture_geometry.h"
#include "playback/playback_engine.h"

CViewMotionSearch::CViewMotionSearch(CCameraViewDlg* view)
    : QObject(view), m_pView(view), m_pOverlay(new CMotionRegionOverlay(view)) {
  m_pOverlay->onChosen = [this](const QRect& r) { OnRegionChosen(r); };
  m_pOverlay->onCancelled = [this] { m_nSlot = -1; };
  m_pNext = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Right), view, [this] { SeekMotion(true); });
  m_pPrev = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Left), view, [this] { SeekMotion(false); });
  m_pNext->setContext(Qt::WindowShortcut);
  m_pPrev->setContext(Qt::WindowShortcut);
  // The default runner; SetDialogRunner can replace it.
  m_runDialog = [](CMotionSearchDlg& dlg) { return dlg.exec(); };
}

CViewMotionSearch::~CViewMotionSearch() = default;

bool CViewMotionSearch::CanSearch(int slot) {
  if (slot < 0 || slot >= kSlotCount) return false;
  CCameraView& core = m_pView->Core();
  if (!core.Day().dayLoaded) return false;
  ViewSlot& s = core.Slot(slot);
  // The day follower adds files under the frame lock while playing.
  std::lock_guard<std::mutex> frame(s.frameMutex);
  std::lock_guard<std::mutex> layout(core.LayoutLock());
  return s.state == kSlotBound && !s.recordings.dayFiles.empty() && !s.boxes.picture.IsEmpty();
}

void CViewMotionSearch::Begin(int slot) {
  if (!CanSearch(slot)) return;
  Rect area;
  {
    std::lock_guard<std::mutex> layout(m_pView->Core().LayoutLock());
    area = m_pView->Core().Slot(slot).boxes.picture;
  }
  m_nSlot = slot;
  // The rectangle is one pixel narrower and shorter than the box, as the display paints it: Width
  // 100 gives 99.
  m_pOverlay->Start(QRect(area.left, area.top, area.Width() - 1, area.Height() - 1));
}

bool CViewMotionSearch::IsDrawing() const { return m_pOverlay->IsActive(); }

void CViewMotionSearch::OnRegionChosen(const QRect& drawn) {
  const int slot = m_nSlot;
  // Cleared first so a repeated callback finds no slot; CanSearch is checked again since the slot
  // may have changed while drawing.
  m_nSlot = -1;
  if (!CanSearch(slot)) return;
  CCameraView& core = m_pView->Core();
  // The slot's recordings are the playback thread's while it runs.
  core.StopIfRunning();
  // Where the picture shows the image (fitted, perhaps zoomed), as the
  // display draws it.
  std::optional<RegionFractions> region;
  std::vector<RecordingFileEntry> files;
  std::string label;
  {
    std::lock_guard<std::mutex> layout(core.LayoutLock());
    ViewSlot& s = core.Slot(slot);
    // W and H match the overlay's rectangle, one less than the box.
    const int W = s.boxes.picture.Width() - 1, H = s.boxes.picture.Height() - 1;
    int w = 0, h = 0;
    {
      // The image lock nests inside the layout lock, as the innermost view lock.
      std::lock_guard<std::mutex> image(s.imageMutex);
      w = s.imageWidth;
      h = s.imageHeight;
    }
    // Without zoom the whole frame is shown.
    Rect shown{0, 0, w, h};
    if (s.zoomOn && w > 0 && h > 0) {
      int cx = s.zoomX, cy = s.zoomY;
      shown = ComputeZoomRegion(cx, cy, s.zoomLevel, W, H, w, h);
    }
    // Qt's right and bottom are inclusive; this Rect's are exclusive, so a drawn right of 49
    // becomes 50.
    const Rect r{drawn.left(), drawn.top(), drawn.right() + 1, drawn.bottom() + 1};
    region = DrawnRectToImageRegion(r, W, H, w, h, shown);
    // Copied so the dialog keeps its own list after the lock is released.
    files = s.recordings.dayFiles;
    label = s.label;
  }
  if (!region) return;  // drawn beside the picture, or no picture on show
  const Instant day = core.Day().selectedDay;
  // Slot index 0 reads "Slot 1"; month 3 is padded to "03".
  const QString title = QStringLiteral("Slot %1: %2, %3-%4-%5")
                            .arg(slot + 1)
                            .arg(QString::fromStdString(label))
                            .arg(day.wYear)
                            .arg(day.wMonth, 2, 10, QLatin1Char('0'))
                            .arg(day.wDay, 2, 10, QLatin1Char('0'));
  CMotionSearchDlg dlg(m_pView, title, std::move(files), *region);
  if (m_runDialog(dlg) != QDialog::Accepted) return;
  // The dialog is modal: the day and the binding are those it searched.
  if (g_pControlDlg) g_pControlDlg->SetMotionMarks(slot, dlg.Result().marks);
  // A rejected dialog leaves the marks and the last slot unchanged.
  m_nLastSlot = slot;
}

bool CViewMotionSearch::HasMarks(int slot) const { return g_pControlDlg && g_pControlDlg->HasMotionMarks(slot); }

void CViewMotionSearch::Clear(int slot) {
  if (g_pControlDlg) g_pControlDlg->ClearMotionMarks(slot);
  // Only the slot being cleared is forgotten as the fallback.
  if (slot == m_nLastSlot) m_nLastSlot = -1;
}

bool CViewMotionSearch::SeekMotion(bool forward) {
  CCameraView& core = m_pView->Core();
  if (!g_pControlDlg || !core.Day().dayLoaded) return false;
  int slot = core.SelectedSlot();
  if (!HasMarks(slot)) slot = m_nLastSlot;
  if (slot < 0 || !HasMarks(slot)) return false;
  core.StopIfRunning();
  const Instant now = core.Engine().CurrentTime();
  // Seconds since midnight: 14:05:09 gives 50709, which the line below splits back as 50709/3600 =
  // 14, 50709/60%60 = 5, 50709%60 = 9.
  const int second = now.wHour * 3600 + now.wMinute * 60 + now.wSecond;
  const std::optional<int> target = g_pControlDlg->FindMotion(slot, second, forward);
  if (!target) {
    // A beep, with no seek, when no mark lies in that direction.
    QApplication::beep();
    return false;
  }
  const Instant day = core.Day().selectedDay;
  const Instant t = MakeInstant(day.wYear, day.wMonth, day.wDay, *target / 3600, *target / 60 % 60, *target % 60);
  core.Engine().SeekTo(t, slot, true, true);
  m_pView->RedrawView();
  return true;
}
