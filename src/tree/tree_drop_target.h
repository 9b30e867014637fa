#pragma once
// Accepts camera drags started in a camera tree panel tree on a window (the
// main window): the drop resolves the source tree's selected item in that
// tree's records and hands it to DropCameraAtPoint with the drop point in the
// main window's client coordinates. Nothing travels in the drag data.
#include <QObject>
#include <QPointer>

class CDragDropTreeCtrl;
class QDropEvent;
class QWidget;

class CTreeDropTarget : public QObject {
  Q_OBJECT

 public:
  CTreeDropTarget();
  ~CTreeDropTarget() override;

  // Makes `wnd` accept drops through this target. A window takes one target:
  // registering a second one on it has no effect. Returns 1 when registered.
  int Register(QWidget* wnd);

  // The tree the last drop came from and the window of the last drag event.
  QPointer<CDragDropTreeCtrl> m_pSourceTree;
  QPointer<QWidget> m_pTargetWnd;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnDrop(QWidget* wnd, QDropEvent* event);
};
