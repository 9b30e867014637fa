#pragma once
// Month index records: which days of a month hold recordings. A month list is
// ascending by month key with at most one record per key.
#include <cstdint>

#include "config/ob_list.h"
#include "platform/instant.h"

class CMonthData : public CObject {
 public:
  explicit CMonthData(int month = 0) : m_nMonth(month) {}
  int m_nMonth;            // year * 100 + month
  uint8_t m_days[32] = {}; // index = day of month 1-31; 0 stays clear
};

using MonthList = ObList<CMonthData>;

// Sets the flag of `day` in the record of `monthKey`, inserting a new record in
// order when there is none (days outside 1-31 are ignored).
void InsertMonthDay(MonthList& list, int monthKey, int day);
// ORs every record of `source` into `merged`, inserting copies in order.
void MergeMonthList(MonthList& merged, const MonthList& source);
// Whether the list flags the day of `day` (its year, month and day).
bool MonthsMarkDay(const MonthList& months, const Instant& day);
