#pragma once
// Calendar pane (lower left of the main window): one month as a grid of days,
// with the days on which a camera bound to a view slot has recordings marked.
// A click on a marked day makes it the camera view's day; "<<" and ">>" step
// through the months that hold recordings.
#include <QImage>
#include <functional>

#include "app/pane_dlg.h"
#include "app/simple_button.h"
#include "store/calendar_model.h"
#include "store/calendar_painter.h"
#include "store/month_data.h"

enum CalendarButtonId {
  IDC_BTN_PREVMONTH = 1009,
  IDC_BTN_NEXTMONTH = 1012,
};

class CCalendarDlg : public CPaneDlg, private ICalendarHost {
  Q_OBJECT

 public:
  CCalendarDlg();
  ~CCalendarDlg() override;

  // Becomes a child pane of `parent`, initialises itself (fonts, measurement,
  // memory image, current month) and publishes itself in g_pCalendarDlg.
  // Returns 1.
  int Create(QWidget* parent);

  // The camera view rebuilds the merged month index with these, in this
  // order: ClearMonths, MergeMonths for every slot 0-63, RefreshMonth.
  void ClearMonths();
  void MergeMonths(const MonthList& months);
  void RefreshMonth();
  // Only the marks changed (a camera started recording a new day): redraw
  // them, leaving the selected day as it is.
  void RefreshMarks();

  void OnPrevMonth();
  void OnNextMonth();

  // Where a chosen day goes. By default the camera view's SelectDay/ClearDay
  // through g_pCameraViewDlg; tests record the calls instead.
  using SelectDayFn = std::function<void(const Instant&)>;
  using ClearDayFn = std::function<void()>;
  void SetViewLink(SelectDayFn select, ClearDayFn clear);
  // Local time source; LocalNow() unless set (before Create).
  void SetClock(std::function<Instant()> now) { m_now = std::move(now); }

  const CalendarModel& Model() const { return m_model; }
  const QImage& MemoryImage() const { return m_memory; }
  QPoint Origin() const { return QPoint(m_x0, m_y0); }
  CSimpleButton& PrevButton() { return m_btnPrev; }
  CSimpleButton& NextButton() { return m_btnNext; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // ICalendarHost
  void DrawMonth() override;
  void SelectDay(const Instant& day) override;
  void ClearDay() override;
  Instant Now() override;

  void PlaceCalendar(int cx, int cy);

  CCalendarPainter m_painter;
  CalendarModel m_model;
  QImage m_memory;  // W x (7R + 29): title from y 1, grid from y 29
  int m_x0 = 0;
  int m_y0 = 0;
  int m_bInitialised = 0;
  CSimpleButton m_btnPrev;
  CSimpleButton m_btnNext;
  SelectDayFn m_selectDay;
  ClearDayFn m_clearDay;
  std::function<Instant()> m_now;
};

extern CCalendarDlg* g_pCalendarDlg;
