// Finding a camera's months and a day's files under the recording root.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

#include "config/system_config.h"
#include "store/slot_recordings.h"
#include "store_fixture.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Base names of the found day files, in the order SearchDay stored them.
std::vector<std::string> FileNames(const SlotRecordings& rec) {
  std::vector<std::string> names;
  for (const auto& f : rec.dayFiles) names.push_back(fs::path(f.path).filename().string());
  return names;
}

// Only eight-digit directory names with a day from 1 to 31 count. The test rejects 2012120 (too
// short), 201212099 (too long), 2012120x (not a digit), and days 00 and 32. The plain file
// 20121209 is not a directory and adds nothing. Months come out ascending.
TEST(ListRecordedMonths, BuildsAscendingMonthsFromDayDirectories) {
  TempDir root;
  const std::string cam = root / "[Gate] Main";
  for (const char* d : {"20130101", "20121207", "20121205", "2012120", "201212099", "2012120x",
                        "20121200", "20121232"})
    fs::create_directories(cam + "/" + d);
  WriteFileBytes(cam + "/20121209", "plain file");
  SlotRecordings rec;
  rec.months.push_back(std::make_unique<CMonthData>(199901));  // replaced
  ListRecordedMonths(root.Path(), "[Gate] Main", rec);
  ASSERT_EQ(rec.months.size(), 2u);
  EXPECT_EQ(rec.months[0]->m_nMonth, 201212);
  EXPECT_EQ(rec.months[1]->m_nMonth, 201301);
  std::vector<int> december, january;
  // m_days is indexed by day of the month, so in December only 5 and 7 are set.
  for (int d = 0; d < 32; ++d) {
    if (rec.months[0]->m_days[d]) december.push_back(d);
    if (rec.months[1]->m_days[d]) january.push_back(d);
  }
  EXPECT_EQ(december, (std::vector<int>{5, 7}));
  EXPECT_EQ(january, (std::vector<int>{1}));

  // A camera directory that does not exist leaves the list empty, not holding the previous
  // camera's months.
  ListRecordedMonths(root.Path(), "[Gate] Nowhere", rec);
  EXPECT_TRUE(rec.months.empty());
}

class SearchDayTest : public ::testing::Test {
 protected:
  std::string DayDir(const std::string& root) const { return root + "/[Gate] Main/20261201"; }
  TempDir root;
  SlotRecordings rec;
};

// The suffix matches in either case and the first letter can be any letter. Files are kept in name
// order ignoring case, which is why a090000 comes before B070000. Their second flags are merged
// into one map for the day.
TEST_F(SearchDayTest, CollectsRurFilesInNameOrderAndMergesTheirSeconds) {
  const std::string day = DayDir(root.Path());
  RurWriter a, b, c, d;
  a.AddFrame(30, 5, 0, Payload("a"));  // 08:30:05 flags 1
  b.AddFrame(30, 5, 0, Payload("b"));
  b.SetSecondFlags(30, 5, 2);          // the same second, another bit
  b.SetSecondFlags(59, 59, 4);         // 08:59:59
  c.AddFrame(0, 0, 0, Payload("c"));   // 09:00:00
  d.AddFrame(0, 0, 0, Payload("d"));   // 07:00:00
  ASSERT_TRUE(a.WriteTo(day + "/A080000.rur"));
  ASSERT_TRUE(b.WriteTo(day + "/A081500.RUR"));
  ASSERT_TRUE(c.WriteTo(day + "/a090000.rur"));
  ASSERT_TRUE(d.WriteTo(day + "/B070000.rur"));
  ASSERT_TRUE(d.WriteTo(day + "/A240000.rur"));        // no such hour
  WriteFileBytes(day + "/A060000.rur", "short");       // no header
  WriteFileBytes(day + "/notes.txt", "not a recording");
  fs::create_directories(day + "/A050000.rur");        // a directory
  ASSERT_EQ(::mkfifo((day + "/A040000.rur").c_str(), 0600), 0);  // opening must not wait

  // The rejects are A240000 with its impossible hour, the too-short header, notes.txt, the
  // directory and the FIFO; none of them may appear in the list or in dayMap.
  SearchDay(root.Path(), "[Gate] Main", FixtureDay(), rec);
  EXPECT_EQ(FileNames(rec),
            (std::vector<std::string>{"A080000.rur", "A081500.RUR", "a090000.rur", "B070000.rur"}));
  // dayMap is indexed by second of the day. The flags from a and b meet at 08:30:05 and combine as
  // 1 | 2 = 3.
  EXPECT_EQ(rec.dayMap[8 * 3600 + 30 * 60 + 5], 3);
  EXPECT_EQ(rec.dayMap[8 * 3600 + 59 * 60 + 59], 4);
  EXPECT_EQ(rec.dayMap[9 * 3600], 1);
  // The B-prefixed file places its frame by its own name, at 07:00:00.
  EXPECT_EQ(rec.dayMap[7 * 3600], 1);
  int marked = 0;
  for (uint16_t v : rec.dayMap) marked += v != 0;
  // Exactly four seconds are marked, so the data inside A240000.rur added nothing.
  EXPECT_EQ(marked, 4);
  EXPECT_EQ(rec.dayFiles[0].start, At(8, 0, 0));

  // Clearing releases the file vector's storage (capacity 0) and zeroes dayMap while keeping its
  // size of one entry per second of the day.
  ClearDayFiles(rec);
  EXPECT_TRUE(rec.dayFiles.empty());
  EXPECT_EQ(rec.dayFiles.capacity(), 0u);
  EXPECT_EQ(rec.dayMap.size(), static_cast<size_t>(kSecondsPerDay));
  EXPECT_EQ(rec.dayMap[9 * 3600], 0);
}

