/*
 * Keeps the calendar's rules apart from any window. The merged month index collects the records of
 * all slots, and the displayed month is looked up there by its year * 100 + month key.
 * displayedIndex_ is -1 while the displayed month has no record, which makes clicks do nothing.
 * Each change of month, marks or selection ends in Redraw, which lays out the cells and asks the
 * host to draw; day choices are reported to the host's SelectDay or ClearDay.
 */
#include "store/calendar_model.h"

#include <algorithm>

bool IsCalendarMonthKey(int key) {
  const int year = key / 100;
  const int month = key % 100;
  return year >= 1601 && year <= 30827 && month >= 1 && month <= 12;
}

void CalendarModel::Start(const CalendarMetrics& metrics) {
  metrics_ = metrics;
  displayed_ = host_.Now();
  Redraw();
}

void CalendarModel::ClearMonths() {
  merged_.clear();
  // The old index points into the cleared list, so it is reset until RefreshMonth looks the month
  // up again.
  displayedIndex_ = -1;
}

void CalendarModel::MergeMonths(const MonthList& months) {
  // Keys that are no date (from day directories with odd names) never enter
  // the index, so every record of it can be shown and stepped to.
  MonthList valid;
  for (const auto& record : months) {
    if (!IsCalendarMonthKey(record->m_nMonth)) continue;
    auto copy = std::make_unique<CMonthData>(record->m_nMonth);
    std::copy(std::begin(record->m_days), std::end(record->m_days), std::begin(copy->m_days));
    valid.push_back(std::move(copy));
  }
  MergeMonthList(merged_, valid);
}

bool CalendarModel::LoadDisplayedMarks() {
  const int key = displayed_.wYear * 100 + displayed_.wMonth;
  displayedIndex_ = -1;
  for (size_t i = 0; i < merged_.size(); ++i)
    if (merged_[i]->m_nMonth == key) displayedIndex_ = static_cast<int>(i);
  if (displayedIndex_ < 0) {
    dayFlags_.fill(0);
    return false;
  }
  const CMonthData& record = *merged_[displayedIndex_];
  std::copy(std::begin(record.m_days), std::end(record.m_days), dayFlags_.begin());
  return true;
}

void CalendarModel::RefreshMonth() {
  if (LoadDisplayedMarks()) {
    // The view is asked to search again only when the selected day is still marked and is the day
    // the displayed time points at.
    if (IsMarked(displayed_.wDay) && displayed_.wDay == selectedDay_) {
      host_.SelectDay(displayed_);
      Redraw();
      return;
    }
  } else {
    // The month has left the index, so the display jumps back to the current month.
    displayed_ = host_.Now();
    // The day chosen in the month that was left is no day of this month.
    selectedDay_ = 0;
  }
  host_.ClearDay();
  Redraw();
}

void CalendarModel::RefreshMarks() {
  LoadDisplayedMarks();
  Redraw();
}

void CalendarModel::PrevMonth() {
  // The test on <= 0 also covers -1, so a month without a record has no previous step.
  if (merged_.empty() || displayedIndex_ <= 0) return;
  ShowRecord(displayedIndex_ - 1);
}

void CalendarModel::NextMonth() {
  if (merged_.empty() || displayedIndex_ >= static_cast<int>(merged_.size()) - 1) return;
  ShowRecord(displayedIndex_ + 1);
}

bool CalendarModel::PrevEnabled() const { return !merged_.empty() && displayedIndex_ > 0; }

bool CalendarModel::NextEnabled() const {
  return !merged_.empty() && displayedIndex_ < static_cast<int>(merged_.size()) - 1;
}

void CalendarModel::ShowRecord(int index) {
  displayedIndex_ = index;
  selectedDay_ = 0;
  const CMonthData& record = *merged_[index];
  std::copy(std::begin(record.m_days), std::end(record.m_days), dayFlags_.begin());
  // The month's first day at 03:00, the same hour SelectDay receives.
  displayed_ = MakeInstant(record.m_nMonth / 100, record.m_nMonth % 100, 1, 3, 0, 0, 0);
  Redraw();
  host_.ClearDay();
}

int CalendarModel::MarkedDayAt(int x, int y) const {
  const int days = DaysShown();
  for (int d = 1; d <= days; ++d)
    if (dayFlags_[d] && cells_[d].Contains(x, y)) return d;
  return 0;
}

int CalendarModel::ClickAt(int x, int y) {
  // Clicks count only in a month the index holds; an unmarked cell or empty space changes nothing.
  if (displayedIndex_ < 0) return 0;
  const int d = MarkedDayAt(x, y);
  if (d == 0) return 0;
  selectedDay_ = d;
  displayed_ = MakeInstant(displayed_.wYear, displayed_.wMonth, d, 3, 0, 0, 0);
  // Redrawn before the host is told, so the selection is already in the image.
  Redraw();
  host_.SelectDay(displayed_);
  return d;
}

std::string CalendarModel::Title() const {
  const int month = displayed_.wMonth;
  const char* name = month >= 1 && month <= 12 ? kCalendarMonthNames[month] : "";
  return std::string(name) + " " + std::to_string(displayed_.wYear);
}

void CalendarModel::Redraw() {
  // An out-of-range month leaves every cell empty, so nothing can be hit.
  if (displayed_.wMonth >= 1 && displayed_.wMonth <= 12)
    cells_ = LayoutMonthCells(metrics_, displayed_.wYear, displayed_.wMonth);
  else
    cells_ = {};
  host_.DrawMonth();
}
