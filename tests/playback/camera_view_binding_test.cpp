// The view core's page and binding operations: paging, split modes, binding
// records of the session, view groups, unbinding, and the calendar refresh
// each change of cameras runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/db_session.h"
#include "config/video_server.h"
#include "playback/calendar_link.h"
#include "playback/camera_view.h"
#include "playback/playback_engine.h"
#include "playback_fixture.h"
#include "temp_dir.h"
#include "tree/view_groups.h"

namespace {

// Records the calendar calls as a string ("C" clear, "M<n>" a merge of a
// list with n months, "R" refresh) and the merged months.
class CalendarRecorder : public ICalendarLink {
 public:
  std::vector<std::string> calls;
  MonthList merged;
  void ClearMonths() override {
    calls.push_back("C");
    merged.clear();
  }
  void MergeMonths(const MonthList& months) override {
    calls.push_back("M" + std::to_string(months.size()));
    MergeMonthList(merged, months);
  }
  void RefreshMonth() override { calls.push_back("R"); }
  int Refreshes() const {
    int n = 0;
    for (const auto& c : calls) n += c == "R";
    return n;
  }
};

class ViewBindingTest : public ::testing::Test {
 protected:
  ViewBindingTest() {
    view.SetRootPath(dir.Path());
    view.SetControlPanel(&panel);
    view.SetCalendar(&calendar);
    view.Layout({0, 0, 800, 600});
  }
  ~ViewBindingTest() override {
    view.Engine().StopPlayback();
    g_dbSession.RemoveAll();
  }

  // Appends a record to the session and returns its server index.
  int AddRecord(const std::string& server, const std::string& name, int type) {
    auto record = std::make_unique<CVideoServer>();
    record->m_strServerName = server;
    record->m_strName = name;
    record->m_nType = type;
    g_dbSession.AddVideoServer(std::move(record));
    return g_dbSession.ServerCount() - 1;
  }

