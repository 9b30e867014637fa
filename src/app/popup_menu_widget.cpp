/*
 * Passes the popup window's paint, mouse, key, timer and close events to its CPopupMenuWindow,
 * turning mouse positions into global screen points so the menu can find which menu of an open
 * chain lies under the pointer. Only the left and right buttons reach the menu, and a double-click
 * counts as a second press. The submenu timer belongs to this widget, but the menu starts and
 * stops it and handles it when it fires.
 */
#include "app/popup_menu_widget.h"

#include "app/popup_menu_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

CPopupMenuWidget::CPopupMenuWidget(CPopupMenuWindow* menu)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      m_menu(menu) {
  setObjectName(QStringLiteral("fpmMenuClass"));
  setMouseTracking(true);
  // Paint fills the whole client area with the frame and background before the items, so Qt need
  // not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::ArrowCursor);
}

void CPopupMenuWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  m_menu->Paint(painter);
}

void CPopupMenuWidget::mouseMoveEvent(QMouseEvent* event) {
  m_menu->OnMouseMove(event->globalPosition().toPoint());
}

void CPopupMenuWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
    m_menu->OnButtonDown(event->globalPosition().toPoint());
}

void CPopupMenuWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
    m_menu->OnButtonUp(event->button(), event->globalPosition().toPoint());
}

// A second press in quick succession is a press like any other.
void CPopupMenuWidget::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void CPopupMenuWidget::keyPressEvent(QKeyEvent* event) {
  // Escape goes on as the character 0x1b, which OnChar treats as leaving the menus; keys without
  // text pass an empty string, which OnChar ignores.
  if (event->key() == Qt::Key_Escape)
    m_menu->OnChar(QString(QChar(0x1b)));
  else
    m_menu->OnChar(event->text());
}

void CPopupMenuWidget::timerEvent(QTimerEvent* event) {
  // Only the submenu timer is handled here; other timers go to the base class.
  if (event->timerId() != m_submenuTimer.timerId()) {
    QWidget::timerEvent(event);
    return;
  }
  m_menu->OnSubmenuTimer();
}

// Closed from outside (the window system or the application closing its
// popups): the menu chain ends without a choice.
void CPopupMenuWidget::closeEvent(QCloseEvent* event) {
  event->accept();
  m_menu->OnClosedByWindowSystem();
}
