// The popup window of a CPopupMenuWindow: a frameless popup that passes its
// mouse, key, timer and paint events to the menu object.
#pragma once

#include <QBasicTimer>
#include <QWidget>

class CPopupMenuWindow;

class CPopupMenuWidget : public QWidget {
 public:
  explicit CPopupMenuWidget(CPopupMenuWindow* menu);

  void StartSubmenuTimer(int milliseconds) { m_submenuTimer.start(milliseconds, this); }
  void StopSubmenuTimer() { m_submenuTimer.stop(); }
  bool SubmenuTimerActive() const { return m_submenuTimer.isActive(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  CPopupMenuWindow* m_menu;
  QBasicTimer m_submenuTimer;
};
