// Following a day being recorded: new minutes of the newest file and new
// files of the day reach the slot's files and day map, nothing is read for a
// day that is not today, today's directory marks the calendar once, and a
// changed watch drops what the last one found.
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "rur_live_writer.h"
#include "store/day_refresher.h"
#include "store/slot_recordings.h"
#include "store_fixture.h"
#include "temp_dir.h"

namespace {

constexpr const char* kCamera = "[Quay] Live";

// A camera recording into ROOT/CAMERA/20261201/NAME as the recorder does.
class Recording {
 public:
  // Creates ROOT/CAMERA/20261201 and writes the file's start through the writer, as the recorder
  // would.
  Recording(const std::string& root, const std::string& name) {
    const std::string dir = root + "/" + kCamera + "/20261201";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(sink_.Open(dir + "/" + name));
    EXPECT_TRUE(sink_.Apply(writer_.Start()));
  }
  // Appends one frame at minute:second.ms within the hour the file name gives. Its payload is the
  // second of the hour as text, and each planned write is applied in order.
  void Frame(int minute, int second, int ms) {
    for (const RurWrite& w : writer_.PlanFrame(minute, second, ms, Payload(std::to_string(minute * 60 + second))))
      EXPECT_TRUE(sink_.Apply(w));
  }

 private:
  // The writer plans the byte writes and the sink applies them to the open file, so the file grows
  // between refresh passes as a live recording does.
  RurLiveWriter writer_;
  RurFileSink sink_;
};

class DayRefresherTest : public ::testing::Test {
 protected:
  // The clock returns the `today` field each time it is called, so tests move midnight by
  // assigning it. The field is set up after the refresher, but the clock only reads it later.
  DayRefresher refresher{[this] { return today; }};
  TempDir root;
  Instant today = FixtureDay();
  SlotRecordings rec;
  SlotFrameBuffer frame;

