/*
 * Keeps month lists ascending by key with one record per key; an ordered walk serves both
 * insertion and merging.
 */
#include "store/month_data.h"

#include <cstring>

namespace {

// The record of `monthKey`, inserted in order when missing.
CMonthData& FindOrInsert(MonthList& list, int monthKey) {
  auto it = list.begin();
  for (; it != list.end(); ++it) {
    if ((*it)->m_nMonth == monthKey) return **it;
    // The first larger key is the insertion point: with 202401 and 202403 present, 202402 goes
    // between them.
    if ((*it)->m_nMonth > monthKey) break;
  }
  return **list.insert(it, std::make_unique<CMonthData>(monthKey));
}

}  // namespace

void InsertMonthDay(MonthList& list, int monthKey, int day) {
  if (day < 1 || day > 31) return;
  FindOrInsert(list, monthKey).m_days[day] = 1;
}

void MergeMonthList(MonthList& merged, const MonthList& source) {
  for (const auto& src : source) {
    CMonthData& dst = FindOrInsert(merged, src->m_nMonth);
    for (int d = 0; d < 32; ++d) dst.m_days[d] |= src->m_days[d];
  }
}

bool MonthsMarkDay(const MonthList& months, const Instant& day) {
  const int key = day.wYear * 100 + day.wMonth;
  for (const auto& m : months)
    if (m->m_nMonth == key) return day.wDay <= 31 && m->m_days[day.wDay] != 0;
  return false;
}
