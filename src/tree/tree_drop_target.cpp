/*
 * Makes widgets into drop targets for tree drags through an event filter. Drag enter and move are
 * accepted only while g_hDragSourceTree is set. A drop reads the record of the source tree's
 * selected item and passes it to DropCameraSink, together with the drop point mapped into the
 * widget's top-level window.
 */
#include "tree/tree_drop_target.h"

#include <QDropEvent>
#include <QWidget>

#include "tree/drag_drop_tree_ctrl.h"
#include "tree/drop_camera_sink.h"

namespace {

constexpr const char* kRegisteredProperty = "roreruvTreeDropTarget";

// Move with Shift held, otherwise copy.
Qt::DropAction EffectFor(const QDropEvent* event) {
  return (event->modifiers() & Qt::ShiftModifier) ? Qt::MoveAction : Qt::CopyAction;
}

}  // namespace

CTreeDropTarget::CTreeDropTarget() = default;

CTreeDropTarget::~CTreeDropTarget() = default;

int CTreeDropTarget::Register(QWidget* wnd) {
  // A widget property marks registration, so a second Register on the same widget returns 0 and
  // installs no second filter.
  if (!wnd || wnd->property(kRegisteredProperty).toBool()) return 0;
  wnd->setProperty(kRegisteredProperty, true);
  wnd->setAcceptDrops(true);
  wnd->installEventFilter(this);
  return 1;
}

bool CTreeDropTarget::eventFilter(QObject* watched, QEvent* event) {
  auto* wnd = qobject_cast<QWidget*>(watched);
  if (!wnd) return false;
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDropEvent*>(event);
      // DragEnter leaves m_pTargetWnd alone; DragMove and DragLeave set it.
      if (event->type() == QEvent::DragMove) m_pTargetWnd = wnd;
      // Only a drag started in one of our trees is taken; anything dragged in
      // from elsewhere carries no camera.
      if (!g_hDragSourceTree) {
        drag->ignore();
        return true;
      }
      drag->setDropAction(EffectFor(drag));
      drag->accept();
      return true;
    }
    case QEvent::DragLeave:
      m_pTargetWnd = wnd;
      return true;
    case QEvent::Drop:
      OnDrop(wnd, static_cast<QDropEvent*>(event));
      return true;
    default:
      return false;
  }
}

void CTreeDropTarget::OnDrop(QWidget* wnd, QDropEvent* event) {
  m_pSourceTree = g_hDragSourceTree;
  if (!m_pSourceTree) {
    event->ignore();
    return;
  }
  // Accepted wherever it lands; the main window ignores points off the view.
  event->setDropAction(EffectFor(event));
  event->accept();
  // The record is looked up at drop time from the source tree's selection, because the drag's mime
  // data is empty.
  const _DRAGTREEITEM* record = m_pSourceTree->FindItemRecord(m_pSourceTree->SelectedItem());
  if (!record) return;
  QWidget* top = wnd->window();
  // The event's position is in wnd's coordinates and is mapped to the top-level window for the
  // sink.
  const QPoint point = wnd->mapTo(top, event->position().toPoint());
  DropCameraSink().DropCameraAtPoint(*record, point);
}
