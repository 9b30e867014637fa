// The calendar without a window: grid geometry, merging the slots' month
// lists, stepping, day clicks and the re-selection on a rebuilt index.
#include "store/calendar_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the calls the calendar makes, in order.
class RecordingHost : public ICalendarHost {
 public:
  void DrawMonth() override { calls.push_back("draw"); }
  void SelectDay(const Instant& day) override {
    calls.push_back("select " + FormatInstant(day));
    selected.push_back(day);
  }
  void ClearDay() override { calls.push_back("clear"); }
  Instant Now() override { return now; }

  Instant now = MakeInstant(2026, 12, 12, 16, 30, 5, 250);
  std::vector<std::string> calls;
  std::vector<Instant> selected;
};

// Metrics of a typical measurement: weekday names 25 x 15, titles 130 wide.
const CalendarMetrics kMetrics = ComputeCalendarMetrics(130, 25, 15);

MonthList Months(std::initializer_list<std::pair<int, std::vector<int>>> months) {
  MonthList list;
  for (const auto& [key, days] : months)
    for (int d : days) InsertMonthDay(list, key, d);
  return list;
}

// Two cameras: one with 3 and 5 Dec 2012, one with 5 and 20 Dec 2012 and
// 2 Jan 2013.
void MergeTwoCameras(CalendarModel& model) {
  model.ClearMonths();
  model.MergeMonths(Months({{201212, {3, 5}}}));
  model.MergeMonths(Months({{201212, {5, 20}}, {201301, {2}}}));
  model.RefreshMonth();
}

std::vector<int> MarkedDays(const CMonthData& record) {
  std::vector<int> days;
  for (int d = 0; d < 32; ++d)
    if (record.m_days[d]) days.push_back(d);
  return days;
}

// Centre of a day's cell, in the coordinates the click uses.
void CellCentre(const CalendarModel& model, int day, int& x, int& y) {
  const CalendarRect& r = model.DayCellOf(day);
  x = (r.left + r.right) / 2;
  y = (r.top + r.bottom) / 2;
}

TEST(CalendarGrid, MetricsFromMeasuredTextAndTheWideTitleCase) {
  EXPECT_EQ(kMetrics.width, 7 * (25 + 8));
  EXPECT_EQ(kMetrics.columnWidth, 25);
  EXPECT_EQ(kMetrics.rowHeight, 22);  // 3 * 15 / 2
  EXPECT_EQ(kMetrics.ImageHeight(), 7 * 22 + 29);
  EXPECT_EQ(kMetrics.TitleRect(), (CalendarRect{20, 1, 231 - 20, 29}));
  EXPECT_EQ(kMetrics.GridRect(), (CalendarRect{0, 29, 231, 29 + 154}));
  EXPECT_EQ(kMetrics.HeaderCell(3), (CalendarRect{4 + 3 * 33, 29, 4 + 3 * 33 + 25, 51}));

  // A title of 200 pixels does not fit 231 - 40: the columns widen to
  // (200 - 16) / 7 + 1 and the calendar widens with them, so the seventh
  // column and the title both stay inside it.
  const CalendarMetrics wide = ComputeCalendarMetrics(200, 25, 15);
  EXPECT_EQ(wide.columnWidth, 27);
  EXPECT_EQ(wide.width, 7 * (27 + 8));
  EXPECT_LE(wide.DayCell(6, 0).right, wide.width);
  EXPECT_GE(wide.TitleRect().Width(), 200);
}

TEST(CalendarGrid, December2012StartsOnSaturdayAndEndsInTheSixthRow) {
  EXPECT_EQ(MonthStartColumn(2012, 12), 6);
  const auto cells = LayoutMonthCells(kMetrics, 2012, 12);
  EXPECT_EQ(cells[1], kMetrics.DayCell(6, 0));
  EXPECT_EQ(cells[2], kMetrics.DayCell(0, 1));
  EXPECT_EQ(cells[31], kMetrics.DayCell(1, 5));
  EXPECT_EQ(cells[31].bottom, kMetrics.GridRect().bottom);  // six week rows fill the grid
  EXPECT_EQ(cells[5], (CalendarRect{4 + 3 * 33, 29 + 2 * 22 + 4, 4 + 3 * 33 + 25, 29 + 3 * 22}));
}

TEST(CalendarGrid, MonthLengthsIncludingFebruaryOfCenturyYears) {
  const struct {
    int year, month, days;
  } cases[] = {{2000, 2, 29}, {1900, 2, 28}, {2012, 2, 29}, {2013, 2, 28},
               {2012, 4, 30}, {2012, 11, 30}, {2013, 1, 31}, {2012, 8, 31}};
  for (const auto& c : cases) {
    const auto cells = LayoutMonthCells(kMetrics, c.year, c.month);
    int laidOut = 0;
    for (int d = 1; d <= 31; ++d)
      if (cells[d].Width() > 0) laidOut = d;
    EXPECT_EQ(laidOut, c.days) << c.year << "-" << c.month;
  }
}

