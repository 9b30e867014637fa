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

// Paging forward from slot 0 visits every page start of the mode up to the
// last page (the one ending at slot 63), then slot 0 again; back visits the
// same pages in reverse.
TEST_F(ViewBindingTest, PagingGoesOverAllSixtyFourSlots) {
  const struct {
    int mode;
    std::vector<int> starts;
  } cases[] = {
      {0, {}},  // filled below: 0, 1, ..., 63
      {1, {0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60}},
      {2, {0, 9, 18, 27, 36, 45, 54, 55}},
      {3, {0, 16, 32, 48}},
      {7, {0}},
      {11, {0, 13, 26, 39, 51}},
  };
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    if (c.mode == 0)
      for (int i = 0; i < kSlotCount; ++i) c.starts.push_back(i);
    view.FirstVisibleSlotRef() = 0;
    view.SetSplitMode(c.mode);
    std::vector<int> forward = {view.FirstVisibleSlot()};
    for (size_t i = 0; i < c.starts.size(); ++i) {
      view.PageNext();
      forward.push_back(view.FirstVisibleSlot());
      // The page is laid out again and the selection follows it.
      EXPECT_FALSE(view.Slot(view.FirstVisibleSlot()).rect.IsEmpty());
      EXPECT_TRUE(view.IsOnPage(view.SelectedSlot()));
      if (c.mode == 0) {
        EXPECT_EQ(panel.selected, view.SelectedSlot());
      }
    }
    std::vector<int> want = c.starts;
    want.push_back(0);
    EXPECT_EQ(forward, want);

    std::vector<int> back;
    for (size_t i = 0; i < c.starts.size(); ++i) {
      view.PagePrev();
      back.push_back(view.FirstVisibleSlot());
    }
    std::vector<int> mirror(c.starts.rbegin(), c.starts.rend());
    EXPECT_EQ(back, mirror);
  }
  // Back from a page that does not start on a multiple of the page size goes
  // to the multiple below it.
  view.SetSplitMode(2);
  view.FirstVisibleSlotRef() = 5;
  view.PagePrev();
  EXPECT_EQ(view.FirstVisibleSlot(), 0);
  view.FirstVisibleSlotRef() = 30;
  view.PagePrev();
  EXPECT_EQ(view.FirstVisibleSlot(), 27);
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

// A name that would lead out of the recording root is never bound, even when
// the place it leads to holds recordings.
TEST_F(ViewBindingTest, ANameThatLeavesTheRootIsNotBound) {
  WriteCameraDay(dir.Path(), "outside", MakeInstant(2012, 12, 5), {{8, 0, 0, 0}});
  WriteCameraDay(dir.Path(), "[Site] Main/outside", MakeInstant(2012, 12, 5), {{8, 0, 0, 0}});
  for (const auto& [server, name] : std::vector<std::pair<std::string, std::string>>{
           {"Site", "Main\\..\\..\\outside"}, {"Site", "Main/../../outside"}, {"..", "x/../../outside"},
           {"Site", "Main/outside"}, {"Si/te", "Gate"}, {"Site", std::string("Ga\0te", 5)}}) {
    SCOPED_TRACE(server + " " + name);
    const int s = AddRecord(server, name, kUserCameraType);
    EXPECT_EQ(view.BindCamera(0, s, -1), 0);
    EXPECT_EQ(view.Slot(0).state, kSlotUnbound);
    EXPECT_TRUE(view.Slot(0).recordings.months.empty());
  }
  EXPECT_EQ(calendar.Refreshes(), 0);
}

TEST_F(ViewBindingTest, ARangeBindsChannelsToConsecutiveSlotsUpToTheLast) {
  const int s = AddRecord("Site", "Gate", kUserCameraType);
  view.BindCameraRange(62, s, 4);
  EXPECT_EQ(view.Slot(61).state, kSlotUnbound);
  EXPECT_EQ(view.Slot(62).channelIndex, 0);
  EXPECT_EQ(view.Slot(63).channelIndex, 1);
  EXPECT_EQ(view.Slot(63).state, kSlotBound);
}

TEST_F(ViewBindingTest, AViewGroupFillsSlotsFromZeroInMemberOrder) {
  const int a = AddRecord("Site", "A", kUserCameraType);
  const int b = AddRecord("Site", "B", 265);  // two channels, not a user camera
  ViewGroup group;
  group.name = "Site";
  auto add = [&](int i) {
    const CVideoServer* r = g_dbSession.ServerAt(i);
    group.members.push_back({r->m_strName, i, r->m_nType, nullptr});
  };
  add(a);
  add(b);
  std::vector<int> cameras;
  for (int i = 0; i < 17; ++i) {
    cameras.push_back(AddRecord("Site", "C" + std::to_string(i), kUserCameraType));
    add(cameras.back());
  }
  const int refreshesBefore = calendar.Refreshes();
  view.BindViewGroup(group);  // 1 + 2 channels + 17 = 20 slots
  EXPECT_EQ(calendar.Refreshes(), refreshesBefore + 1);  // once for the group
  EXPECT_EQ(view.Slot(0).serverIndex, a);
  EXPECT_EQ(view.Slot(0).state, kSlotBound);
  for (int slot : {1, 2}) {
    EXPECT_EQ(view.Slot(slot).serverIndex, b);
    EXPECT_EQ(view.Slot(slot).channelIndex, slot - 1);
    EXPECT_EQ(view.Slot(slot).state, kSlotUnbound);
  }
  for (int i = 0; i < 17; ++i) {
    EXPECT_EQ(view.Slot(3 + i).serverIndex, cameras[i]) << "slot " << 3 + i;
    EXPECT_EQ(view.Slot(3 + i).label, "[Site] C" + std::to_string(i));
    EXPECT_EQ(view.Slot(3 + i).state, kSlotBound);
  }
  EXPECT_EQ(view.Slot(20).state, kSlotUnbound);

  // A group larger than the view stops at slot 63.
  ViewGroup big;
  for (int i = 0; i < 70; ++i) big.members.push_back({"A", a, kUserCameraType, nullptr});
  view.BindViewGroup(big);
  for (int slot : {0, 20, 63}) EXPECT_EQ(view.Slot(slot).state, kSlotBound) << slot;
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
