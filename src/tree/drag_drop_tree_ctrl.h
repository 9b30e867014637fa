#pragma once
// A tree of the camera tree panel: its items, one _DRAGTREEITEM record per
// item in insertion order, dragging an item out (nothing travels in the drag
// data; the drop side asks the source tree for its selected item) and the
// double-click that puts the selected item into the view's selected slot.
#include <QPointer>
#include <QTreeWidget>
#include <functional>
#include <vector>

#include "tree/camera_tree_model.h"
#include "tree/drag_tree_item.h"
#include "tree/tree_drop_target.h"

class QDrag;

class CDragDropTreeCtrl : public QTreeWidget {
  Q_OBJECT

 public:
  explicit CDragDropTreeCtrl(int controlId, QWidget* parent = nullptr);
  ~CDragDropTreeCtrl() override;

  int ControlId() const { return controlId_; }

  // Deletes every item and empties the records.
  void DeleteAllItems();
  // Adds `nodes` in order (a parent comes before its children) with their
  // images from `images`, and appends each node's record with its item.
  void AddNodes(const std::vector<CameraTreeNode>& nodes, const std::vector<QIcon>& images);
  // The selected item, or null.
  QTreeWidgetItem* SelectedItem() const;
  // The first record of `item`, or null (also for a null item).
  const _DRAGTREEITEM* FindItemRecord(const QTreeWidgetItem* item) const;
  // Drags `item` out of the tree: selects it, runs the drag and deletes the
  // item when the drag ends with a move (its record stays until the next
  // rebuild).
  void BeginDrag(QTreeWidgetItem* item);

  // Runs a drag to its end and returns its result. The default runs
  // QDrag::exec with copy, move and link allowed; tests install their own.
  using DragRunner = std::function<Qt::DropAction(QDrag&)>;
  static void SetDragRunner(DragRunner runner);

  CTreeDropTarget m_dropTarget;
  std::vector<_DRAGTREEITEM> m_items;

 protected:
  void startDrag(Qt::DropActions supportedActions) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  int controlId_;
  int rebuilds_ = 0;  // counts DeleteAllItems, to notice a rebuild during a drag
};

// The tree whose drag is running; null when no tree drag is in progress.
extern QPointer<CDragDropTreeCtrl> g_hDragSourceTree;
