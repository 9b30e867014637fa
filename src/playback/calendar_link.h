#pragma once
// What the camera view asks of the calendar when the cameras in its slots
// change: rebuild the merged month index from every slot's month list.
#include "store/month_data.h"

class ICalendarLink {
 public:
  virtual ~ICalendarLink() = default;
  // Called in this order: ClearMonths, MergeMonths for slots 0-63, RefreshMonth.
  // UI thread.
  virtual void ClearMonths() = 0;
  virtual void MergeMonths(const MonthList& months) = 0;
  virtual void RefreshMonth() = 0;
  // In place of RefreshMonth when only the marks changed (a camera started
  // recording a new day): the displayed month's marks are read again and the
  // selected day stays as it is, so playback goes on. Without marks to show
  // there is nothing to do.
  virtual void RefreshMarks() {}
};
