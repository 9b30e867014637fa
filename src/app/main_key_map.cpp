#include "app/main_key_map.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "app/roreruv_dlg.h"
#include "app/simple_button.h"
#include "playback/slot_layouter.h"
#include "playback/speed_table.h"

namespace {

constexpr int kForwardFirst = 7;  // 1X; indexes 7-13 play forwards, 0-6 backwards

}  // namespace

CMainKeyMap::CMainKeyMap(CRoreruvDlg& main) : QObject(&main), main_(main) {
  qApp->installEventFilter(this);
}

CMainKeyMap::~CMainKeyMap() { qApp->removeEventFilter(this); }

bool CMainKeyMap::IsTextField(const QWidget* widget) {
  if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
      qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget))
    return true;
  const auto* combo = qobject_cast<const QComboBox*>(widget);
  return combo && combo->isEditable();
}

bool CMainKeyMap::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  const auto* widget = static_cast<QWidget*>(watched);
  // Keys of other windows (message boxes, the logon dialog, menus) and of
  // text fields are theirs; a key that a text field leaves unused goes on to
  // its parents, and must not act there either.
  if (widget->window() != &main_ || IsTextField(widget) || IsTextField(QApplication::focusWidget()))
    return false;
  return HandleKey(*static_cast<QKeyEvent*>(event));
}

int CMainKeyMap::SlotOfPage(int first, int count, int selected, int step) {
  if (count <= 0) return first;
  if (selected < first || selected >= first + count) return first;
  return first + ((selected - first + step) % count + count) % count;
}

int CMainKeyMap::SpeedStep(int index, int step) {
  if (index < 0 || index >= kSpeedCount) return index;
  // Forwards a higher index is faster, backwards a lower one.
  const bool forward = index >= kForwardFirst;
  const int next = forward ? index + step : index - step;
  const int low = forward ? kForwardFirst : 0;
  const int high = forward ? kSpeedCount - 1 : kForwardFirst - 1;
  return next < low || next > high ? index : next;
}

void CMainKeyMap::TogglePlay() {
  CControlDlg& panel = main_.m_controlDlg;
  // The transport buttons say which of the two the panel offers now.
  CSimpleButton* play = panel.Button(CControlDlg::kIdPlay);
  CSimpleButton* stop = panel.Button(CControlDlg::kIdStop);
  if (play->isEnabled())
    play->click();
  else
    stop->click();
}

void CMainKeyMap::StepSpeed(int step) {
  CControlDlg& panel = main_.m_controlDlg;
  const int index = panel.SelectedSpeedIndex();
  const int next = SpeedStep(index, step);
  if (next != index) panel.SelectSpeedIndex(next);
}

void CMainKeyMap::ReverseDirection() {
  CControlDlg& panel = main_.m_controlDlg;
  if (panel.SelectedSpeedIndex() >= kForwardFirst)
    panel.OnDirectionNegative();
  else
    panel.OnDirectionPositive();
}

void CMainKeyMap::SelectSlotOfPage(int step) {
  CCameraViewDlg& view = main_.m_cameraViewDlg;
  const int first = view.Core().FirstVisibleSlot();
  const int count = SlotsPerSplitMode(view.GetSplitMode());
  const int slot = SlotOfPage(first, count, view.Core().SelectedSlot(), step);
  if (slot != view.Core().SelectedSlot()) view.SelectSlot(slot);
}

bool CMainKeyMap::HandleKey(const QKeyEvent& event) {
  const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
  const bool plain = mods == Qt::NoModifier;
  const bool ctrl = mods == Qt::ControlModifier;
  // Keys that switch a state act once per press, not on auto-repeat.
  const bool once = !event.isAutoRepeat();
  CControlDlg& panel = main_.m_controlDlg;
  switch (event.key()) {
    case Qt::Key_Space:
      if (!plain) return false;
      if (once) TogglePlay();
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
      const bool next = event.key() == Qt::Key_Right;
      if (ctrl) {
        SelectSlotOfPage(next ? 1 : -1);
        return true;
      }
      if (!plain) return false;
      // The frame buttons are disabled while playing.
      panel.Button(next ? CControlDlg::kIdNextFrame : CControlDlg::kIdPrevFrame)->click();
      return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (!ctrl) return false;
      SelectSlotOfPage(event.key() == Qt::Key_Down ? 1 : -1);
      return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal:  // the "+" key without Shift
    case Qt::Key_Minus:
      if (mods & ~Qt::ShiftModifier) return false;
      StepSpeed(event.key() == Qt::Key_Minus ? -1 : 1);
      return true;
    case Qt::Key_Backspace:
      if (!plain) return false;
      if (once) ReverseDirection();
      return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      if (!plain) return false;
      // Disabled where one page shows all 64 slots (8x8), as with the mouse.
      (event.key() == Qt::Key_PageUp ? main_.m_btnPrevPage : main_.m_btnNextPage).click();
      return true;
    case Qt::Key_Tab:
      if (!plain) return false;
      SelectSlotOfPage(1);
      return true;
    case Qt::Key_Backtab:
      if (mods & ~Qt::ShiftModifier) return false;
      SelectSlotOfPage(-1);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!plain) return false;
      if (once) main_.m_cameraViewDlg.ToggleSingleView(main_.m_cameraViewDlg.Core().SelectedSlot());
      return true;
    case Qt::Key_F11:
      if (!plain) return false;
      if (once) main_.ToggleFullScreen();
      return true;
    case Qt::Key_Escape:
      // Leaves full screen; outside it, the exit question, from every pane.
      if (!plain) return false;
      if (once) {
        if (main_.m_bFullScreen)
          main_.ToggleFullScreen();
        else
          main_.OnCancel();
      }
      return true;
    case Qt::Key_F1:
      if (!plain) return false;
      if (once) main_.OnAbout();
      return true;
    default:
      break;
  }
  if (ctrl && event.key() >= Qt::Key_1 && event.key() <= Qt::Key_9) {
    if (once) main_.ChooseSplitMode(event.key() - Qt::Key_1);
    return true;
  }
  return false;
}
