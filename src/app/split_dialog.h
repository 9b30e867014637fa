#pragma once
// A dialog that arranges its child panes in a tree of split nodes and lets the
// operator drag the bars between them. The geometry lives in SPLITNODE; this
// class adapts child widgets to it and handles the mouse, the keyboard and the
// drawing of the drag bar.
#include <QDialog>
#include <QRect>
#include <memory>
#include <vector>

#include "app/split_node.h"

class QWidget;

class CSplitDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CSplitDialog(QWidget* parent = nullptr);
  ~CSplitDialog() override;

  // Without a parent the node becomes the root, laid out over the whole client
  // area; with one it becomes the parent's first (1) or second (2) child.
  SPLITNODE* AddNode(int orientation, SPLITNODE* parent, int which, int splitterEnabled);
  // Puts a window into the node; the initial size applies when both values
  // are nonzero. No layout happens here. Returns 1.
  int AttachPane(SPLITNODE* node, QWidget* window, int which, int minWidth, int minHeight,
                 int initialWidth, int initialHeight);
  void SetPaneArea(int left, int top, int right, int bottom);
  void ReserveBottom(int pixels);
  // Shows or hides the node's first (1) or second (2) child and lays the tree
  // out again at its size. Returns 1, or 0 without a root.
  int ShowPaneChild(SPLITNODE* node, int visible, int which);

  SPLITNODE* Root() const { return root_.get(); }
  bool IsDragging() const { return dragging_ != 0; }
  // The drag bar drawn last; empty when no drag is shown.
  QRect DragBarRect() const;

  static constexpr int kMinWindowWidth = 1024;
  static constexpr int kMinWindowHeight = 768;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void DrawDragBar(const QPoint& point);
  void FinishDrag();
  void ApplyCursor(SplitCursor cursor);

  std::unique_ptr<SPLITNODE> root_;
  std::vector<std::unique_ptr<ISplitPane>> panes_;
  int dragging_ = 0;
  SPLITNODE* dragNode_ = nullptr;
  int leftMargin_ = 0;
  int topMargin_ = 0;
  int rightMargin_ = 0;
  int bottomMargin_ = 0;
  QRect lastDragRect_;
  QRect newDragRect_;
  QWidget* dragBar_ = nullptr;  // child overlay showing the drag bar
};
