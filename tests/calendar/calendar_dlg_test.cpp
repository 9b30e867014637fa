// The calendar pane as a widget: centring and button placement, the month
// buttons, day clicks with real mouse events and the colours on the screen.
#include "store/calendar_dlg.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <vector>

namespace {

MonthList Months(std::initializer_list<std::pair<int, std::vector<int>>> months) {
  MonthList list;
  for (const auto& [key, days] : months)
    for (int d : days) InsertMonthDay(list, key, d);
  return list;
}

class CalendarDlgTest : public ::testing::Test {
 protected:
  CalendarDlgTest() {
    cal.SetClock([] { return MakeInstant(2026, 12, 12, 9, 41, 0, 0); });
    cal.SetViewLink([this](const Instant& day) { selected.push_back(day); }, [this] { ++clears; });
    parent.resize(240, 200);
    cal.Create(&parent);
    cal.setGeometry(0, 0, 240, 200);
    cal.show();
    parent.show();
  }

  void MergeTwoCameras() {
    cal.ClearMonths();
    cal.MergeMonths(Months({{201212, {3, 5}}}));
    cal.MergeMonths(Months({{201212, {5, 20}}, {201301, {2}}}));
    cal.RefreshMonth();
  }

  // A day cell's rectangle on the pane: the grid is copied one row higher
  // than it lies in the memory image.
  QRect CellOnScreen(int day) const {
    const CalendarRect& r = cal.Model().DayCellOf(day);
    return QRect(r.left, r.top - 1, r.Width(), r.Height()).translated(cal.Origin());
  }
  // Where a click lands on a day cell (the click is mapped to memory-image
  // coordinates without that one-row shift).
  QPoint ClickPoint(int day) const {
    const CalendarRect& r = cal.Model().DayCellOf(day);
    return cal.Origin() + QPoint(r.left + 3, r.top + 3);
  }