  // Searches the day as choosing it would, then watches slot 0 with the file names found so far,
  // so only later growth and new files are reported. The third value says whether the search found
  // any file; passing false as the last value lets a test expect a calendar update.
  void Watch(bool monthsHaveToday = true) {
    SearchDay(root.Path(), kCamera, FixtureDay(), rec);
    refresher.SetWatch({root.Path(), FixtureDay(), !rec.dayFiles.empty(),
                        {{0, kCamera, DayFileNames(rec.dayFiles), monthsHaveToday}}});
  }
  // Merges what the last passes found, as the owner of the recordings does.
  void Merge() {
    // The flags are merged before MergeDayFile, because that call takes the entry by move.
    for (DayFilesUpdate& u : refresher.TakeFileUpdates()) {
      EXPECT_EQ(u.slot, 0);
      for (RecordingFileEntry& e : u.files) {
        MergeSecondFlags(rec.dayMap, e);
        MergeDayFile(rec.dayFiles, frame, std::move(e));
      }
    }
  }
  // Probes the last millisecond of the second, so a frame stamped at .000 of that second counts.
  bool HasFrameAt(int h, int m, int s) { return FindFrameAt(frame, rec.dayFiles, At(h, m, s, 999)); }
};

TEST_F(DayRefresherTest, NewMinutesOfTheNewestFileAndNewFilesOfTheDayArrive) {
  Recording first(root.Path(), "A080000.rur");
  first.Frame(0, 1, 0);
  Watch();
  ASSERT_EQ(rec.dayFiles.size(), 1u);
  EXPECT_TRUE(refresher.DayIsLive());
  // The first pass's result is not checked; Merge drains whatever it found, and the next pass must
  // then report nothing.
  refresher.RefreshOnce();
  Merge();
  EXPECT_FALSE(refresher.RefreshOnce()) << "nothing changed, nothing to hand over";

  first.Frame(1, 30, 0);
  // A frame written since the last pass stays invisible until a pass and a merge.
  EXPECT_FALSE(HasFrameAt(8, 1, 30));
  EXPECT_TRUE(refresher.RefreshOnce());
  Merge();
  EXPECT_TRUE(HasFrameAt(8, 1, 30));
  // The day map is indexed by second of the day: 08:01:30 is 8 × 3600 + 90 = 28890.
  EXPECT_NE(rec.dayMap[8 * 3600 + 90], 0);

  // A restart later in the hour, and the next hour's file, each found once.
  Recording restart(root.Path(), "A080500.rur");
  restart.Frame(5, 0, 0);
  Recording next(root.Path(), "A090000.rur");
  next.Frame(0, 2, 0);
  // One pass finds both new files.
  EXPECT_TRUE(refresher.RefreshOnce());
  Merge();
  ASSERT_EQ(rec.dayFiles.size(), 3u);
  // Merged files stay in name order whatever order they were found in.
  EXPECT_EQ(DayFileNames(rec.dayFiles), (std::vector<std::string>{"A080000.rur", "A080500.rur", "A090000.rur"}));
  EXPECT_TRUE(HasFrameAt(8, 5, 0));
  EXPECT_TRUE(HasFrameAt(9, 0, 2));
  // 09:00:02 is index 9 × 3600 + 2 = 32402.
  EXPECT_NE(rec.dayMap[9 * 3600 + 2], 0);

  // The newest file goes on growing.
  next.Frame(0, 3, 0);
  // After new files appear, the newest one is still followed as it grows.
  EXPECT_TRUE(refresher.RefreshOnce());
  Merge();
  EXPECT_TRUE(HasFrameAt(9, 0, 3));
  EXPECT_EQ(rec.dayFiles.size(), 3u);
}

TEST_F(DayRefresherTest, TheFileThatWasNewestIsReadOnceMoreWhenANewOneAppears) {
  Recording first(root.Path(), "A080000.rur");
  first.Frame(0, 1, 0);
  Watch();
  refresher.RefreshOnce();
  Merge();
  // Its last frames and the new file land between two passes.
  first.Frame(59, 59, 0);
  Recording next(root.Path(), "A090000.rur");
  next.Frame(0, 0, 0);
  // The last frames of the old file and the new file must both arrive in this single pass.
  EXPECT_TRUE(refresher.RefreshOnce());
  Merge();
  EXPECT_TRUE(HasFrameAt(8, 59, 59));
  EXPECT_TRUE(HasFrameAt(9, 0, 0));
}

TEST_F(DayRefresherTest, ADayThatIsNotTodayIsNotReadAgain) {
  Recording first(root.Path(), "A080000.rur");
  first.Frame(0, 1, 0);
  // The clock says 12-02 while the watched day is 12-01, so the day is not live and its growth is
  // never read.
  today = MakeInstant(2026, 12, 2, 0, 0, 1);
  Watch();
  EXPECT_FALSE(refresher.DayIsLive());
  first.Frame(0, 2, 0);
  EXPECT_FALSE(refresher.RefreshOnce());
  EXPECT_TRUE(refresher.TakeFileUpdates().empty());

  // Midnight passes while the day is watched: it stops being live.
  today = FixtureDay();
  Watch();
  EXPECT_TRUE(refresher.DayIsLive());
  // The clock passes midnight after the watch was set; the next pass notices and the day stops
  // being live.
  today = MakeInstant(2026, 12, 2, 0, 0, 1);
  refresher.RefreshOnce();
  EXPECT_FALSE(refresher.DayIsLive());
}

TEST_F(DayRefresherTest, TodaysDirectoryMarksTheCalendarOnceADay) {
  today = MakeInstant(2026, 12, 2, 0, 0, 5);
  Recording old(root.Path(), "A080000.rur");
  old.Frame(0, 0, 0);
  // The calendar is told it does not mark today yet, so finding today's directory must produce a
  // month update.
  Watch(false);
  EXPECT_FALSE(refresher.RefreshOnce()) << "no directory of today yet";

  // Creating today's directory is enough; no file in it is needed.
  std::filesystem::create_directories(root / (std::string(kCamera) + "/20261202"));
  EXPECT_TRUE(refresher.RefreshOnce());
  auto updates = refresher.TakeMonthUpdates();
  ASSERT_EQ(updates.size(), 1u);
  ASSERT_EQ(updates[0].months.size(), 1u);
  // The month is given as year × 100 + month.
  EXPECT_EQ(updates[0].months[0]->m_nMonth, 202612);
  // Both the watched 1st and today's 2nd are marked.
  EXPECT_TRUE(updates[0].months[0]->m_days[1] && updates[0].months[0]->m_days[2]);
  // The same day is reported only once.
  EXPECT_FALSE(refresher.RefreshOnce());

  // A new day with its own directory is reported again.
  today = MakeInstant(2026, 12, 3, 0, 0, 5);
  std::filesystem::create_directories(root / (std::string(kCamera) + "/20261203"));
  EXPECT_TRUE(refresher.RefreshOnce());
  EXPECT_EQ(refresher.TakeMonthUpdates().size(), 1u);
}

TEST_F(DayRefresherTest, ANewWatchDropsWhatThePreviousOneFound) {
  Recording first(root.Path(), "A080000.rur");
  first.Frame(0, 1, 0);
  Watch();
  first.Frame(0, 2, 0);
  EXPECT_TRUE(refresher.RefreshOnce());
  // A watch with no slots replaces the old one, and updates found under the old watch are dropped
  // with it.
  refresher.SetWatch({root.Path(), FixtureDay(), true, {}});
  EXPECT_TRUE(refresher.TakeFileUpdates().empty());
  EXPECT_FALSE(refresher.RefreshOnce());
}

TEST_F(DayRefresherTest, TheThreadRefreshesAndTellsItsOwner) {
  Recording first(root.Path(), "A080000.rur");
  first.Frame(0, 1, 0);
  Watch();
  std::mutex mutex;
  std::condition_variable cv;
  int notified = 0;
  // The callback runs on the refresher's thread, so the counter is guarded by the mutex the test
  // waits on.
  refresher.Start(
      [&] {
        std::lock_guard<std::mutex> lock(mutex);
        ++notified;
        cv.notify_all();
      },
      5);
  {
    std::unique_lock<std::mutex> lock(mutex);
    // A bound on a hang, not a measurement.
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(30), [&] { return notified > 0; }));
  }
  // Stopping before Merge means no pass runs while the test takes the updates.
  refresher.Stop();
  Merge();
  EXPECT_TRUE(HasFrameAt(8, 0, 1));
}

TEST(MergeDayFile, InsertsInNameOrderAndKeepsTheFrameOnItsFile) {
  std::vector<RecordingFileEntry> files(2);
  files[0].path = "/d/A080000.rur";
  files[1].path = "/d/b100000.rur";
  SlotFrameBuffer frame;
  frame.fileIndex = 1;
  RecordingFileEntry added;
  added.path = "/d/a090000.rur";
  // The new name falls between the two existing ones. The frame's file moves from index 1 to 2, so
  // it still points at b100000.rur.
  MergeDayFile(files, frame, added);
  EXPECT_EQ(DayFileNames(files), (std::vector<std::string>{"A080000.rur", "a090000.rur", "b100000.rur"}));
  EXPECT_EQ(frame.fileIndex, 2);

  RecordingFileEntry grown;
  grown.path = "/d/A080000.rur";
  // Setting the second-table byte in the header shows up as SecondFlags(0) of the merged entry.
  grown.header[kSecondTableOffset] = 1;
  // An entry with a name already present replaces the old data in place. The count stays 3 and the
  // frame's index stays 2.
  MergeDayFile(files, frame, grown);
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].SecondFlags(0), 1);
  EXPECT_EQ(frame.fileIndex, 2);
}

}  // namespace