// Each search first drops the previous results. A date with no directory, a camera with no
// directory, and an empty camera name each leave nothing from the 08:00 file found before.
TEST_F(SearchDayTest, MissingDirectoriesAndUnboundSlotsGiveNothing) {
  RurWriter a;
  a.AddFrame(0, 0, 0, Payload("a"));
  ASSERT_TRUE(a.WriteTo(DayDir(root.Path()) + "/A080000.rur"));
  SearchDay(root.Path(), "[Gate] Main", FixtureDay(), rec);
  ASSERT_EQ(rec.dayFiles.size(), 1u);

  for (const auto& [cam, day] : {std::pair{std::string("[Gate] Main"), MakeInstant(2026, 12, 2, 3)},
                                 std::pair{std::string("[Gate] Other"), FixtureDay()},
                                 std::pair{std::string(), FixtureDay()}}) {
    SCOPED_TRACE(cam);
    SearchDay(root.Path(), cam, day, rec);
    EXPECT_TRUE(rec.dayFiles.empty());
    EXPECT_EQ(rec.dayMap[8 * 3600], 0);
  }
}

TEST_F(SearchDayTest, RootFromADosPathAndAFullUnterminatedConfigField) {
  // A root of exactly 1024 bytes fills the configuration field with no
  // terminating zero; all of it is the path.
  std::string longRoot = root.Path();
  // Each pass appends / plus at most 200 r's, limited to the room left minus the slash, so the
  // loop ends at exactly 1024 bytes.
  while (longRoot.size() < 1024) {
    const size_t room = 1024 - longRoot.size() - 1;
    longRoot += "/" + std::string(std::min<size_t>(room, 200), 'r');
  }
  ASSERT_EQ(longRoot.size(), 1024u);
  RurWriter a;
  a.AddFrame(0, 0, 0, Payload("a"));
  ASSERT_TRUE(a.WriteTo(DayDir(longRoot) + "/A080000.rur"));
  // Only the field's size is copied, so no terminating zero is written.
  std::memcpy(g_systemConfig.rootPath, longRoot.data(), sizeof g_systemConfig.rootPath);
  SearchDay(RecordingRootPath(), "[Gate] Main", FixtureDay(), rec);
  EXPECT_EQ(FileNames(rec), (std::vector<std::string>{"A080000.rur"}));
  ListRecordedMonths(RecordingRootPath(), "[Gate] Main", rec);
  ASSERT_EQ(rec.months.size(), 1u);
  EXPECT_EQ(rec.months[0]->m_nMonth, 202612);
  // The global configuration is restored to its defaults so that later tests do not inherit the
  // long root.
  g_systemConfig = SystemConfig{};

  // A DOS root on drive Q maps through RORERUV_DRIVE_Q.
  ::setenv("RORERUV_DRIVE_Q", root.Path().c_str(), 1);
  ASSERT_TRUE(a.WriteTo(root / "Site/[Gate] Main/20261201/A090000.rur"));
  // The drive letter is replaced by the variable's directory and the backslash part becomes Site
  // below it.
  SearchDay("Q:\\Site", "[Gate] Main", FixtureDay(), rec);
  ::unsetenv("RORERUV_DRIVE_Q");
  EXPECT_EQ(FileNames(rec), (std::vector<std::string>{"A090000.rur"}));
}

}  // namespace
