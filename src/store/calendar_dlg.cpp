/*
 * Hosts the calendar on a pane. The dialog owns a CalendarModel and acts as its ICalendarHost, so
 * every model change comes back as DrawMonth, which repaints the memory image through
 * CCalendarPainter and schedules a repaint. paintEvent copies that image to the origin
 * PlaceCalendar computed, and left clicks are shifted by the same origin before the model
 * hit-tests them. Until Create has run, placing and painting do nothing.
 */
#include "store/calendar_dlg.h"

#include <QMouseEvent>
#include <QPainter>

#include "playback/camera_view_dlg.h"

CCalendarDlg* g_pCalendarDlg = nullptr;

namespace {
constexpr int kPrevMonthBitmap = 155;
constexpr int kNextMonthBitmap = 156;
}  // namespace

// The model keeps a reference to this dialog as its host; the buttons' clicks step the model's
// month.
CCalendarDlg::CCalendarDlg()
    : m_model(*this), m_btnPrev(IDC_BTN_PREVMONTH, this), m_btnNext(IDC_BTN_NEXTMONTH, this) {
  connect(&m_btnPrev, &QAbstractButton::clicked, this, &CCalendarDlg::OnPrevMonth);
  connect(&m_btnNext, &QAbstractButton::clicked, this, &CCalendarDlg::OnNextMonth);
}

CCalendarDlg::~CCalendarDlg() {
  // Cleared only while the global still points here, so a newer published dialog stays reachable.
  if (g_pCalendarDlg == this) g_pCalendarDlg = nullptr;
}

int CCalendarDlg::Create(QWidget* parent) {
  setParent(parent);
  hide();
  m_btnPrev.LoadImageStrip(kPrevMonthBitmap, 4);
  m_btnNext.LoadImageStrip(kNextMonthBitmap, 4);
  m_btnPrev.resize(kCalendarButtonWidth, kCalendarTitleHeight);
  m_btnNext.resize(kCalendarButtonWidth, kCalendarTitleHeight);
  m_btnPrev.setToolTip(QStringLiteral("Previous month with recordings"));
  m_btnNext.setToolTip(QStringLiteral("Next month with recordings"));

  m_painter.CreateFonts(logicalDpiY());
  const CalendarMetrics metrics = m_painter.Measure();
  // The image must exist before Start, whose first Redraw paints into it; the grid colour is the
  // background until then.
  m_memory = QImage(metrics.width, metrics.ImageHeight(), QImage::Format_RGB32);
  m_memory.fill(CCalendarPainter::kGridFill);
  m_model.Start(metrics);
  // Set only after the first draw, so PlaceCalendar and paintEvent ignore earlier calls.
  m_bInitialised = 1;
  PlaceCalendar(width(), height());
  g_pCalendarDlg = this;
  return 1;
}

void CCalendarDlg::SetViewLink(SelectDayFn select, ClearDayFn clear) {
  m_selectDay = std::move(select);
  m_clearDay = std::move(clear);
}

void CCalendarDlg::ClearMonths() { m_model.ClearMonths(); }
void CCalendarDlg::MergeMonths(const MonthList& months) { m_model.MergeMonths(months); }
void CCalendarDlg::RefreshMonth() { m_model.RefreshMonth(); }
void CCalendarDlg::RefreshMarks() { m_model.RefreshMarks(); }
void CCalendarDlg::OnPrevMonth() { m_model.PrevMonth(); }
void CCalendarDlg::OnNextMonth() { m_model.NextMonth(); }

// Before Create the image is null; only the buttons and the repaint request are updated.
void CCalendarDlg::DrawMonth() {
  if (!m_memory.isNull()) m_painter.Paint(m_memory, m_model);
  m_btnPrev.setEnabled(m_model.PrevEnabled());
  m_btnNext.setEnabled(m_model.NextEnabled());
  update();
}

// A set callback takes precedence; with neither a callback nor a camera view the choice goes
// nowhere.
void CCalendarDlg::SelectDay(const Instant& day) {
  if (m_selectDay)
    m_selectDay(day);
  else if (g_pCameraViewDlg)
    g_pCameraViewDlg->Core().SelectDay(day);
}

void CCalendarDlg::ClearDay() {
  if (m_clearDay)
    m_clearDay();
  else if (g_pCameraViewDlg)
    g_pCameraViewDlg->Core().ClearDay();
}

Instant CCalendarDlg::Now() { return m_now ? m_now() : LocalNow(); }

// Example: a 400-pixel-wide pane and a 300-pixel calendar give m_x0 50, and the next-month button
// starts at x 330.
void CCalendarDlg::PlaceCalendar(int cx, int cy) {
  if (!m_bInitialised) return;
  const CalendarMetrics& m = m_model.Metrics();
  CalendarOrigin(m, cx, cy, m_x0, m_y0);
  m_btnPrev.setGeometry(m_x0, m_y0, kCalendarButtonWidth, kCalendarTitleHeight);
  m_btnNext.setGeometry(m_x0 + m.width - kCalendarButtonWidth, m_y0, kCalendarButtonWidth,
                        kCalendarTitleHeight);
  update();
}

void CCalendarDlg::resizeEvent(QResizeEvent* event) {
  CPaneDlg::resizeEvent(event);
  PlaceCalendar(width(), height());
}

void CCalendarDlg::paintEvent(QPaintEvent*) {
  if (!m_bInitialised) return;
  QPainter painter(this);
  CCalendarPainter::Present(painter, m_memory, m_model.Metrics(), Origin());
}

void CCalendarDlg::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QPoint at = event->position().toPoint();
    m_model.ClickAt(at.x() - m_x0, at.y() - m_y0);
  }
  CPaneDlg::mousePressEvent(event);
}
