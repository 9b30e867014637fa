#pragma once
// Motion search from the camera view: "Motion search..." lets the operator
// drag a rectangle over a bound slot's picture, then runs the search dialog;
// the seconds found go to that slot's row of the time bar. Next and previous
// motion (Ctrl+Shift+Right / Ctrl+Shift+Left; Ctrl+arrows select slots) seek
// to the marked seconds, and clearing removes the marks. UI thread only.
#include <QObject>
#include <functional>
#include <memory>

class CCameraViewDlg;
class CMotionRegionOverlay;
class QRect;
class QShortcut;

class CViewMotionSearch : public QObject {
  Q_OBJECT

 public:
  explicit CViewMotionSearch(CCameraViewDlg* view);
  ~CViewMotionSearch() override;

  // Whether a search can start on the slot: bound, with files of the loaded day.
  bool CanSearch(int slot);
  // Shows the rectangle overlay over the slot's picture.
  void Begin(int slot);
  bool IsDrawing() const;
  // Whether the slot's row shows motion marks.
  bool HasMarks(int slot) const;
  void Clear(int slot);
  // Seeks to the next / previous second with motion of the selected slot (or
  // the slot searched last when the selected one has no marks); false when
  // there is none.
  bool SeekMotion(bool forward);

  // The overlay, for tests.
  CMotionRegionOverlay* Overlay() const { return m_pOverlay; }
  // Runs the dialog modally; tests replace it to drive the dialog.
  void SetDialogRunner(std::function<int(class CMotionSearchDlg&)> runner) { m_runDialog = std::move(runner); }

 private:
  void OnRegionChosen(const QRect& drawn);

  CCameraViewDlg* m_pView;
  CMotionRegionOverlay* m_pOverlay;  // child of the view
  QShortcut* m_pNext;
  QShortcut* m_pPrev;
  int m_nSlot = -1;      // slot being drawn on
  int m_nLastSlot = -1;  // slot searched last
  std::function<int(class CMotionSearchDlg&)> m_runDialog;
};