class CalendarModelTest : public ::testing::Test {
 protected:
  CalendarModelTest() { model.Start(kMetrics); }
  RecordingHost host;
  CalendarModel model{host};
};

TEST_F(CalendarModelTest, StartsOnTheCurrentMonthWithBothButtonsDisabled) {
  EXPECT_EQ(model.Title(), "December 2026");
  EXPECT_EQ(model.DisplayedIndex(), -1);
  EXPECT_FALSE(model.PrevEnabled());
  EXPECT_FALSE(model.NextEnabled());
  EXPECT_EQ(host.calls, std::vector<std::string>{"draw"});
  // An index rebuilt empty leaves it there, with the day dropped.
  model.ClearMonths();
  model.RefreshMonth();
  EXPECT_EQ(model.Title(), "December 2026");
  EXPECT_FALSE(model.NextEnabled());
  EXPECT_EQ(host.calls.back(), "draw");
  EXPECT_EQ(host.calls[host.calls.size() - 2], "clear");
}

TEST_F(CalendarModelTest, MergesTwoCamerasIntoOneAscendingIndex) {
  MergeTwoCameras(model);
  ASSERT_EQ(model.Merged().size(), 2u);
  EXPECT_EQ(model.Merged()[0]->m_nMonth, 201212);
  EXPECT_EQ(MarkedDays(*model.Merged()[0]), (std::vector<int>{3, 5, 20}));
  EXPECT_EQ(model.Merged()[1]->m_nMonth, 201301);
  EXPECT_EQ(MarkedDays(*model.Merged()[1]), (std::vector<int>{2}));

  // ClearMonths empties the index; keys that are no date never enter it.
  model.ClearMonths();
  model.MergeMonths(Months({{201213, {1}}, {160002, {1}}, {201300, {4}}, {201302, {7}}}));
  ASSERT_EQ(model.Merged().size(), 1u);
  EXPECT_EQ(model.Merged()[0]->m_nMonth, 201302);
}

TEST_F(CalendarModelTest, StepsThroughTheIndexFromTheCurrentMonth) {
  MergeTwoCameras(model);
  EXPECT_EQ(model.DisplayedIndex(), -1);
  EXPECT_FALSE(model.PrevEnabled());
  EXPECT_TRUE(model.NextEnabled());
  model.PrevMonth();  // nothing before a month without recordings
  EXPECT_EQ(model.Title(), "December 2026");

  host.calls.clear();
  model.NextMonth();
  EXPECT_EQ(model.Title(), "December 2012");
  EXPECT_EQ(model.DisplayedIndex(), 0);
  EXPECT_EQ(model.DisplayedTime(), MakeInstant(2012, 12, 1, 3, 0, 0, 0));
  EXPECT_EQ(model.DisplayedTime().wDayOfWeek, 6);
  EXPECT_FALSE(model.PrevEnabled());
  EXPECT_TRUE(model.NextEnabled());
  EXPECT_EQ(host.calls, (std::vector<std::string>{"draw", "clear"}));
  EXPECT_TRUE(model.IsMarked(20));
  EXPECT_FALSE(model.IsMarked(2));

  model.NextMonth();
  EXPECT_EQ(model.Title(), "January 2013");
  EXPECT_TRUE(model.PrevEnabled());
  EXPECT_FALSE(model.NextEnabled());
  EXPECT_TRUE(model.IsMarked(2));
  model.NextMonth();  // already the last month
  EXPECT_EQ(model.Title(), "January 2013");

  model.PrevMonth();
  EXPECT_EQ(model.Title(), "December 2012");
}

TEST_F(CalendarModelTest, ClickOnAMarkedDaySelectsItAtThreeInTheMorning) {
  MergeTwoCameras(model);
  model.NextMonth();
  host.calls.clear();
  int x, y;
  CellCentre(model, 5, x, y);
  EXPECT_EQ(model.ClickAt(x, y), 5);
  EXPECT_EQ(model.SelectedDay(), 5);
  ASSERT_EQ(host.selected.size(), 1u);
  EXPECT_EQ(FormatInstant(host.selected[0]), "2012-12-05 03:00:00.000");
  EXPECT_EQ(host.selected[0].wDayOfWeek, 3);  // Wednesday
  // Drawn first, so the red mark shows while the day is searched.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"draw", "select 2012-12-05 03:00:00.000"}));

  // Stepping away drops the selection.
  model.NextMonth();
  EXPECT_EQ(model.SelectedDay(), 0);
}

