#pragma once
// The main window's keyboard. The keys act on the panes wherever the focus is
// inside the main window, except while a text field has it: an application
// event filter sees each key before the focused widget does (a button would
// take Space, the tree the arrows, a pane Enter).
//
//   Space            Play when stopped, Stop when playing
//   Left / Right     previous / next frame (while stopped)
//   + / -            one speed step faster / slower in the current direction
//   Backspace        reverse the direction (speed index i to 13 - i)
//   Page Up / Down   "<<" / ">>"
//   Tab, Ctrl+Right, Ctrl+Down            next slot of the page
//   Shift+Tab, Ctrl+Left, Ctrl+Up         previous slot of the page
//   Enter            the selected slot alone, and back
//   F11              full screen and back
//   Escape           leaves full screen; outside it, the exit question
//   Ctrl+1 .. Ctrl+9 split mode 0 .. 8
//   F1               the about box
#include <QObject>

class CRoreruvDlg;
class QKeyEvent;
class QWidget;

class CMainKeyMap : public QObject {
  Q_OBJECT

 public:
  // Listens from construction until destruction. `main` outlives the map.
  explicit CMainKeyMap(CRoreruvDlg& main);
  ~CMainKeyMap() override;

  // Runs the key's action. True when the key belongs to the map (it is then
  // consumed, also when its action does nothing in the current state).
  bool HandleKey(const QKeyEvent& event);

  // The next (step 1) or previous (step -1) slot of a page of `count` slots
  // starting at `first`, wrapping round; the page's first slot when
  // `selected` is not on it.
  static int SlotOfPage(int first, int count, int selected, int step);
  // The speed index one step faster (step 1) or slower (step -1) than `index`
  // among the seven speeds of its direction; `index` itself at either end.
  static int SpeedStep(int index, int step);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static bool IsTextField(const QWidget* widget);
  void TogglePlay();
  void StepSpeed(int step);
  void ReverseDirection();
  void SelectSlotOfPage(int step);

  CRoreruvDlg& main_;
};