  TempDir dir;
  PanelRecorder panel;
  CalendarRecorder calendar;
  CCameraView view;
};

TEST_F(ViewBindingTest, PagingCyclesThroughTheFirstFourSlots) {
  struct Case {
    int mode, from;
    bool next;
    int to;
  } cases[] = {
      {0, 3, true, 0}, {0, 0, true, 1}, {0, 2, true, 3}, {0, 0, false, 3},
      {0, 3, false, 2}, {1, 0, true, 0}, {1, 0, false, 0},
  };
  for (const Case& c : cases) {
    view.SetSplitMode(c.mode);
    view.FirstVisibleSlotRef() = c.from;
    c.next ? view.PageNext() : view.PagePrev();
    EXPECT_EQ(view.FirstVisibleSlot(), c.to)
        << "mode " << c.mode << (c.next ? " >> " : " << ") << "from " << c.from;
    // The page is laid out again and the selection follows it.
    EXPECT_FALSE(view.Slot(c.to).rect.IsEmpty());
    EXPECT_TRUE(view.IsOnPage(view.SelectedSlot()));
  }
  EXPECT_EQ(panel.selected, view.SelectedSlot());
}

TEST_F(ViewBindingTest, ASplitModeKeepsThePageInsideTheSlotsAndSlotAtFindsThePoint) {
  view.SetSplitMode(0);
  view.FirstVisibleSlotRef() = 63;
  view.SetSplitMode(1);
  EXPECT_EQ(view.FirstVisibleSlot(), 60);
  // Quarters of 800 x 600, split at 400 and 300.
  EXPECT_EQ(view.SlotAt(0, 0), 60);
  EXPECT_EQ(view.SlotAt(400, 299), 61);
  EXPECT_EQ(view.SlotAt(399, 300), 62);
  EXPECT_EQ(view.SlotAt(799, 599), 63);
  EXPECT_EQ(view.SlotAt(800, 10), -1);
  EXPECT_EQ(view.SlotAt(-1, 10), -1);
}

TEST_F(ViewBindingTest, BindingACameraListsItsMonthsAndRefreshesTheCalendar) {
  const int s = AddRecord("Site", "Gate", kUserCameraType);
  WriteCameraDay(dir.Path(), "[Site] Gate", MakeInstant(2012, 11, 30), {{8, 0, 0, 0}});
  WriteCameraDay(dir.Path(), "[Site] Gate", MakeInstant(2012, 12, 5), {{8, 0, 0, 0}});

  EXPECT_EQ(view.BindCamera(2, s, -1), 1);
  const ViewSlot& slot = view.Slot(2);
  EXPECT_EQ(slot.state, kSlotBound);
  EXPECT_EQ(slot.label, "[Site] Gate");
  EXPECT_EQ(slot.serverIndex, s);
  EXPECT_EQ(slot.channelIndex, -1);
  EXPECT_EQ(slot.serverType, kUserCameraType);
  ASSERT_EQ(slot.recordings.months.size(), 2u);
  EXPECT_EQ(slot.recordings.months[0]->m_nMonth, 201211);
  EXPECT_EQ(slot.recordings.months[1]->m_nMonth, 201212);

  // Clear, one merge per slot in order (slot 2 holds the two months), refresh.
  ASSERT_EQ(calendar.calls.size(), 66u);
  EXPECT_EQ(calendar.calls.front(), "C");
  EXPECT_EQ(calendar.calls[3], "M2");
  EXPECT_EQ(calendar.calls[1], "M0");
  EXPECT_EQ(calendar.calls.back(), "R");
  ASSERT_EQ(calendar.merged.size(), 2u);
  EXPECT_EQ(calendar.merged[1]->m_days[5], 1);

  // Unbinding empties the month list and refreshes again.
  view.UnbindSlot(2);
  EXPECT_EQ(view.Slot(2).state, kSlotUnbound);
  EXPECT_EQ(view.Slot(2).label, "");
  EXPECT_TRUE(view.Slot(2).recordings.months.empty());
  EXPECT_EQ(calendar.Refreshes(), 2);
  EXPECT_TRUE(calendar.merged.empty());
}

TEST_F(ViewBindingTest, RecordsOtherThanUserCamerasAndBadIndexesLeaveTheSlotUnbound) {
  const int recorder = AddRecord("Site", "NVR", 516);
  EXPECT_EQ(view.BindCamera(0, recorder, 1), 0);
  EXPECT_EQ(view.Slot(0).state, kSlotUnbound);
  EXPECT_EQ(view.Slot(0).label, "");
  EXPECT_EQ(view.BindCamera(0, 5, -1), 0);   // no such server index
  EXPECT_EQ(view.BindCamera(0, -1, -1), 0);
  EXPECT_EQ(view.BindCamera(64, recorder, -1), 0);  // no such slot
  EXPECT_EQ(calendar.Refreshes(), 0);

  // A bound slot rebound to another type ends unbound, its months gone.
  const int cam = AddRecord("Site", "Gate", kUserCameraType);
  WriteCameraDay(dir.Path(), "[Site] Gate", MakeInstant(2012, 12, 5), {{8, 0, 0, 0}});
  ASSERT_EQ(view.BindCamera(0, cam, -1), 1);
  EXPECT_EQ(view.BindCamera(0, recorder, 2), 0);
  EXPECT_EQ(view.Slot(0).state, kSlotUnbound);
  EXPECT_EQ(view.Slot(0).serverIndex, recorder);
  EXPECT_EQ(view.Slot(0).channelIndex, 2);
  EXPECT_TRUE(calendar.merged.empty());
}

TEST_F(ViewBindingTest, ARangeBindsChannelsToConsecutiveSlotsUpToTheLast) {
  const int s = AddRecord("Site", "Gate", kUserCameraType);
  view.BindCameraRange(62, s, 4);
  EXPECT_EQ(view.Slot(61).state, kSlotUnbound);
  EXPECT_EQ(view.Slot(62).channelIndex, 0);
  EXPECT_EQ(view.Slot(63).channelIndex, 1);
  EXPECT_EQ(view.Slot(63).state, kSlotBound);
}

TEST_F(ViewBindingTest, AViewGroupFillsSlotsZeroToThreeInMemberOrder) {
  const int a = AddRecord("Site", "A", kUserCameraType);
  const int b = AddRecord("Site", "B", 265);  // two channels, not a user camera
  const int c = AddRecord("Site", "C", kUserCameraType);
  const int d = AddRecord("Site", "D", kUserCameraType);
  ViewGroup group;
  group.name = "Site";
  for (int i : {a, b, c, d}) {
    const CVideoServer* r = g_dbSession.ServerAt(i);
    group.members.push_back({r->m_strName, i, r->m_nType, nullptr});
  }
  view.BindViewGroup(group);
  const struct {
    int server, channel, state;
  } expected[] = {{a, -1, kSlotBound}, {b, 0, kSlotUnbound}, {b, 1, kSlotUnbound}, {c, -1, kSlotBound}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(view.Slot(i).serverIndex, expected[i].server) << "slot " << i;
    EXPECT_EQ(view.Slot(i).channelIndex, expected[i].channel) << "slot " << i;
    EXPECT_EQ(view.Slot(i).state, expected[i].state) << "slot " << i;
  }
  EXPECT_EQ(view.Slot(4).state, kSlotUnbound);  // D did not fit
}

TEST_F(ViewBindingTest, ChangingCamerasWhilePlayingStopsPlaybackFirst) {
  const int s = AddRecord("Site", "Gate", kUserCameraType);
  const Instant day = MakeInstant(2012, 12, 5);
  WriteCameraDay(dir.Path(), "[Site] Gate", day, FramesEvery(500, {8, 0, 0, 0}, {9, 0, 0, 0}));
  // The panel's Stop path stops the engine, as the program's panel does.
  panel.onStop = [&] { view.Engine().StopPlayback(); };
  const std::vector<std::function<void()>> changes = {
      [&] { view.BindCamera(1, s, -1); },
      [&] { view.UnbindSlot(0); },
      [&] { view.UnbindAll(); },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    ASSERT_EQ(view.BindCamera(0, s, -1), 1);
    view.SelectDay(day);
    view.Engine().StartPlayback();
    ASSERT_TRUE(view.IsRunning());
    const int stops = panel.stops;
    changes[i]();
    EXPECT_EQ(panel.stops, stops + 1) << "change " << i;
    EXPECT_FALSE(view.IsRunning()) << "change " << i;
    EXPECT_FALSE(view.Engine().HasThread()) << "change " << i;
  }
  EXPECT_FALSE(view.AnySlotBound());
}

}  // namespace
