/*
 * Implements a self-drawn popup menu: the layout functions place the items, and Paint draws them
 * into a CPopupMenuWidget. Open menus form a chain through m_parent and the open submenu items.
 * Root and Chain walk that chain, and every choice or cancellation goes to the root, whose
 * CloseWindow closes the submenus below it, quits a modal loop and, for a non-modal root, queues
 * the chosen command to the handler. Mouse events come in as global points and go to the deepest
 * open menu under the pointer, which takes over the capture state. A submenu opens after the
 * highlight delay, on a press or on an access key, and runs its own nested modal loop.
 */
#include "app/popup_menu_window.h"

#include "app/popup_menu_widget.h"
#include "platform/qt_resources.h"
#include "platform/screen_list.h"

#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

namespace {

constexpr QRgb kTransparentKey = 0xffff00ff;  // RGB(255, 0, 255)
constexpr int kImageWidth = 16;
constexpr int kImageHeight = 15;

// The strip with its key colour made transparent.
QPixmap KeyedStrip(const QImage& strip) {
  QImage keyed = strip.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < keyed.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
    // The OR sets alpha to full before the compare, so a pixel matches the key whatever its alpha;
    // a match becomes fully transparent black.
    for (int x = 0; x < keyed.width(); ++x)
      if ((row[x] | 0xff000000u) == kTransparentKey) row[x] = 0;
  }
  return QPixmap::fromImage(keyed);
}

}  // namespace

// The colours come from the active palette, except grey text, which comes from the disabled group;
// item text starts as the frame colour.
CPopupMenuWindow::CPopupMenuWindow() {
  const QPalette palette = QGuiApplication::palette();
  m_text = palette.color(QPalette::Active, QPalette::WindowText);
  m_background = palette.color(QPalette::Active, QPalette::Window);
  m_itemText = m_text;
  m_greyText = palette.color(QPalette::Disabled, QPalette::WindowText);
  m_highlightText = palette.color(QPalette::Active, QPalette::HighlightedText);
  m_highlight = palette.color(QPalette::Active, QPalette::Highlight);
  m_light = palette.color(QPalette::Active, QPalette::Light);
  m_shadow = palette.color(QPalette::Active, QPalette::Dark);
}

// An open menu closes first with m_chosen at 0, so no command is queued for a menu that is going
// away.
CPopupMenuWindow::~CPopupMenuWindow() {
  if (m_open) {
    m_chosen = 0;
    CloseWindow();
  }
  delete m_window;
}

void CPopupMenuWindow::SetFont(const QString& name, int points) {
  m_fontName = name;
  m_fontPoints = points;
}

bool CPopupMenuWindow::Create(int imageBitmapId) {
  m_imageBitmapId = imageBitmapId;
  m_items.clear();
  m_normalFont = QFont(m_fontName.left(31), m_fontPoints, QFont::Normal);
  m_boldFont = QFont(m_fontName.left(31), m_fontPoints, QFont::Bold);
  m_normalTextHeight = QFontMetrics(m_normalFont).height();
  m_boldTextHeight = QFontMetrics(m_boldFont).height();
  m_imageStrip = QPixmap();
  // With -1, or when the load fails, the strip stays null, and DrawItem then draws image frames
  // without pictures.
  if (imageBitmapId != -1) {
    const QImage strip = LoadBitmapResource(imageBitmapId, false);
    if (!strip.isNull()) m_imageStrip = KeyedStrip(strip);
  }
  return true;
}

void CPopupMenuWindow::AddItem(unsigned flags, const QString& text, int command, int image) {
  PopupMenuItem item;
  item.flags = flags;
  item.text = text;
  item.command = command;
  item.image = image;
  m_items.push_back(item);
}

bool CPopupMenuWindow::AddSubmenu(unsigned flags, const QString& text, CPopupMenuWindow* submenu,
                                  int image) {
  // Marking the submenu means its CloseWindow never sends a command itself, and its Root can climb
  // up to this menu.
  if ((flags & kPopupSeparator) || !submenu || submenu == this) return false;
  PopupMenuItem item;
  item.flags = flags;
  item.text = text;
  item.image = image;
  item.submenu = submenu;
  m_items.push_back(item);
  submenu->m_isSubmenu = true;
  submenu->m_parent = this;
  return true;
}

QWidget* CPopupMenuWindow::Window() const { return m_open ? m_window : nullptr; }

