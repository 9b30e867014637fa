#include "playback/view_split_menu_dlg.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/qt_resources.h"

CViewSplitMenuDlg::CViewSplitMenuDlg()
    : QDialog(nullptr, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint) {
  setMouseTracking(true);
}

CViewSplitMenuDlg::~CViewSplitMenuDlg() = default;

int CViewSplitMenuDlg::OnInitDialog() {
  m_strip = LoadBitmapResource(m_nImageStrip);
  m_layout = LayoutSplitMenu(m_nItemCount, m_nRows, m_nItemWidth, m_strip.height());
  if (m_layout.items.empty()) {
    // No pictures to offer (missing strip or no items): a minimal window that
    // still ends on the release.
    m_layout.windowWidth = m_layout.windowHeight = 14;
  }
  setGeometry(m_rcAnchor.left(), m_rcAnchor.top() - m_layout.windowHeight, m_layout.windowWidth,
              m_layout.windowHeight);
  show();
  grabMouse();
  m_bInitialised = 1;
  return 1;
}

int CViewSplitMenuDlg::DoModal() {
  OnInitDialog();
  QEventLoop loop;
  connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
  if (isVisible()) loop.exec();
  return result();
}

int CViewSplitMenuDlg::PickSplitMode(const QRect& anchor, int currentMode) {
  CViewSplitMenuDlg picker;
  picker.m_nImageStrip = kSplitStripBitmap;
  picker.m_nItemWidth = kSplitItemWidth;
  picker.m_nItemCount = kSplitItemCount;
  picker.m_nRows = kSplitRows;
  picker.m_rcAnchor = anchor;
  picker.m_nPreselected = currentMode;
  if (picker.DoModal() != 1) return -1;
  return picker.HotItem();
}

void CViewSplitMenuDlg::done(int result) {
  if (QWidget::mouseGrabber() == this) releaseMouse();
  QDialog::done(result);
}

void CViewSplitMenuDlg::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const int hot = SplitMenuHitTest(m_layout, at.x(), at.y());
  if (hot >= 0) m_bPassedPicture = true;
  if (hot != m_nHotItem) {
    m_nHotItem = hot;
    update();
  }
}

void CViewSplitMenuDlg::mousePressEvent(QMouseEvent* event) {
  // Handled here rather than by the pop-up's default, which would close the
  // picker on a press outside it: only a release ends it.
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  m_nHotItem = SplitMenuHitTest(m_layout, at.x(), at.y());
  m_bPressed = 1;
  update();
}

bool CViewSplitMenuDlg::IsOpeningClick(const QMouseEvent& event) const {
  if (m_bPressed || m_bPassedPicture) return false;
  const QPoint global = event.globalPosition().toPoint();
  return m_rcAnchor.contains(global) && SplitMenuHitTest(m_layout, event.position().toPoint().x(),
                                                         event.position().toPoint().y()) < 0;
}

void CViewSplitMenuDlg::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void CViewSplitMenuDlg::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The release of the press that opened the picker, still on the View Split
  // button and without passing a picture: a plain click. Stay open; the next
  // press and release chooses.
  if (IsOpeningClick(*event)) return;
  done(1);
}

void CViewSplitMenuDlg::keyPressEvent(QKeyEvent* event) { event->accept(); }

void CViewSplitMenuDlg::paintEvent(QPaintEvent*) {
  if (!m_bInitialised) return;
  QPainter painter(this);
  DrawBorder(painter);
  const int height = m_strip.height();
  for (int i = 0; i < static_cast<int>(m_layout.items.size()); ++i) {
    const Rect& item = m_layout.items[i];
    painter.drawImage(QPoint(item.left, item.top), m_strip,
                      QRect(i * m_nItemWidth, 0, m_nItemWidth, height));
    if (i == m_nHotItem)
      DrawEdge(painter, SplitMenuFrame(item), m_bPressed != 0);
    else if (i == m_nPreselected)
      DrawEdge(painter, SplitMenuFrame(item), true);
  }
}

// A one-pixel 3-D edge on all four sides: raised is light on the top and left
// and dark on the bottom and right, sunken the other way round.
void CViewSplitMenuDlg::DrawEdge(QPainter& painter, const Rect& r, bool sunken) const {
  const QColor light = palette().color(QPalette::Light);
  const QColor dark = palette().color(QPalette::Dark);
  const QColor& topLeft = sunken ? dark : light;
  const QColor& bottomRight = sunken ? light : dark;
  painter.fillRect(QRect(r.left, r.top, r.Width() - 1, 1), topLeft);
  painter.fillRect(QRect(r.left, r.top, 1, r.Height() - 1), topLeft);
  painter.fillRect(QRect(r.left, r.bottom - 1, r.Width(), 1), bottomRight);
  painter.fillRect(QRect(r.right - 1, r.top, 1, r.Height()), bottomRight);
}

// The window's border: a dark outer line and a raised edge inside it, so the
// picker stands out from the grey panel under it.
void CViewSplitMenuDlg::DrawBorder(QPainter& painter) const {
  const QRect r = rect();
  painter.setPen(palette().color(QPalette::Shadow));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(r.adjusted(0, 0, -1, -1));
  DrawEdge(painter, Rect{1, 1, r.width() - 1, r.height() - 1}, false);
}
