/*
 * Computes the geometry of a binary split tree and applies it to panes. Layout clamps a node to
 * its minimum size and takes the split position from the first leaf pane's current width or
 * height, or, for stacked nodes with keepSecond, from the second child's height. It then places
 * the bar and recurses into child nodes or moves child panes. Because the position is read back
 * from the panes, EndDrag and ShowSecond change a split by resizing the first leaf pane and then
 * laying out again.
 */
#include "app/split_node.h"

#include <algorithm>

// Child nodes are owned and deleted here; panes are not.
SPLITNODE::~SPLITNODE() {
  delete firstNode;
  delete secondNode;
}

void SPLITNODE::SetChildNode(int which, SPLITNODE* node) {
  if (which == 1) {
    // Replacing a child deletes the node that was in the slot; a pane there is only dropped.
    delete firstNode;
    firstNode = node;
    firstPane = nullptr;
    firstKind = kSplitNode;
  } else if (which == 2) {
    delete secondNode;
    secondNode = node;
    secondPane = nullptr;
    secondKind = kSplitNode;
  }
}

void SPLITNODE::SetChildPane(int which, ISplitPane* pane, int minWidth, int minHeight) {
  if (which == 1) {
    delete firstNode;
    firstNode = nullptr;
    firstPane = pane;
    firstKind = kSplitWindow;
    minWidth1 = minWidth;
    minHeight1 = minHeight;
    // Attaching a pane makes that side visible again.
    firstVisible = 1;
  } else if (which == 2) {
    delete secondNode;
    secondNode = nullptr;
    secondPane = pane;
    secondKind = kSplitWindow;
    minWidth2 = minWidth;
    minHeight2 = minHeight;
    secondVisible = 1;
  }
}

// An empty side counts as 0.
int SPLITNODE::FirstSideMinWidth() const {
  if (firstKind == kSplitNode) return firstNode->MinWidth();
  return firstKind == kSplitWindow ? minWidth1 : 0;
}
int SPLITNODE::FirstSideMinHeight() const {
  if (firstKind == kSplitNode) return firstNode->MinHeight();
  return firstKind == kSplitWindow ? minHeight1 : 0;
}
int SPLITNODE::SecondSideMinWidth() const {
  if (secondKind == kSplitNode) return secondNode->MinWidth();
  return secondKind == kSplitWindow ? minWidth2 : 0;
}
int SPLITNODE::SecondSideMinHeight() const {
  if (secondKind == kSplitNode) return secondNode->MinHeight();
  return secondKind == kSplitWindow ? minHeight2 : 0;
}

// Sizes add along the split and take the larger across it, plus one bar: minimum widths 200 and
// 300 give 505 side by side and 305 stacked.
int SPLITNODE::MinWidth() const {
  if (orientation == kSplitSideBySide)
    return FirstSideMinWidth() + SecondSideMinWidth() + kSplitBarSize;
  return std::max(FirstSideMinWidth(), SecondSideMinWidth()) + kSplitBarSize;
}

int SPLITNODE::MinHeight() const {
  if (orientation == kSplitStacked)
    return FirstSideMinHeight() + SecondSideMinHeight() + kSplitBarSize;
  return std::max(FirstSideMinHeight(), SecondSideMinHeight()) + kSplitBarSize;
}

// Follows first children down to the leftmost, topmost leaf; that pane's width stands for the
// split position of every node on the path. An empty first side gives 0.
int SPLITNODE::FirstLeafWidth() const {
  const SPLITNODE* node = this;
  while (node->firstKind == kSplitNode) node = node->firstNode;
  return node->firstKind == kSplitWindow ? node->firstPane->PaneRect().width : 0;
}

int SPLITNODE::FirstLeafHeight() const {
  const SPLITNODE* node = this;
  while (node->firstKind == kSplitNode) node = node->firstNode;
  return node->firstKind == kSplitWindow ? node->firstPane->PaneRect().height : 0;
}

void SPLITNODE::SetFirstLeafWidth(int w) {
  SPLITNODE* node = this;
  while (node->firstKind == kSplitNode) {
    node = node->firstNode;
    // Every first-child node on the path takes the new width as well.
    node->width = w;
  }
  if (node->firstKind == kSplitWindow) {
    SplitRect r = node->firstPane->PaneRect();
    r.width = w;
    node->firstPane->MovePane(r);
  }
}

void SPLITNODE::SetFirstLeafHeight(int h) {
  SPLITNODE* node = this;
  while (node->firstKind == kSplitNode) {
    node = node->firstNode;
    node->height = h;
  }
  if (node->firstKind == kSplitWindow) {
    SplitRect r = node->firstPane->PaneRect();
    r.height = h;
    node->firstPane->MovePane(r);
  }
}

void SPLITNODE::Relayout(int w, int h, int keepSecond) {
  if (w == -1 && h == -1) {
    w = width;
    h = height;
  }
  Layout(x, y, w, h, keepSecond);
}