  QWidget parent;
  CCalendarDlg cal;
  std::vector<Instant> selected;
  int clears = 0;
};

TEST_F(CalendarDlgTest, CentresTheCalendarAndPutsTheButtonsBesideTheTitle) {
  EXPECT_EQ(g_pCalendarDlg, &cal);
  const CalendarMetrics& m = cal.Model().Metrics();
  ASSERT_GT(m.width, 0);
  EXPECT_EQ(m.width, 7 * (m.columnWidth + 8));  // the month titles fit the grid
  EXPECT_EQ(cal.MemoryImage().size(), QSize(m.width, 7 * m.rowHeight + 29));

  const struct {
    QSize size;
  } cases[] = {{QSize(240, 200)}, {QSize(401, 333)}, {QSize(m.width - 1, 100)}};
  for (const auto& c : cases) {
    cal.resize(c.size);
    const int x0 = c.size.width() < m.width ? 0 : (c.size.width() - m.width) / 2;
    const int h = 7 * m.rowHeight + 28;
    const int y0 = c.size.height() < h ? 0 : (c.size.height() - h) / 2;
    EXPECT_EQ(cal.Origin(), QPoint(x0, y0)) << c.size.width() << "x" << c.size.height();
    EXPECT_EQ(cal.PrevButton().geometry(), QRect(x0, y0, 20, 28));
    EXPECT_EQ(cal.NextButton().geometry(), QRect(x0 + m.width - 20, y0, 20, 28));
  }
}

TEST_F(CalendarDlgTest, StartsOnTheCurrentMonthDrawnInTheCalendarColours) {
  EXPECT_EQ(cal.Model().Title(), "December 2026");
  EXPECT_FALSE(cal.PrevButton().isEnabled());
  EXPECT_FALSE(cal.NextButton().isEnabled());

  const QImage shot = cal.grab().toImage();
  const QPoint o = cal.Origin();
  const int r = cal.Model().Metrics().rowHeight;
  EXPECT_EQ(shot.pixel(o + QPoint(21, 0)), CCalendarPainter::kTitleFill);
  EXPECT_EQ(shot.pixel(o + QPoint(1, 28)), CCalendarPainter::kGridFill);
  EXPECT_EQ(shot.pixel(o + QPoint(1, 27 + r)), CCalendarPainter::kTitleShade);  // under the names
  // The title carries white text and its dark shade.
  bool white = false, shade = false;
  for (int y = 0; y < 28; ++y)
    for (int x = 20; x < cal.Model().Metrics().width - 20; ++x) {
      white |= shot.pixel(o + QPoint(x, y)) == 0xFFFFFFFF;
      shade |= shot.pixel(o + QPoint(x, y)) == CCalendarPainter::kTitleShade;
    }
  EXPECT_TRUE(white);
  EXPECT_TRUE(shade);
}

TEST_F(CalendarDlgTest, MonthButtonsStepThroughTheMergedIndex) {
  MergeTwoCameras();
  EXPECT_FALSE(cal.PrevButton().isEnabled());
  ASSERT_TRUE(cal.NextButton().isEnabled());

  clears = 0;
  QTest::mouseClick(&cal.NextButton(), Qt::LeftButton, {}, QPoint(10, 14));
  EXPECT_EQ(cal.Model().Title(), "December 2012");
  EXPECT_FALSE(cal.PrevButton().isEnabled());
  EXPECT_TRUE(cal.NextButton().isEnabled());
  EXPECT_EQ(clears, 1);

  QTest::mouseClick(&cal.NextButton(), Qt::LeftButton, {}, QPoint(10, 14));
  EXPECT_EQ(cal.Model().Title(), "January 2013");
  EXPECT_TRUE(cal.PrevButton().isEnabled());
  EXPECT_FALSE(cal.NextButton().isEnabled());

  QTest::mouseClick(&cal.PrevButton(), Qt::LeftButton, {}, QPoint(10, 14));
  EXPECT_EQ(cal.Model().Title(), "December 2012");
  EXPECT_EQ(clears, 3);
}

TEST_F(CalendarDlgTest, ClickOnAMarkedDayMarksItRedAndAsksTheViewForIt) {
  MergeTwoCameras();
  cal.OnNextMonth();
  const QPoint o = cal.Origin();
  const CalendarMetrics& m = cal.Model().Metrics();

  // Title, weekday names and an unmarked day: nothing.
  QTest::mouseClick(&cal, Qt::LeftButton, {}, o + QPoint(m.width / 2, 12));
  QTest::mouseClick(&cal, Qt::LeftButton, {}, o + QPoint(m.HeaderCell(3).left + 3, 33));
  QTest::mouseClick(&cal, Qt::LeftButton, {}, ClickPoint(4));
  QTest::mouseClick(&cal, Qt::RightButton, {}, ClickPoint(5));
  EXPECT_TRUE(selected.empty());
  EXPECT_EQ(cal.Model().SelectedDay(), 0);

  QTest::mouseClick(&cal, Qt::LeftButton, {}, ClickPoint(5));
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(FormatInstant(selected[0]), "2012-12-05 03:00:00.000");
  EXPECT_EQ(selected[0].wDayOfWeek, 3);

  const QImage shot = cal.grab().toImage();
  auto corner = [&](int day) { return shot.pixel(CellOnScreen(day).topLeft() + QPoint(1, 1)); };
  EXPECT_EQ(corner(5), CCalendarPainter::kSelectedFill);
  EXPECT_EQ(corner(3), CCalendarPainter::kMarkedFill);
  EXPECT_EQ(corner(20), CCalendarPainter::kMarkedFill);
  EXPECT_EQ(corner(4), CCalendarPainter::kGridFill);
  // Day 1 sits in the last column of the first week, day 31 in the second
  // column of the sixth.
  EXPECT_EQ(CellOnScreen(1).left() - o.x(), 4 + 6 * (m.columnWidth + 8));
  EXPECT_EQ(CellOnScreen(31).left() - o.x(), 4 + 1 * (m.columnWidth + 8));
  EXPECT_EQ(CellOnScreen(31).bottom() + 1 - o.y(), 28 + 7 * m.rowHeight);
  // The number of a marked day is light on its red fill.
  bool lightText = false;
  const QRect cell5 = CellOnScreen(5);
  for (int y = cell5.top(); y <= cell5.bottom(); ++y)
    for (int x = cell5.left(); x <= cell5.right(); ++x)
      lightText |= qGreen(shot.pixel(x, y)) > 200 && qBlue(shot.pixel(x, y)) > 200;
  EXPECT_TRUE(lightText);
}

}  // namespace