int CPopupMenuWindow::Show(int x, int y, QWidget* owner, bool modal, bool noCapture) {
  // A second Show while the menu is open does nothing and returns 0.
  if (m_open) return 0;
  // Layout runs on each Show, so items added since the last one take their place; bold items are
  // measured in the bold font.
  const QSize size = LayoutPopupMenu(m_items, [this](const PopupMenuItem& item) {
    return QFontMetrics((item.flags & kPopupBold) ? m_boldFont : m_normalFont)
        .horizontalAdvance(item.text);
  });
  m_menuWidth = size.width();
  m_menuHeight = size.height();
  m_highlighted = -1;
  m_chosen = 0;
  m_owner = owner;
  m_modal = modal;

  const QPoint at = PlacePopupMenu(QPoint(x, y), size, ScreenList());
  // The widget is made on the first Show and reused after that; move places it at the corner
  // PlacePopupMenu fitted to the monitor.
  if (!m_window) m_window = new CPopupMenuWidget(this);
  m_window->setFixedSize(size);
  m_window->move(at);

  if (noCapture) {
    m_state = kOpenWithoutCapture;
    m_ignoreLeftUp = m_ignoreRightUp = false;
  } else {
    // A button still held from the click that opened the menu must not
    // choose the item that happens to lie under the pointer.
    m_state = kOpenWithCapture;
    const Qt::MouseButtons held = QGuiApplication::mouseButtons();
    m_ignoreLeftUp = held.testFlag(Qt::LeftButton);
    m_ignoreRightUp = held.testFlag(Qt::RightButton);
  }
  m_open = true;
  m_window->show();
  if (!modal) return 0;

  QEventLoop loop;
  m_loop = &loop;
  // The menu may already have closed while it was being shown; exec would then wait for a quit
  // that never comes.
  if (m_open) loop.exec();
  m_loop = nullptr;
  return m_chosen;
}

// Climbs only through open parents, so a submenu whose parent is closed is its own root.
CPopupMenuWindow* CPopupMenuWindow::Root() {
  CPopupMenuWindow* menu = this;
  while (menu->m_parent && menu->m_parent->m_open) menu = menu->m_parent;
  return menu;
}

// At each level the last open submenu among the items is taken as the next link; the chain ends at
// a menu with none open.
std::vector<CPopupMenuWindow*> CPopupMenuWindow::Chain() {
  std::vector<CPopupMenuWindow*> chain;
  for (CPopupMenuWindow* menu = Root(); menu && menu->m_open;) {
    chain.push_back(menu);
    CPopupMenuWindow* next = nullptr;
    for (const PopupMenuItem& item : menu->m_items)
      if (item.submenu && item.submenu->m_open) next = item.submenu;
    menu = next;
  }
  return chain;
}

CPopupMenuWindow* CPopupMenuWindow::MenuAt(const QPoint& global) {
  const std::vector<CPopupMenuWindow*> chain = Chain();
  // Submenus lie on top of their parents: look at the deepest first.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if ((*it)->m_window->geometry().contains(global)) return *it;
  return nullptr;
}

void CPopupMenuWindow::OnMouseMove(const QPoint& global) {
  if (!m_open) return;
  CPopupMenuWindow* target = MenuAt(global);
  if (!target) {
    // With no menu under the pointer, this menu hit-tests the point in its own coordinates, which
    // clears the highlight when no item lies there.
    HandleMove(m_window->mapFromGlobal(global));
    return;
  }
  // The menu under the pointer takes the capture from whichever menu of the
  // chain holds it (the window system hands the event to the topmost popup).
  if (target->m_state != kOpenWithCapture) {
    for (CPopupMenuWindow* menu : Chain())
      if (menu->m_state == kOpenWithCapture) {
        menu->m_state = kOpenWithoutCapture;
        target->m_state = kOpenWithCapture;
      }
  }
  target->HandleMove(target->m_window->mapFromGlobal(global));
}

void CPopupMenuWindow::HandleMove(const QPoint& local) {
  SetHighlight(PopupMenuHitTest(m_items, QSize(m_menuWidth, m_menuHeight), local));
}