TEST_F(CalendarModelTest, ClicksOffMarkedDaysDoNothing) {
  MergeTwoCameras(model);
  model.NextMonth();
  // While the index is being rebuilt the month counts as one without
  // recordings, and its still-marked days are not chosen.
  int x, y;
  CellCentre(model, 5, x, y);
  model.ClearMonths();
  EXPECT_EQ(model.ClickAt(x, y), 0);
  MergeTwoCameras(model);
  host.calls.clear();
  const CalendarRect head = kMetrics.HeaderCell(3);
  const CalendarRect cell5 = model.DayCellOf(5);
  const struct {
    const char* what;
    int x, y;
  } misses[] = {
      {"unmarked day 4", (model.DayCellOf(4).left + model.DayCellOf(4).right) / 2,
       model.DayCellOf(4).top + 2},
      {"weekday name", head.left + 2, head.top + 2},
      {"title", kMetrics.width / 2, 10},
      {"gap above a marked cell", cell5.left + 2, cell5.top - 1},
      {"gap right of a marked cell", cell5.right, cell5.top + 2},
      {"outside the calendar", -5, -5},
  };
  for (const auto& m : misses) EXPECT_EQ(model.ClickAt(m.x, m.y), 0) << m.what;
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(model.SelectedDay(), 0);
  // The cell's first pixel does hit.
  EXPECT_EQ(model.ClickAt(cell5.left, cell5.top), 5);
}

TEST_F(CalendarModelTest, RebuiltIndexReselectsTheDayWhileItHoldsRecordings) {
  MergeTwoCameras(model);
  model.NextMonth();
  int x, y;
  CellCentre(model, 5, x, y);
  model.ClickAt(x, y);

  // A further camera bound: 5 December is searched again for all slots.
  host.calls.clear();
  model.ClearMonths();
  model.MergeMonths(Months({{201212, {3, 5}}}));
  model.MergeMonths(Months({{201212, {5, 20}}, {201301, {2}}}));
  model.MergeMonths(Months({{201211, {30}}}));
  model.RefreshMonth();
  EXPECT_EQ(host.calls, (std::vector<std::string>{"select 2012-12-05 03:00:00.000", "draw"}));
  EXPECT_EQ(model.DisplayedIndex(), 1);
  EXPECT_TRUE(model.PrevEnabled());

  // The cameras holding 5 December unbound: the day is dropped, December stays.
  host.calls.clear();
  model.ClearMonths();
  model.MergeMonths(Months({{201212, {20}}, {201301, {2}}}));
  model.RefreshMonth();
  EXPECT_EQ(host.calls, (std::vector<std::string>{"clear", "draw"}));
  EXPECT_EQ(model.Title(), "December 2012");
  EXPECT_FALSE(model.IsMarked(5));
  EXPECT_TRUE(model.IsMarked(20));

  // December without any recordings: back to the current month, no day.
  host.calls.clear();
  model.ClearMonths();
  model.MergeMonths(Months({{201301, {2}}}));
  model.RefreshMonth();
  EXPECT_EQ(host.calls, (std::vector<std::string>{"clear", "draw"}));
  EXPECT_EQ(model.Title(), "December 2026");
  EXPECT_EQ(model.DisplayedIndex(), -1);
  EXPECT_EQ(model.SelectedDay(), 0);
  for (int d = 1; d <= 31; ++d) EXPECT_FALSE(model.IsMarked(d)) << d;
}

TEST_F(CalendarModelTest, NewMarksLeaveTheChosenDayAlone) {
  MergeTwoCameras(model);
  model.NextMonth();
  int x, y;
  CellCentre(model, 5, x, y);
  model.ClickAt(x, y);

  // A camera starts recording on the 6th while the 5th is played.
  host.calls.clear();
  model.ClearMonths();
  model.MergeMonths(Months({{201212, {3, 5, 6}}}));
  model.MergeMonths(Months({{201212, {5, 20}}, {201301, {2}}}));
  model.RefreshMarks();
  EXPECT_EQ(host.calls, std::vector<std::string>{"draw"});
  EXPECT_TRUE(model.IsMarked(6));
  EXPECT_EQ(model.SelectedDay(), 5);
  EXPECT_EQ(model.Title(), "December 2012");
}

TEST_F(CalendarModelTest, ADayNotChosenIsNotSelectedByARefresh) {
  // Showing 1 December after a step: day 1 holds recordings but was not
  // chosen, so a rebuilt index does not start a search.
  model.ClearMonths();
  model.MergeMonths(Months({{201212, {1, 5}}}));
  model.RefreshMonth();
  model.NextMonth();
  host.calls.clear();
  model.ClearMonths();
  model.MergeMonths(Months({{201212, {1, 5}}}));
  model.RefreshMonth();
  EXPECT_EQ(host.calls, (std::vector<std::string>{"clear", "draw"}));
}

}  // namespace
