// A self-drawn popup menu: text items with optional 16-pixel images,
// separators and submenus. Shown at a screen point, it follows the mouse and
// returns the chosen command (modal use) or hands it to a command handler.
#pragma once

#include "app/popup_menu_layout.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

class CPopupMenuWidget;
class QEventLoop;
class QWidget;

class CPopupMenuWindow {
 public:
  enum State { kClosed = 0, kOpenWithoutCapture = 1, kOpenWithCapture = 2 };

  CPopupMenuWindow();
  ~CPopupMenuWindow();
  CPopupMenuWindow(const CPopupMenuWindow&) = delete;
  CPopupMenuWindow& operator=(const CPopupMenuWindow&) = delete;

  // Empties the items and prepares fonts, colours and the image strip
  // (bitmap resource imageBitmapId, -1 for none). Always succeeds.
  bool Create(int imageBitmapId);

  void AddItem(unsigned flags, const QString& text, int command, int image);
  void AddSeparator() { AddItem(kPopupSeparator, QString(), 0, -1); }
  // Refused for a separator flag; the submenu stays owned by the caller.
  bool AddSubmenu(unsigned flags, const QString& text, CPopupMenuWindow* submenu, int image);

  // Opens the menu with its top-left corner at the screen point (moved to fit
  // the monitor). Modal: runs until the menu chain closes and returns the
  // chosen command (0 for none). Otherwise returns 0 at once, and a chosen
  // command is later handed to the command handler, queued on owner.
  int Show(int x, int y, QWidget* owner, bool modal, bool noCapture = false);

  // Receives the command of a non-modal menu.
  void SetCommandHandler(std::function<void(int)> handler) { m_commandHandler = std::move(handler); }

  // Font settings take effect at the next Create; the colours are read from
  // the palette at construction and the background may be replaced.
  void SetFont(const QString& name, int points);
  void SetBackgroundColor(const QColor& colour) { m_background = colour; }
  void SetSubmenuDelay(int milliseconds) { m_submenuDelay = milliseconds; }

  const std::vector<PopupMenuItem>& Items() const { return m_items; }
  int GetState() const { return m_state; }
  int Highlighted() const { return m_highlighted; }
  int MenuWidth() const { return m_menuWidth; }
  int MenuHeight() const { return m_menuHeight; }
  // The popup window while the menu is open, else null.
  QWidget* Window() const;

  // Input and painting, called by the popup window.
  void OnMouseMove(const QPoint& global);
  void OnButtonDown(const QPoint& global);
  void OnButtonUp(Qt::MouseButton button, const QPoint& global);
  void OnChar(const QString& text);
  void OnSubmenuTimer();
  void OnClosedByWindowSystem();
  void Paint(QPainter& painter) const;

 private:
  CPopupMenuWindow* Root();
  // The open menus from the root down to the deepest open submenu.
  std::vector<CPopupMenuWindow*> Chain();
  // The open menu of this chain whose window holds the global point, or null.
  CPopupMenuWindow* MenuAt(const QPoint& global);
  // A press or release at a global point: the menu under it with its
  // highlight updated, or null after closing the chain when it lies outside.
  CPopupMenuWindow* HighlightAtOrClose(const QPoint& global);
  void HandleMove(const QPoint& local);
  void SetHighlight(int index);
  void OpenSubmenu(int index);
  void CloseOpenSubmenus();
  void Choose(int command);
  void CloseChainWithoutChoice();
  void CloseWindow();
  void DrawItem(QPainter& p, int index) const;

  int m_imageBitmapId = -1;
  std::vector<PopupMenuItem> m_items;
  QString m_fontName = QStringLiteral("MS Sans Serif");
  int m_fontPoints = 8;
  int m_submenuDelay = 400;
  // Colours, read from the palette at Create.
  QColor m_text, m_background, m_itemText, m_greyText, m_highlightText, m_highlight, m_light,
      m_shadow;
  QFont m_normalFont, m_boldFont;
  int m_normalTextHeight = 0, m_boldTextHeight = 0;
  QPixmap m_imageStrip;  // magenta made transparent

  int m_state = kClosed;
  int m_menuWidth = 0;
  int m_menuHeight = 0;
  CPopupMenuWidget* m_window = nullptr;  // created once, shown while open
  bool m_open = false;
  QWidget* m_owner = nullptr;
  int m_highlighted = -1;
  int m_chosen = 0;
  bool m_ignoreRightUp = false;
  bool m_ignoreLeftUp = false;
  bool m_modal = false;
  bool m_isSubmenu = false;
  CPopupMenuWindow* m_parent = nullptr;
  QEventLoop* m_loop = nullptr;  // the modal loop while Show runs one
  std::function<void(int)> m_commandHandler;
};
