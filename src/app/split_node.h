#pragma once
// One node of the split-pane tree: two children side by side or stacked, with
// a 5-pixel bar between them. Plain geometry; windows are reached through
// ISplitPane so the layout runs and is tested without a display.

struct SplitRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool IsEmpty() const { return width <= 0 || height <= 0; }
  bool Contains(int px, int py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
  friend bool operator==(const SplitRect&, const SplitRect&) = default;
};

// A window placed by the layout: its rectangle in the parent's client
// coordinates, moving it (with a repaint) and showing or hiding it.
class ISplitPane {
 public:
  virtual ~ISplitPane() = default;
  virtual SplitRect PaneRect() const = 0;
  virtual void MovePane(const SplitRect& rect) = 0;
  virtual void ShowPane(bool visible) = 0;
};

enum SplitKind { kSplitEmpty = 0, kSplitNode = 1, kSplitWindow = 2 };
enum SplitOrientation { kSplitStacked = 0, kSplitSideBySide = 1 };
enum class SplitCursor { None, SizeVertical, SizeHorizontal };

constexpr int kSplitBarSize = 5;

struct SPLITNODE {
  SPLITNODE() = default;
  ~SPLITNODE();
  SPLITNODE(const SPLITNODE&) = delete;
  SPLITNODE& operator=(const SPLITNODE&) = delete;

  // Children: a node (owned) or a window (not owned), chosen by the kind.
  SPLITNODE* firstNode = nullptr;
  SPLITNODE* secondNode = nullptr;
  ISplitPane* firstPane = nullptr;
  ISplitPane* secondPane = nullptr;
  int firstKind = kSplitEmpty;
  int secondKind = kSplitEmpty;
  int orientation = kSplitSideBySide;
  int width = 0;
  int height = 0;
  int minWidth1 = 0;
  int minHeight1 = 0;
  int minWidth2 = 0;
  int minHeight2 = 0;
  int x = 0;
  int y = 0;
  int visible = 1;
  int firstVisible = 1;
  int secondVisible = 1;
  int savedSize = 0;
  SplitRect bar;
  int splitterEnabled = 1;

  // Makes `node` (owned from now on) the first (which 1) or second (2) child.
  void SetChildNode(int which, SPLITNODE* node);
  // Makes a window the first or second child with its minimum size.
  void SetChildPane(int which, ISplitPane* pane, int minWidth, int minHeight);

  int MinWidth() const;
  int MinHeight() const;
  int FirstSideMinWidth() const;
  int FirstSideMinHeight() const;
  int SecondSideMinWidth() const;
  int SecondSideMinHeight() const;

  void Layout(int x, int y, int width, int height, int keepSecond);
  // Layout at the node's own corner; -1, -1 keeps its current size.
  void Relayout(int width, int height, int keepSecond);

  // The node (this or below) whose bar holds the point, or null; `cursor`
  // receives the cursor to show for it.
  SPLITNODE* HitTest(int px, int py, SplitCursor* cursor);
  bool CanDragTo(int px, int py) const;
  // Applies a bar dropped at the point, clamped to the allowed range.
  void EndDrag(int px, int py);

  int FirstLeafWidth() const;
  int FirstLeafHeight() const;
  void SetFirstLeafWidth(int w);
  void SetFirstLeafHeight(int h);

  void ShowFirst(int value);
  void ShowSecond(int value);
  // Own visibility as a child of another node, handed to both children.
  void SetVisibleRecursive(int value);
};