// Stops any pending submenu timer and closes the old item's open submenu. It then repaints the old
// and new rows, each one pixel taller so the row's bottom line is included, and starts the delay
// again when the new item has a submenu.
void CPopupMenuWindow::SetHighlight(int index) {
  if (index == m_highlighted) return;
  m_window->StopSubmenuTimer();
  const int old = m_highlighted;
  m_highlighted = index;
  if (old >= 0) {
    if (CPopupMenuWindow* sub = m_items[old].submenu; sub && sub->m_open) sub->CloseWindow();
    const PopupMenuItem& item = m_items[old];
    m_window->update(0, item.top, m_menuWidth, item.height + 1);
  }
  if (index >= 0) {
    const PopupMenuItem& item = m_items[index];
    m_window->update(0, item.top, m_menuWidth, item.height + 1);
    if (item.submenu) m_window->StartSubmenuTimer(m_submenuDelay);
  }
}

void CPopupMenuWindow::OnSubmenuTimer() {
  m_window->StopSubmenuTimer();
  // Checks again, because the menu may have closed or the highlight may have moved to an item
  // without a submenu since the timer started.
  if (m_open && m_highlighted >= 0 && m_items[m_highlighted].submenu) OpenSubmenu(m_highlighted);
}

void CPopupMenuWindow::OpenSubmenu(int index) {
  CPopupMenuWindow* sub = m_items[index].submenu;
  if (!sub || sub->m_open) return;
  // The origin is worked out in this menu's client coordinates and mapped to a global point for
  // the submenu's Show.
  const QPoint origin = m_window->mapToGlobal(PopupSubmenuOrigin(m_items[index], m_menuWidth));
  // Runs the submenu's own loop without taking the capture.
  const int result = sub->Show(origin.x(), origin.y(), m_owner, true, true);
  if (result != 0 && m_open) Root()->CloseWindow();
}

CPopupMenuWindow* CPopupMenuWindow::HighlightAtOrClose(const QPoint& global) {
  CPopupMenuWindow* target = MenuAt(global);
  const QPoint local = target ? target->m_window->mapFromGlobal(global) : QPoint();
  // A point in no menu and a point in a menu's border (x or y of 2 or less) both count as outside
  // and end the chain without a choice.
  if (!target || PopupPointOutside(QSize(target->m_menuWidth, target->m_menuHeight), local)) {
    CloseChainWithoutChoice();
    return nullptr;
  }
  target->HandleMove(local);
  return target;
}

void CPopupMenuWindow::OnButtonDown(const QPoint& global) {
  if (!m_open) return;
  CPopupMenuWindow* target = HighlightAtOrClose(global);
  if (!target) return;
  const int h = target->m_highlighted;
  // A press opens the highlighted item's submenu at once instead of waiting for the delay.
  if (h >= 0 && target->m_items[h].submenu && !target->m_items[h].submenu->m_open)
    target->OpenSubmenu(h);
}

void CPopupMenuWindow::OnButtonUp(Qt::MouseButton button, const QPoint& global) {
  if (!m_open) return;
  bool& ignore = button == Qt::RightButton ? m_ignoreRightUp : m_ignoreLeftUp;
  // Each button held when the menu opened has its first release skipped, once, so the opening
  // click does not choose an item.
  if (ignore) {
    ignore = false;
    return;
  }
  CPopupMenuWindow* target = HighlightAtOrClose(global);
  if (!target) return;
  const int h = target->m_highlighted;
  // Items with command 0, such as submenu entries, are highlighted on release but not chosen.
  if (h >= 0 && target->m_items[h].command != 0) target->Choose(target->m_items[h].command);
}

void CPopupMenuWindow::OnChar(const QString& text) {
  if (!m_open || text.isEmpty()) return;
  if (text.at(0) == QChar(0x1b)) {  // Escape leaves the menus without a choice
    CloseChainWithoutChoice();
    return;
  }
  // Only this menu's own items are searched, so keys act on the menu whose window receives them.
  const int index = PopupAccessKeyItem(m_items, text.at(0));
  if (index < 0) return;
  if (m_items[index].submenu) {
    SetHighlight(index);
    // The timer is stopped because the submenu opens now; OpenSubmenu runs its nested loop before
    // returning.
    m_window->StopSubmenuTimer();
    OpenSubmenu(index);
    return;
  }
  Choose(m_items[index].command);
}

void CPopupMenuWindow::OnClosedByWindowSystem() {
  if (m_open) CloseChainWithoutChoice();
}

void CPopupMenuWindow::Choose(int command) {
  CPopupMenuWindow* root = Root();
  // The command is stored on the root, whose CloseWindow both ends a modal Show and queues the
  // command for a non-modal menu.
  root->m_chosen = command;
  root->CloseWindow();
}

void CPopupMenuWindow::CloseChainWithoutChoice() {
  CPopupMenuWindow* root = Root();
  root->m_highlighted = -1;
  root->m_chosen = 0;
  root->CloseWindow();
}

