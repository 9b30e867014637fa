// Choosing a day: search every slot, start at the earliest recorded second,
// hand the day maps to the control panel; stop playback first.
#include <gtest/gtest.h>

#include <map>

#include "playback/control_panel_link.h"
#include "store/day_selection.h"
#include "store_fixture.h"
#include "temp_dir.h"

namespace {

// Logs every panel call as text in order. OnStop also clears the host's running flag through the
// reference, so IsRunning turns false as a real stop would.
class PanelRecorder : public IControlPanel {
 public:
  explicit PanelRecorder(bool& running) : running_(running) {}
  int GetSpeed() override { return 1; }
  void SetCurrentTime(const Instant& t) override { calls.push_back("SetCurrentTime " + FormatInstant(t)); }
  void ClearCurrentTime() override { calls.push_back("ClearCurrentTime"); }
  void SetSelectedSlot(int slot) override { calls.push_back("SetSelectedSlot " + std::to_string(slot)); }
  void SetDayMap(int slot, const uint16_t* dayMap) override {
    calls.push_back("SetDayMap " + std::to_string(slot));
    // The pointer itself is kept, so tests can check the panel got each slot's own day map buffer.
    maps[slot] = dayMap;
  }
  void OnStop() override {
    calls.push_back("OnStop");
    running_ = false;
  }
  std::vector<std::string> calls;
  std::map<int, const uint16_t*> maps;

 private:
  bool& running_;
};

// Has 64 slots, each with its own recordings and camera directory; an unbound slot has an empty
// camera name.
class HostRecorder : public IDaySelectionHost {
 public:
  HostRecorder(std::string root) : root_(std::move(root)), slots_(64), cameras_(64), panel(running) {}
  int SlotCount() const override { return 64; }
  SlotRecordings& RecordingsOf(int slot) override { return slots_.at(slot); }
  std::string CameraDirOf(int slot) const override { return cameras_.at(slot); }
  std::string RootPath() const override { return root_; }
  bool IsRunning() const override { return running; }
  IControlPanel* ControlPanel() override { return &panel; }
  // A seek is also written into the panel's call list, so its order against the panel calls is
  // checked. Seeking while playback runs fails the test.
  void SeekAllTo(const Instant& t) override {
    EXPECT_FALSE(running) << "seek while playing";
    panel.calls.push_back("Seek " + FormatInstant(t));
    seeks.push_back(t);
  }

  void Bind(int slot, const std::string& camera) { cameras_.at(slot) = camera; }

  bool running = false;
  std::vector<Instant> seeks;

 private:
  std::string root_;
  std::vector<SlotRecordings> slots_;
  std::vector<std::string> cameras_;