void SPLITNODE::Layout(int nx, int ny, int w, int h, int keepSecond) {
  w = std::max(w, MinWidth());
  h = std::max(h, MinHeight());
  x = nx;
  y = ny;
  width = w;
  height = h;

  SplitRect r1;
  SplitRect r2;
  if (orientation == kSplitStacked) {
    // Without keepSecond the first side keeps the first leaf's height.
    int s = FirstLeafHeight();
    if (keepSecond) {
      // The second child keeps its height; a child node keeps its own.
      int second = 0;
      if (secondKind == kSplitWindow) second = secondPane->PaneRect().height;
      if (secondKind == kSplitNode) second = secondNode->height;
      // Example: h 600 and a second child 200 high give s 395.
      s = h - second - kSplitBarSize;
    }
    // The second side is then held at its minimum: h 600, a second minimum of 250 and s 400 give s
    // 350.
    if (h - s < SecondSideMinHeight()) s = h - SecondSideMinHeight();
    // The first side does not shrink below its minimum either; the second
    // side gives up its kept room instead.
    s = std::max(s, FirstSideMinHeight());
    r1 = {x, y, w, s};
    r2 = {x, y + s + kSplitBarSize, w, h - s - kSplitBarSize};
    // A hidden side gives the whole rectangle to the other and is skipped below, keeping its old
    // geometry.
    if (!firstVisible) {
      r2 = {x, y, w, h};
    } else if (!secondVisible) {
      r1 = {x, y, w, h};
    }
    bar = {x, r2.y - kSplitBarSize, w, kSplitBarSize};
  } else {
    int s = FirstLeafWidth();
    // Side by side always starts from the first leaf's width and enforces only the second side's
    // minimum here: w 800, leaf 700 and a second minimum of 200 give s 600.
    if (w - s < SecondSideMinWidth()) s = w - SecondSideMinWidth();
    r1 = {x, y, s, h};
    r2 = {x + s + kSplitBarSize, y, w - s - kSplitBarSize, h};
    if (!firstVisible) {
      r2 = {x, y, w, h};
    } else if (!secondVisible) {
      r1 = {x, y, w, h};
    }
    bar = {r2.x - kSplitBarSize, y, kSplitBarSize, h};
  }
  // With a side hidden or the splitter disabled there is no bar, so HitTest never returns this
  // node.
  if (!firstVisible || !secondVisible || !splitterEnabled) bar = {};

  if (firstVisible) {
    // keepSecond is passed down to every level.
    if (firstKind == kSplitNode) firstNode->Layout(r1.x, r1.y, r1.width, r1.height, keepSecond);
    if (firstKind == kSplitWindow) firstPane->MovePane(r1);
  }
  if (secondVisible) {
    if (secondKind == kSplitNode) secondNode->Layout(r2.x, r2.y, r2.width, r2.height, keepSecond);
    if (secondKind == kSplitWindow) secondPane->MovePane(r2);
  }
}

SPLITNODE* SPLITNODE::HitTest(int px, int py, SplitCursor* cursor) {
  if (!bar.IsEmpty() && bar.Contains(px, py)) {
    if (cursor)
      *cursor = orientation == kSplitStacked ? SplitCursor::SizeVertical : SplitCursor::SizeHorizontal;
    return this;
  }
  // Hidden subtrees keep their last bars; they must not be hit.
  if (firstKind == kSplitNode && firstVisible) {
    if (SPLITNODE* hit = firstNode->HitTest(px, py, cursor)) return hit;
  }
  if (secondKind == kSplitNode && secondVisible) {
    if (SPLITNODE* hit = secondNode->HitTest(px, py, cursor)) return hit;
  }
  if (cursor) *cursor = SplitCursor::None;
  return nullptr;
}

bool SPLITNODE::CanDragTo(int px, int py) const {
  if (orientation == kSplitSideBySide)
    return px - x >= FirstSideMinWidth() && x + width - px >= SecondSideMinWidth();
  return py - y >= FirstSideMinHeight() && y + height - py >= SecondSideMinHeight();
}

void SPLITNODE::EndDrag(int px, int py) {
  if (orientation == kSplitStacked) {
    int ny = py;
    // The bar's position becomes the first leaf's height, clamped to the same range CanDragTo
    // uses; Relayout with keepSecond 0 then gives the second side the rest.
    if (ny < y + FirstSideMinHeight()) ny = y + FirstSideMinHeight();
    if (ny > y + height - SecondSideMinHeight()) ny = y + height - SecondSideMinHeight();
    SetFirstLeafHeight(ny - y);
  } else {
    int nx = px;
    if (nx < x + FirstSideMinWidth()) nx = x + FirstSideMinWidth();
    if (nx > x + width - SecondSideMinWidth()) nx = x + width - SecondSideMinWidth();
    SetFirstLeafWidth(nx - x);
  }
  Relayout(-1, -1, 0);
}

void SPLITNODE::SetVisibleRecursive(int value) {
  visible = value;
  // A child shows only when this node and the child's own flag are both on; the flags are left as
  // they are, so turning this node on again restores each child as it was.
  const int first = value && firstVisible;
  const int second = value && secondVisible;
  if (firstKind == kSplitWindow) firstPane->ShowPane(first);
  if (firstKind == kSplitNode) firstNode->SetVisibleRecursive(first);
  if (secondKind == kSplitWindow) secondPane->ShowPane(second);
  if (secondKind == kSplitNode) secondNode->SetVisibleRecursive(second);
}

void SPLITNODE::ShowFirst(int value) {
  firstVisible = value;
  if (firstKind == kSplitWindow) firstPane->ShowPane(value);
  if (firstKind == kSplitNode) firstNode->SetVisibleRecursive(value);
}

void SPLITNODE::ShowSecond(int value) {
  // A repeated call returns early, so savedSize is not overwritten with a first leaf that has
  // already been stretched over the hidden side.
  if (value == secondVisible) return;
  secondVisible = value;
  // On hiding, the first leaf's size is saved; showing again puts it back, and the caller's
  // relayout then gives the second side the rest.
  if (!value) savedSize = orientation == kSplitStacked ? FirstLeafHeight() : FirstLeafWidth();
  if (secondKind == kSplitWindow) secondPane->ShowPane(value);
  if (secondKind == kSplitNode) secondNode->SetVisibleRecursive(value);
  if (value) {
    if (orientation == kSplitStacked)
      SetFirstLeafHeight(savedSize);
    else
      SetFirstLeafWidth(savedSize);
  }
}