void CPopupMenuWindow::CloseOpenSubmenus() {
  for (const PopupMenuItem& item : m_items)
    if (item.submenu && item.submenu->m_open) item.submenu->CloseWindow();
}

void CPopupMenuWindow::CloseWindow() {
  if (!m_open) return;
  // Cleared first, so any call that reaches this menu again while it closes returns at once.
  m_open = false;
  CloseOpenSubmenus();
  m_window->StopSubmenuTimer();
  m_state = kClosed;
  m_window->hide();
  if (m_loop) m_loop->quit();
  // Only a non-modal root with a chosen command and a handler sends it. The handler and command
  // are copied into the call so it does not depend on this menu object later; Qt drops the queued
  // call if the receiver is destroyed first.
  if (!m_modal && !m_isSubmenu && m_chosen != 0 && m_commandHandler) {
    // Delivered later, like a posted command message.
    const int command = m_chosen;
    auto handler = m_commandHandler;
    QObject* receiver = m_owner ? static_cast<QObject*>(m_owner) : QCoreApplication::instance();
    QMetaObject::invokeMethod(receiver, [handler, command] { handler(command); },
                              Qt::QueuedConnection);
  }
}

void CPopupMenuWindow::Paint(QPainter& p) const {
  // Frame in the text colour around the background.
  p.setPen(m_text);
  p.setBrush(m_background);
  p.drawRect(0, 0, m_menuWidth - 1, m_menuHeight - 1);
  for (int i = 0; i < static_cast<int>(m_items.size()); ++i) DrawItem(p, i);
}

void CPopupMenuWindow::DrawItem(QPainter& p, int index) const {
  const PopupMenuItem& item = m_items[index];
  const int y = item.top;
  const bool lit = index == m_highlighted;
  if (item.flags & kPopupSeparator) {
    p.setPen(m_text);
    // A separator is a single line two pixels down its five-pixel row.
    p.drawLine(0, y + 2, m_menuWidth - 1, y + 2);
    return;
  }
  int left = 3;
  if (item.image >= 0) {
    // The text area starts past the 16-by-15 picture and its frame at x 3 to 19.
    left = 21;
    // Raised frame around the picture when lit, invisible otherwise.
    const QColor topLeft = lit ? m_light : m_background;
    const QColor bottomRight = lit ? m_shadow : m_background;
    p.setPen(topLeft);
    p.drawLine(3, y, 19, y);
    p.drawLine(3, y, 3, y + 15);
    p.setPen(bottomRight);
    p.drawLine(4, y + 15, 19, y + 15);
    p.drawLine(19, y + 1, 19, y + 15);
    // The picture is the image-th 16-pixel cell of the strip; with a strip 64 wide, index 3 (needs
    // 64) is drawn, and index 4 (needs 80) leaves an empty frame.
    if (!m_imageStrip.isNull() && (item.image + 1) * kImageWidth <= m_imageStrip.width())
      p.drawPixmap(4, y + 1, m_imageStrip, item.image * kImageWidth, 0, kImageWidth, kImageHeight);
  }
  p.fillRect(QRect(left, y, m_menuWidth - 3 - left, kPopupItemHeight), lit ? m_highlight : m_background);

  const bool bold = item.flags & kPopupBold;
  const int textHeight = bold ? m_boldTextHeight : m_normalTextHeight;
  const QColor colour = lit ? m_highlightText : (item.flags & kPopupGreyed) ? m_greyText : m_itemText;
  p.setFont(bold ? m_boldFont : m_normalFont);
  p.setPen(colour);
  // Text always starts at x 23 and is centred in the 17-pixel row; a text height of 13 puts its
  // top at y + 2. TextShowMnemonic hides the "&" and underlines the next character.
  p.drawText(QRect(23, y + (kPopupItemHeight - textHeight) / 2, m_menuWidth, textHeight),
             Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextDontClip, item.text);

  if (item.submenu) {
    // Right-pointing triangle ending at menuWidth - 7, centred on y + 8.
    for (int k = 0; k < 4; ++k) {
      // Column k = 0 at menuWidth - 10 is 7 pixels tall; each later column is 2 shorter, down to 1
      // pixel at menuWidth - 7.
      const int x = m_menuWidth - 10 + k;
      const int half = 3 - k;
      p.drawLine(x, y + 8 - half, x, y + 8 + half);
    }
  }
}