 public:
  PanelRecorder panel;
};

class DaySelectionTest : public ::testing::Test {
 protected:
  DaySelectionTest() : host(root.Path()) {}
  // Writes a file holding one frame, whose payload is the camera name, at minute:second of the
  // hour the file name gives.
  void Record(const std::string& camera, const std::string& name, int minute, int second) {
    RurWriter w;
    w.AddFrame(minute, second, 0, Payload(camera));
    ASSERT_TRUE(w.WriteTo(root / (camera + "/20261201/" + name)));
  }
  // The panel calls, with the run of SetDayMap calls folded into one.
  std::vector<std::string> Calls() const {
    // Each run of consecutive SetDayMap calls becomes one "SetDayMap *", so the 64 map calls read
    // as a single step.
    std::vector<std::string> out;
    for (const auto& c : host.panel.calls)
      if (c.rfind("SetDayMap ", 0) != 0) out.push_back(c);
      else if (out.empty() || out.back() != "SetDayMap *") out.push_back("SetDayMap *");
    return out;
  }
  TempDir root;
  HostRecorder host;
  DayState state;
};

TEST_F(DaySelectionTest, StartsAllSlotsAtTheEarliestSecondOfAnySlot) {
  Record("[Gate] Main", "A080000.rur", 0, 0);     // 08:00:00
  Record("[Gate] Yard", "A075900.rur", 59, 30);   // 07:59:30
  Record("[Gate] Yard", "A100000.rur", 0, 0);
  host.Bind(0, "[Gate] Main");
  host.Bind(1, "[Gate] Yard");
  host.Bind(5, "[Gate] Quay");  // bound, no recordings
  SelectDay(host, state, FixtureDay());

  EXPECT_TRUE(state.dayLoaded);
  EXPECT_EQ(state.selectedDay, At(7, 59, 30, 0));
  EXPECT_EQ(host.seeks, std::vector<Instant>{At(7, 59, 30, 0)});
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SetDayMap *", "Seek 2026-12-01 07:59:30.000"}));
  // The first 64 calls are SetDayMap for slots 0 to 63 in order, unbound slots included.
  std::vector<std::string> dayMapCalls(host.panel.calls.begin(), host.panel.calls.begin() + 64);
  for (int slot = 0; slot < 64; ++slot) {
    EXPECT_EQ(dayMapCalls[slot], "SetDayMap " + std::to_string(slot));
    // The panel gets a pointer to the slot's dayMap storage itself, not a copy.
    EXPECT_EQ(host.panel.maps[slot], host.RecordingsOf(slot).dayMap.data());
  }
  EXPECT_EQ(host.RecordingsOf(0).dayFiles.size(), 1u);
  EXPECT_EQ(host.RecordingsOf(1).dayFiles.size(), 2u);
  EXPECT_TRUE(host.RecordingsOf(5).dayFiles.empty());
}

TEST_F(DaySelectionTest, StopsPlaybackFirst) {
  Record("[Gate] Main", "A080000.rur", 0, 0);
  host.Bind(0, "[Gate] Main");
  host.running = true;
  SelectDay(host, state, FixtureDay());
  ASSERT_FALSE(host.panel.calls.empty());
  // OnStop comes before any other panel call; the day still loads and seeks once.
  EXPECT_EQ(host.panel.calls.front(), "OnStop");
  EXPECT_EQ(host.seeks.size(), 1u);

  host.running = true;
  host.panel.calls.clear();
  ClearDay(host, state);
  // Clearing with playback running stops it first, then clears the time without seeking.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"OnStop", "ClearCurrentTime"}));
  EXPECT_FALSE(state.dayLoaded);
  EXPECT_TRUE(host.RecordingsOf(0).dayFiles.empty());
  // Index 28800 is 08:00:00, the second the cleared file had marked.
  EXPECT_EQ(host.RecordingsOf(0).dayMap[8 * 3600], 0);
}

TEST_F(DaySelectionTest, ADayWithoutReadableFilesLoadsNothing) {
  WriteFileBytes(root / "[Gate] Main/20261201/A080000.rur", "cut short");
  // One file is too short and one is only a header, so the day still loads from slot 1 alone.
  WriteFileBytes(root / "[Gate] Main/20261201/A250000.rur", std::string(kRurHeaderSize, '\1'));
  host.Bind(0, "[Gate] Main");
  Record("[Gate] Yard", "A080000.rur", 0, 0);
  host.Bind(1, "[Gate] Yard");
  SelectDay(host, state, FixtureDay());
  ASSERT_TRUE(state.dayLoaded);

  // Another day: directories present, nothing readable in them.
  WriteFileBytes(root / "[Gate] Main/20261202/A080000.rur", "cut short");
  host.panel.calls.clear();
  host.seeks.clear();
  SelectDay(host, state, MakeInstant(2026, 12, 2, 3));
  EXPECT_FALSE(state.dayLoaded);
  // When no slot has a readable file, only the time is cleared: no day maps are handed over and no
  // seek is made.
  EXPECT_EQ(Calls(), std::vector<std::string>{"ClearCurrentTime"});
  EXPECT_TRUE(host.seeks.empty());
  // Slot 1's files from the previous day are dropped even though the new day has nothing for it.
  EXPECT_TRUE(host.RecordingsOf(1).dayFiles.empty());  // the previous day is gone
}

}  // namespace
