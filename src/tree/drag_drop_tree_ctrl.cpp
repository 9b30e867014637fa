/*
 * Shows CameraTreeNode lists as QTreeWidget items and keeps, in m_items, each item's _DRAGTREEITEM
 * with hItem set to the item. A drag sets g_hDragSourceTree while it runs and carries empty mime
 * data, so a drop target reads the selected item's record back through FindItemRecord. rebuilds_
 * ties DeleteAllItems to BeginDrag: if a rebuild happens while the drag runs, BeginDrag does not
 * delete an item that is already gone. A double-click hands the selected item's record to
 * DropCameraSink.
 */
#include "tree/drag_drop_tree_ctrl.h"

#include <QDrag>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>

#include "tree/drop_camera_sink.h"

// A QPointer becomes null by itself when the tree it points at is destroyed.
QPointer<CDragDropTreeCtrl> g_hDragSourceTree;

namespace {

constexpr QRgb kTreeBackground = 0xFFD2DAE6;  // RGB(210, 218, 230)
constexpr int kImageSize = 18;

Qt::DropAction RunDefaultDrag(QDrag& drag) {
  return drag.exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
}

// A function-local static, so the default runner exists before any SetDragRunner call; every tree
// shares it.
CDragDropTreeCtrl::DragRunner& Runner() {
  static CDragDropTreeCtrl::DragRunner runner = RunDefaultDrag;
  return runner;
}

}  // namespace

CDragDropTreeCtrl::CDragDropTreeCtrl(int controlId, QWidget* parent)
    : QTreeWidget(parent), controlId_(controlId) {
  setHeaderHidden(true);
  setColumnCount(1);
  setRootIsDecorated(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setIconSize(QSize(kImageSize, kImageSize));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  setFrameShape(QFrame::Box);
  // Long camera names are not cut off: the column is as wide as its widest
  // item and a horizontal scroll bar appears when that is wider than the tree.
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  QPalette pal = palette();
  pal.setColor(QPalette::Base, QColor::fromRgb(kTreeBackground));
  // The selection stays visible when the tree does not have the focus.
  for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
    pal.setColor(QPalette::Inactive, role, pal.color(QPalette::Active, role));
  setPalette(pal);
}

CDragDropTreeCtrl::~CDragDropTreeCtrl() = default;

void CDragDropTreeCtrl::SetDragRunner(DragRunner runner) {
  // An empty runner restores the default, so Runner() always holds a callable.
  Runner() = runner ? std::move(runner) : DragRunner(RunDefaultDrag);
}

void CDragDropTreeCtrl::DeleteAllItems() {
  // Counted before the items go, so a drag in progress can tell that its item was deleted.
  ++rebuilds_;
  m_items.clear();
  clear();
}

void CDragDropTreeCtrl::AddNodes(const std::vector<CameraTreeNode>& nodes,
                                 const std::vector<QIcon>& images) {
  std::vector<QTreeWidgetItem*> created;
  created.reserve(nodes.size());
  m_items.reserve(m_items.size() + nodes.size());
  for (const CameraTreeNode& node : nodes) {
    QTreeWidgetItem* parent = nullptr;
    // A parent index refers to a node of this same call. An index out of range, or one not yet
    // added, makes the item top level.
    if (node.parent >= 0 && static_cast<size_t>(node.parent) < created.size())
      parent = created[static_cast<size_t>(node.parent)];
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, QString::fromStdString(node.label));
    item->setToolTip(0, item->text(0));  // the full name, also when scrolled out of sight
    // An image index outside `images` leaves the item without an icon; kImageEmptyGroup (5) does
    // so when fewer than six icons are given.
    if (node.image >= 0 && static_cast<size_t>(node.image) < images.size())
      item->setIcon(0, images[static_cast<size_t>(node.image)]);
    created.push_back(item);
    _DRAGTREEITEM record = node.record;
    record.hItem = item;
    // Records are appended in node order, so m_items follows insertion order across calls until
    // DeleteAllItems.
    m_items.push_back(record);
  }
}

QTreeWidgetItem* CDragDropTreeCtrl::SelectedItem() const {
  const QList<QTreeWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? nullptr : selected.first();
}

const _DRAGTREEITEM* CDragDropTreeCtrl::FindItemRecord(const QTreeWidgetItem* item) const {
  if (!item) return nullptr;
  // Linear search by item pointer; the first matching record wins.
  for (const _DRAGTREEITEM& record : m_items)
    if (record.hItem == item) return &record;
  return nullptr;
}

void CDragDropTreeCtrl::BeginDrag(QTreeWidgetItem* item) {
  if (!item) return;
  // Selecting the item lets drop targets find it through SelectedItem.
  setCurrentItem(item);
  const int rebuildsBefore = rebuilds_;
  // The drag's event loop may destroy this tree; the guarded pointer shows that afterwards.
  QPointer<CDragDropTreeCtrl> self(this);
  Qt::DropAction result;
  {
    QDrag drag(this);
    drag.setMimeData(new QMimeData);  // nothing travels: the drop asks the tree
    // Set just before the drag runs, so drop targets accept only this drag.
    g_hDragSourceTree = this;
    result = Runner()(drag);
  }
  if (!self) return;
  // Cleared only if no other tree has taken the slot in the meantime.
  if (g_hDragSourceTree == this) g_hDragSourceTree = nullptr;
  // A rebuild during the drag has deleted the item already.
  if (result == Qt::MoveAction && rebuilds_ == rebuildsBefore) delete item;
}

// Qt's own drag start is routed through BeginDrag with the current item. The offered actions are
// ignored; the runner decides which ones are allowed.
void CDragDropTreeCtrl::startDrag(Qt::DropActions) { BeginDrag(currentItem()); }

void CDragDropTreeCtrl::mousePressEvent(QMouseEvent* event) {
  // A right click leaves the selection alone.
  if (event->button() == Qt::RightButton) {
    event->accept();
    return;
  }
  QTreeWidget::mousePressEvent(event);
}

void CDragDropTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  // The selected item is used, not the item under the event's position.
  QTreeWidgetItem* item = SelectedItem();
  if (!item) {
    // With nothing selected, the event is consumed without reaching QTreeWidget.
    event->accept();
    return;
  }
  if (const _DRAGTREEITEM* record = FindItemRecord(item)) {
    // The sink gets a copy, so its argument stays valid even if the call clears or grows m_items.
    const _DRAGTREEITEM copy = *record;
    DropCameraSink().DropCameraOnSlot(copy);
  }
  // Passed on afterwards, so QTreeWidget still handles the double-click (by default it expands or
  // collapses the item).
  QTreeWidget::mouseDoubleClickEvent(event);
}
