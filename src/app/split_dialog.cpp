/*
 * Connects the SPLITNODE tree to real child widgets and to the mouse. AttachPane wraps each widget
 * in a WidgetPane kept in panes_ and hands it to a node; AddNode, SetPaneArea and resizeEvent run
 * the tree's layout over the area inside the margins. A left press on a bar starts a drag: the
 * node is remembered, an application-wide event filter watches for Escape, and an overlay follows
 * the pointer within the node's allowed range. Release clears the drag state and then applies the
 * position through EndDrag; Escape clears it and leaves the layout unchanged.
 */
#include "app/split_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace {

// Adapts a child widget to the layout.
class WidgetPane : public ISplitPane {
 public:
  explicit WidgetPane(QWidget* widget) : widget_(widget) {}
  SplitRect PaneRect() const override {
    // QPointer becomes null once the widget is destroyed, so a pane whose widget is gone reports
    // an empty rectangle and ignores moves and visibility changes.
    if (!widget_) return {};
    const QRect r = widget_->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
  }
  void MovePane(const SplitRect& r) override {
    if (!widget_) return;
    widget_->setGeometry(r.x, r.y, r.width, r.height);
    widget_->update();
  }
  void ShowPane(bool visible) override {
    if (widget_) widget_->setVisible(visible);
  }

 private:
  QPointer<QWidget> widget_;
};

// The bar that follows the mouse during a drag: a solid halftone pattern over
// whatever lies below, which shows through the unpainted pixels.
class DragBarOverlay : public QWidget {
 public:
  explicit DragBarOverlay(QWidget* parent) : QWidget(parent) {
    // Presses and moves pass through the overlay to the dialog, which must keep receiving them
    // while the drag runs.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QBrush(Qt::black, Qt::Dense4Pattern));
  }
};

QRect ToQRect(const SplitRect& r) { return QRect(r.x, r.y, r.width, r.height); }

}  // namespace

CSplitDialog::CSplitDialog(QWidget* parent) : QDialog(parent) {
  setMouseTracking(true);
}

CSplitDialog::~CSplitDialog() {
  // Removes the application-wide filter that mousePressEvent installed if the dialog goes away
  // during a drag.
  if (dragging_) qApp->removeEventFilter(this);
}

SPLITNODE* CSplitDialog::AddNode(int orientation, SPLITNODE* parent, int which, int splitterEnabled) {
  auto* node = new SPLITNODE;
  node->orientation = orientation;
  node->splitterEnabled = splitterEnabled;
  if (parent) {
    // Any other value fails with null, and the node is freed since no parent would own it.
    if (which != 1 && which != 2) {
      delete node;
      return nullptr;
    }
    parent->SetChildNode(which, node);
    return node;
  }
  // A new root deletes the previous tree with all its child nodes; adapters already in panes_
  // stay.
  root_.reset(node);
  leftMargin_ = topMargin_ = rightMargin_ = bottomMargin_ = 0;
  setMinimumSize(kMinWindowWidth, kMinWindowHeight);
  root_->Layout(0, 0, width(), height(), 1);
  return node;
}

int CSplitDialog::AttachPane(SPLITNODE* node, QWidget* window, int which, int minWidth,
                             int minHeight, int initialWidth, int initialHeight) {
  if (!node || !window || (which != 1 && which != 2)) return 1;
  // A zero in either value leaves the window's geometry as it is.
  if (initialWidth != 0 && initialHeight != 0) window->setGeometry(0, 0, initialWidth, initialHeight);
  // The dialog shows the resize cursor over a bar; a pane would inherit it and
  // keep it after the pointer left the bar, as the dialog sees no move then.
  if (!window->testAttribute(Qt::WA_SetCursor)) window->setCursor(Qt::ArrowCursor);
  // The dialog owns the adapter; the node only points at it, and SetChildPane deletes any child
  // node that was in that slot.
  panes_.push_back(std::make_unique<WidgetPane>(window));
  node->SetChildPane(which, panes_.back().get(), minWidth, minHeight);
  return 1;
}

void CSplitDialog::SetPaneArea(int left, int top, int right, int bottom) {
  if (!root_) return;
  leftMargin_ = left;
  topMargin_ = top;
  // Right and bottom are kept as distances from the client edges so resizeEvent can hold them as
  // the window changes size: width 1200 and right 1180 give a rightMargin_ of 20.
  rightMargin_ = width() - right;
  bottomMargin_ = height() - bottom;
  root_->Layout(left, top, right - left, bottom - top, 1);
}

void CSplitDialog::ReserveBottom(int pixels) {
  if (!root_) return;
  // Keeps the root's left, top and width and moves only its bottom up: a height of 800 with 40
  // pixels reserved gives a bottom of 760.
  SetPaneArea(root_->x, root_->y, root_->x + root_->width, height() - pixels);
}

int CSplitDialog::ShowPaneChild(SPLITNODE* node, int visible, int which) {
  if (!root_ || !node) return 0;
  if (which == 1) node->ShowFirst(visible);
  if (which == 2) node->ShowSecond(visible);
  // Lays out at the root's current size with keepSecond 0, so first leaves keep their size and the
  // second sides take what is left.
  root_->Relayout(-1, -1, 0);
  return 1;
}

QRect CSplitDialog::DragBarRect() const {
  return dragBar_ && dragBar_->isVisible() ? lastDragRect_ : QRect();
}

void CSplitDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // keepSecond 1: stacked nodes keep their second child's height and the first side absorbs the
  // change, while side-by-side nodes keep the first leaf's width.
  if (width() > 0 && height() > 0 && root_)
    root_->Relayout(width() - rightMargin_ - leftMargin_, height() - bottomMargin_ - topMargin_, 1);
}

void CSplitDialog::ApplyCursor(SplitCursor cursor) {
  if (cursor == SplitCursor::SizeVertical)
    setCursor(Qt::SizeVerCursor);
  else if (cursor == SplitCursor::SizeHorizontal)
    setCursor(Qt::SizeHorCursor);
  else if (!dragging_)
    unsetCursor();
}

void CSplitDialog::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (root_) {
    SplitCursor cursor = SplitCursor::None;
    root_->HitTest(p.x(), p.y(), &cursor);
    ApplyCursor(cursor);
  }
  // Outside the allowed range the bar stays where it was drawn last.
  if (dragging_ && dragNode_->CanDragTo(p.x(), p.y())) DrawDragBar(p);
  QDialog::mouseMoveEvent(event);
}

void CSplitDialog::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (root_ && event->button() == Qt::LeftButton && !dragging_) {
    SplitCursor cursor = SplitCursor::None;
    if (SPLITNODE* hit = root_->HitTest(p.x(), p.y(), &cursor)) {
      ApplyCursor(cursor);
      dragging_ = 1;
      dragNode_ = hit;
      lastDragRect_ = QRect();
      qApp->installEventFilter(this);  // Escape may arrive at any widget
      DrawDragBar(p);
    }
  }
  QDialog::mousePressEvent(event);
}

void CSplitDialog::mouseReleaseEvent(QMouseEvent* event) {
  if (dragging_ && event->button() == Qt::LeftButton) {
    const QPoint p = event->position().toPoint();
    // Moves the overlay to the release point so lastDragRect_ marks the area FinishDrag repaints.
    DrawDragBar(p);
    // The node is saved because FinishDrag clears dragNode_; the drag state is gone before EndDrag
    // lays the tree out again.
    SPLITNODE* node = dragNode_;
    FinishDrag();
    node->EndDrag(p.x(), p.y());
  }
  QDialog::mouseReleaseEvent(event);
}

bool CSplitDialog::eventFilter(QObject* watched, QEvent* event) {
  if (dragging_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    FinishDrag();  // the layout stays as it was
    // Returning true consumes the Escape so no other widget acts on it.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void CSplitDialog::DrawDragBar(const QPoint& point) {
  // Starts from the node's bar and moves it only along the drag axis: a stacked node's bar with
  // the pointer at y 320 is drawn with its top at y 320, keeping its x and size.
  QRect r = ToQRect(dragNode_->bar);
  if (dragNode_->orientation == kSplitStacked)
    r.moveTop(point.y());
  else
    r.moveLeft(point.x());
  newDragRect_ = r;
  // Created on the first drag as a child of the dialog, then reused.
  if (!dragBar_) dragBar_ = new DragBarOverlay(this);
  dragBar_->setGeometry(newDragRect_);
  dragBar_->raise();
  dragBar_->show();
  lastDragRect_ = newDragRect_;
}

void CSplitDialog::FinishDrag() {
  dragging_ = 0;
  dragNode_ = nullptr;
  qApp->removeEventFilter(this);
  if (dragBar_) dragBar_->hide();
  // Repaints the area where the bar was last drawn.
  update(lastDragRect_);
  unsetCursor();
}
