// Reading recording files: names and headers, the frame shown at an instant,
// the frame buffer, and stepping to the next and previous frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "store/recording_file.h"
#include "store_fixture.h"
#include "temp_dir.h"

namespace {

// The name A083015.rur alone gives the entry's start, 08:30:15 on the test day. The header's
// tables come across unchanged. Minute 30 holds the one frame, so its index offset is nonzero and
// minute 31's stays 0. SecondFlags is indexed by second of the hour, minute*60+second, so 30*60+20
// = 1820 carries flag 1 and 1821 carries none.
TEST(LoadFileEntry, ParsesTheNameAndCopiesTheHeader) {
  TempDir dir;
  RurWriter w;
  w.AddFrame(30, 20, 0, Payload("x"));
  const RecordingFileEntry e = WriteAndLoad(dir.Path(), "A083015.rur", w);
  EXPECT_EQ(e.path, dir / "A083015.rur");
  EXPECT_EQ(e.start, MakeInstant(2026, 12, 1, 8, 30, 15));
  EXPECT_EQ(e.start.wDayOfWeek, 2);  // a Tuesday
  // AddFrame's minute is the minute within the hour, not an offset from the 08:30:15 start in the
  // name.
  EXPECT_NE(e.MinuteOffset(30), 0u);
  EXPECT_EQ(e.MinuteOffset(31), 0u);
  EXPECT_EQ(e.SecondFlags(30 * 60 + 20), 1);
  EXPECT_EQ(e.SecondFlags(30 * 60 + 21), 0);
}

// Each case writes the same header bytes, cut to c.size, under its name. So the first seven cases
// test only the name and the last two test only the length. Any leading character is accepted, as
// x000000 shows, but the six digits must form a real time.
TEST(LoadFileEntry, RejectsBadNamesAndShortOrMissingFiles) {
  TempDir dir;
  const Bytes valid = RurWriter().Build();  // a bare header of 7568 bytes
  ASSERT_EQ(valid.size(), kRurHeaderSize);
  struct Case {
    std::string name;
    size_t size;
    bool loads;
  };
  const Case cases[] = {
      {"A235959.rur", valid.size(), true},
      {"x000000.rur", valid.size(), true},
      {"A240000.rur", valid.size(), false},  // hour 24
      {"A006000.rur", valid.size(), false},  // minute 60
      {"A000060.rur", valid.size(), false},  // second 60
      {"A0800.rur", valid.size(), false},    // too short to hold a time
      {"A08x000.rur", valid.size(), false},  // not digits
      {"A070000.rur", valid.size() - 1, false},
      {"A070001.rur", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // CutAt with the full size keeps the whole header; a size one byte short or zero must make the
    // load fail.
    ASSERT_TRUE(WriteBytes(dir / c.name, rur_damage::CutAt(valid, c.size)));
    // LoadFileEntry takes the path, the day and the bare file name separately; the name it parses
    // is the third argument.
    EXPECT_EQ(LoadFileEntry(dir / c.name, FixtureDay(), c.name).has_value(), c.loads);
  }
  // No file was ever written under A010000.rur, so a valid name without a file gives nothing.
  EXPECT_FALSE(LoadFileEntry(dir / "A010000.rur", FixtureDay(), "A010000.rur").has_value());
  // A directory with a valid recording name is not a file and is refused too.
  std::filesystem::create_directories(dir / "A020000.rur");
  EXPECT_FALSE(LoadFileEntry(dir / "A020000.rur", FixtureDay(), "A020000.rur").has_value());
}

// Frames at 100, 300 and 700 ms in 08:30:05, the one-part layout in one file
// and the several-parts layout in another.
class FrameAtTest : public ::testing::Test {
 protected:
  // The frames are added as 700, 100, 300 within 08:30:05, so a lookup that relied on write order
  // would pick the wrong one.
  void SetUp() override {
    RurWriter w;
    w.AddFrame(30, 5, 700, Payload("700"));
    w.AddFrame(30, 5, 100, Payload("100"));
    w.AddFrame(30, 5, 300, Payload("300"));
    // One entry, so any hit reports fileIndex 0.
    files.push_back(WriteAndLoad(dir.Path(), "A080000.rur", w));
  }
  TempDir dir;
  std::vector<RecordingFileEntry> files;
  SlotFrameBuffer slot;
};

// The chosen frame is the latest one stamped at or before the requested millisecond. For example,
// 299 gives 100, 300 gives 300, and 999 still gives 700. Anything before 100 gives nothing,
// because no earlier frame exists in that second.
TEST_F(FrameAtTest, ChoosesTheLastFrameStampedAtOrBefore) {
  struct Case {
    int ms;
    const char* frame;  // null: none
  };
  const Case cases[] = {{0, nullptr},  {50, nullptr}, {99, nullptr}, {100, "100"}, {299, "100"},
                        {300, "300"},  {350, "300"},  {699, "300"}, {700, "700"},  {800, "700"},
                        {999, "700"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    const bool found = FindFrameAt(slot, files, At(8, 30, 5, c.ms));
    // A miss resets the slot: no image bytes and fileIndex -1.
    if (!c.frame) {
      EXPECT_FALSE(found);
      EXPECT_EQ(slot.imageSize, 0u);
      EXPECT_EQ(slot.fileIndex, -1);
      continue;
    }
    ASSERT_TRUE(found);
    // Payload(label) yields image bytes that ImageOf reads back as <jpeg:label>.
    EXPECT_EQ(ImageOf(slot), std::string("<jpeg:") + c.frame + ">");
    EXPECT_EQ(slot.fileIndex, 0);
    // frameTime is the frame's own stamp, not the requested instant: asking at 350 ms reports 300
    // ms.
    EXPECT_EQ(slot.frameTime, At(8, 30, 5, std::stoi(c.frame)));
  }
}

// Only 08:30:05 on the test day has frames. The seconds on either side, the next minute, the next
// hour, the next day and the year before all miss, so the whole date and time must match, not just
// the second.
TEST_F(FrameAtTest, FindsNothingOutsideTheRecordedSecond) {
  for (const Instant& t : {At(8, 30, 4, 500), At(8, 30, 6, 500), At(8, 31, 5, 500), At(9, 30, 5, 500),
                           MakeInstant(2026, 12, 2, 8, 30, 5, 500), MakeInstant(2025, 12, 1, 8, 30, 5, 500)}) {
    SCOPED_TRACE(FormatInstant(t));
    EXPECT_FALSE(FindFrameAt(slot, files, t));
  }
  // Fields past their range, which no real instant has, must give no frame.
  Instant outOfRange = At(8, 30, 5, 500);
  outOfRange.wSecond = 65;
  EXPECT_FALSE(FindFrameAt(slot, files, outOfRange));
  outOfRange = At(8, 30, 5, 500);
  outOfRange.wMinute = 90;
  EXPECT_FALSE(FindFrameAt(slot, files, outOfRange));
}

// The hit at 500 ms shows frame 300. The following miss must drop that image pointer and offset so
// that no stale frame stays on display.
TEST_F(FrameAtTest, FailureClearsAPreviousImage) {
  ASSERT_TRUE(FindFrameAt(slot, files, At(8, 30, 5, 500)));
  EXPECT_FALSE(FindFrameAt(slot, files, At(8, 30, 5, 50)));
  EXPECT_EQ(slot.Image(), nullptr);
  EXPECT_EQ(slot.imageOffset, 0u);
}

// The last argument of AddFrameParts picks which of the three parts is this slot's image. The
// first frame selects part 1 and the second selects part 2, and only that part's bytes come back.
// Because part 2 lies after the earlier parts in the data block, the image starts inside the read
// buffer and imageOffset is nonzero.
TEST(FindFrameAt, TakesOurPartOfASeveralCameraFrame) {
  TempDir dir;
  RurWriter w;
  w.AddFrameParts(0, 0, 0, {Payload("cam0"), Payload("cam1-longer"), Payload("cam2")}, 1);
  w.AddFrameParts(0, 0, 500, {Payload("cam0"), Payload("cam1"), Payload("cam2-b")}, 2);
  const std::vector<RecordingFileEntry> files{WriteAndLoad(dir.Path(), "A100000.rur", w)};
  SlotFrameBuffer slot;
  ASSERT_TRUE(FindFrameAt(slot, files, At(10, 0, 0, 0)));
  EXPECT_EQ(ImageOf(slot), "<jpeg:cam1-longer>");
  ASSERT_TRUE(FindFrameAt(slot, files, At(10, 0, 0, 999)));
  EXPECT_EQ(ImageOf(slot), "<jpeg:cam2-b>");
  EXPECT_GT(slot.imageOffset, 0u);
}

// Both files cover hour 8. At 08:10:00.500 each file has a frame at or before that time (300 and
// 100), and the entry first in the list wins. At .200 only the second file's 100 qualifies, at
// 08:40 only the second file has anything, and at .050 neither does.
TEST(FindFrameAt, TwoFilesInOneHourTakeTheFirstByNameThatHasTheFrame) {
  TempDir dir;
  RurWriter first, second;
  first.AddFrame(10, 0, 300, Payload("first"));
  second.AddFrame(10, 0, 100, Payload("second"));
  second.AddFrame(40, 0, 0, Payload("second-only"));
  const std::vector<RecordingFileEntry> files{WriteAndLoad(dir.Path(), "A080000.rur", first),
                                              WriteAndLoad(dir.Path(), "A081000.rur", second)};
  SlotFrameBuffer slot;
  ASSERT_TRUE(FindFrameAt(slot, files, At(8, 10, 0, 500)));
  EXPECT_EQ(ImageOf(slot), "<jpeg:first>");
  EXPECT_EQ(slot.fileIndex, 0);
  // Before the first file's frame of that second the second file still has one.
  ASSERT_TRUE(FindFrameAt(slot, files, At(8, 10, 0, 200)));
  EXPECT_EQ(ImageOf(slot), "<jpeg:second>");
  EXPECT_EQ(slot.fileIndex, 1);
  ASSERT_TRUE(FindFrameAt(slot, files, At(8, 40, 0, 0)));
  EXPECT_EQ(ImageOf(slot), "<jpeg:second-only>");
  EXPECT_FALSE(FindFrameAt(slot, files, At(8, 10, 0, 50)));
}

// Each data block is the payload plus 8 filler bytes. A block larger than the buffer reallocates
// it at 110% of that block's size; a block that fits reuses the buffer as it is.
TEST(FindFrameAt, FrameBufferGrowsWithHeadroomAndIsReused) {
  TempDir dir;
  RurWriter w;
  w.AddFrame(0, 0, 0, JpegLike(992, 1));   // data block 1000 bytes (8 filler)
  w.AddFrame(0, 1, 0, JpegLike(492, 2));   // 500
  w.AddFrame(0, 2, 0, JpegLike(1092, 3));  // 1100: still fits 1100
  w.AddFrame(0, 3, 0, JpegLike(1992, 4));  // 2000
  const std::vector<RecordingFileEntry> files{WriteAndLoad(dir.Path(), "A000000.rur", w)};
  SlotFrameBuffer slot;
  ASSERT_TRUE(FindFrameAt(slot, files, At(0, 0, 0, 0)));
  // The first block of 1000 bytes gives 1000 * 11 / 10 = 1100.
  EXPECT_EQ(slot.capacity, 1100u);
  const uint8_t* buffer = slot.data.get();
  ASSERT_TRUE(FindFrameAt(slot, files, At(0, 0, 1, 0)));
  EXPECT_EQ(slot.capacity, 1100u);
  // The 500-byte block fits, so the buffer keeps the same address.
  EXPECT_EQ(slot.data.get(), buffer);
  EXPECT_EQ(ImageOf(slot), std::string(490, '\2'));
  ASSERT_TRUE(FindFrameAt(slot, files, At(0, 0, 2, 0)));
  EXPECT_EQ(slot.capacity, 1100u);
  ASSERT_TRUE(FindFrameAt(slot, files, At(0, 0, 3, 0)));
  // 2000 exceeds 1100, so the buffer grows to 2000 * 11 / 10 = 2200.
  EXPECT_EQ(slot.capacity, 2200u);
  EXPECT_EQ(ImageOf(slot), std::string(1990, '\4'));
}

// One large block grows the buffer; a run of small blocks shrinks it back,
// while a run that is one block shorter keeps it.
TEST(FindFrameAt, FrameBufferShrinksAfterARunOfSmallBlocks) {
  TempDir dir;
  RurWriter w;
  // Four times kShrinkFloor makes the first block large enough for the test to measure the later
  // shrink against. It is followed by kShrinkAfter frames of 1000-byte blocks.
  const size_t big = 4 * SlotFrameBuffer::kShrinkFloor;
  w.AddFrame(0, 0, 0, JpegLike(big - 8, 1));
  for (int s = 1; s <= SlotFrameBuffer::kShrinkAfter; ++s) w.AddFrame(0, s, 0, JpegLike(992, 2));
  const std::vector<RecordingFileEntry> files{WriteAndLoad(dir.Path(), "A000000.rur", w)};
  SlotFrameBuffer slot;
  ASSERT_TRUE(FindFrameAt(slot, files, At(0, 0, 0, 0)));
  // The big block is big-8 payload bytes plus 8 filler, so the capacity becomes big * 11 / 10.
  EXPECT_EQ(slot.capacity, big * 11 / 10);
  // One small read short of kShrinkAfter leaves the large buffer in place.
  for (int s = 1; s < SlotFrameBuffer::kShrinkAfter; ++s) ASSERT_TRUE(FindFrameAt(slot, files, At(0, 0, s, 0)));
  EXPECT_EQ(slot.capacity, big * 11 / 10);
  // The kShrinkAfter-th small read in a row reallocates to 110% of its 1000-byte block.
  ASSERT_TRUE(FindFrameAt(slot, files, At(0, 0, SlotFrameBuffer::kShrinkAfter, 0)));
  EXPECT_EQ(slot.capacity, 1100u);
  EXPECT_EQ(ImageOf(slot), std::string(990, '\2'));
}

// Frames spread over hours and files:
//   A075500: 07:59:58.200, 07:59:58.600
//   A080000: 08:00:00.000, 08:00:00.500, 08:00:01.100
//   A082000: 08:45:10.000 (a second file in the same hour)
//   A100000: 10:00:00.250 (after an hour without recordings)
class StepTest : public ::testing::Test {
 protected:
  // AddFrame's minute is relative to the file's hour, not to the start in its name. So file c,
  // named 08:20, records 08:45:10, and file a, named 07:55, records at 07:59:58.
  void SetUp() override {
    RurWriter a, b, c, d;
    a.AddFrame(59, 58, 200, Payload("a"));
    a.AddFrame(59, 58, 600, Payload("a"));
    b.AddFrame(0, 0, 0, Payload("b"));
    b.AddFrame(0, 0, 500, Payload("b"));
    b.AddFrame(0, 1, 100, Payload("b"));
    c.AddFrame(45, 10, 0, Payload("c"));
    d.AddFrame(0, 0, 250, Payload("d"));
    // The list is in name order, so the entries for hour 8 are at indexes 1 and 2.
    files = {WriteAndLoad(dir.Path(), "A075500.rur", a), WriteAndLoad(dir.Path(), "A080000.rur", b),
             WriteAndLoad(dir.Path(), "A082000.rur", c), WriteAndLoad(dir.Path(), "A100000.rur", d)};
  }
  TempDir dir;
  std::vector<RecordingFileEntry> files;
};

// Each step returns the first frame strictly after from. From a frame's own stamp it moves to the
// next frame; from 09:30, an hour with no file, it jumps to 10:00:00.250. After the last frame it
// returns nullopt, and instants on the day before or the day after find nothing.
TEST_F(StepTest, NextFrameWalksForwardAcrossSecondsFilesAndHours) {
  const std::pair<Instant, std::optional<Instant>> cases[] = {
      {At(0, 0, 0, 0), At(7, 59, 58, 200)},
      {At(7, 59, 58, 200), At(7, 59, 58, 600)},
      {At(7, 59, 58, 600), At(8, 0, 0, 0)},
      {At(8, 0, 0, 0), At(8, 0, 0, 500)},
      {At(8, 0, 0, 500), At(8, 0, 1, 100)},
      {At(8, 0, 1, 100), At(8, 45, 10, 0)},
      {At(8, 45, 10, 0), At(10, 0, 0, 250)},
      {At(9, 30, 0, 0), At(10, 0, 0, 250)},
      {At(10, 0, 0, 250), std::nullopt},
      {At(23, 59, 59, 999), std::nullopt},
      {MakeInstant(2026, 11, 30, 23, 59, 59, 999), std::nullopt},
      {MakeInstant(2026, 12, 2, 0, 0, 0, 0), std::nullopt},
  };
  for (const auto& [from, expected] : cases) {
    SCOPED_TRACE(FormatInstant(from));
    EXPECT_EQ(FindNextFrame(files, from), expected);
  }
}

// Each step returns the latest frame strictly before from. From noon on the next day it finds
// nothing, even though every frame lies earlier on the clock.
TEST_F(StepTest, PrevFrameWalksBackward) {
  const std::pair<Instant, std::optional<Instant>> cases[] = {
      {At(23, 59, 59, 999), At(10, 0, 0, 250)},
      {At(10, 0, 0, 250), At(8, 45, 10, 0)},
      {At(8, 45, 10, 0), At(8, 0, 1, 100)},
      {At(8, 0, 1, 100), At(8, 0, 0, 500)},
      {At(8, 0, 0, 500), At(8, 0, 0, 0)},
      {At(8, 0, 0, 0), At(7, 59, 58, 600)},
      {At(7, 59, 58, 600), At(7, 59, 58, 200)},
      {At(7, 59, 58, 200), std::nullopt},
      {MakeInstant(2026, 12, 2, 12, 0, 0, 0), std::nullopt},
      {MakeInstant(2026, 11, 30, 12, 0, 0, 0), std::nullopt},
  };
  for (const auto& [from, expected] : cases) {
    SCOPED_TRACE(FormatInstant(from));
    EXPECT_EQ(FindPrevFrame(files, from), expected);
  }
}

// Every instant that a step reports must be one that FindFrameAt shows with exactly that
// frameTime. The forward and backward walks must also meet the same seven frames once each.
TEST_F(StepTest, StepsVisitEveryFrameOnceAndShowTheFrameTheyReport) {
  const std::vector<Instant> all{At(7, 59, 58, 200), At(7, 59, 58, 600), At(8, 0, 0, 0),
                                 At(8, 0, 0, 500),   At(8, 0, 1, 100),   At(8, 45, 10, 0),
                                 At(10, 0, 0, 250)};
  SlotFrameBuffer slot;
  std::vector<Instant> forward;
  // The walk starts at midnight and stops when the optional comes back empty.
  for (auto t = FindNextFrame(files, At(0, 0, 0, 0)); t; t = FindNextFrame(files, *t)) {
    ASSERT_TRUE(FindFrameAt(slot, files, *t)) << FormatInstant(*t);
    EXPECT_EQ(slot.frameTime, *t);
    forward.push_back(*t);
  }
  EXPECT_EQ(forward, all);
  std::vector<Instant> backward;
  for (auto t = FindPrevFrame(files, At(23, 0, 0, 0)); t; t = FindPrevFrame(files, *t)) {
    ASSERT_TRUE(FindFrameAt(slot, files, *t)) << FormatInstant(*t);
    EXPECT_EQ(slot.frameTime, *t);
    // Inserting at the front turns the backward walk into ascending order for the comparison with
    // all.
    backward.insert(backward.begin(), *t);
  }
  EXPECT_EQ(backward, all);
}

// At 08:00:00.700 the 08:00:00.500 frame is shown. The same clock time on another date has none.
TEST_F(StepTest, AnotherDateFindsNoFrame) {
  SlotFrameBuffer slot;
  EXPECT_TRUE(FindFrameAt(slot, files, At(8, 0, 0, 700)));
  EXPECT_FALSE(FindFrameAt(slot, files, MakeInstant(2026, 12, 2, 8, 0, 0, 700)));
  EXPECT_FALSE(FindFrameAt(slot, files, MakeInstant(2026, 11, 1, 8, 0, 0, 700)));
}

TEST_F(StepTest, StepsFindTheEarliestFrameWhateverTheNameOrder) {
  // A file with another prefix sorts after every "A" file although it
  // records earlier in the morning.
  RurWriter e;
  e.AddFrame(10, 0, 0, Payload("e"));
  files.push_back(WriteAndLoad(dir.Path(), "E071000.rur", e));
  // E071000 is last in the list, yet the step from 07:00 finds its 07:10 frame, so steps scan
  // every entry rather than stopping at the first by name.
  EXPECT_EQ(FindNextFrame(files, At(7, 0, 0, 0)), At(7, 10, 0, 0));
  EXPECT_EQ(FindPrevFrame(files, At(7, 30, 0, 0)), At(7, 10, 0, 0));
  // From 08:00, the 07:59:58.600 frame is nearer than 07:10 and wins despite its file's earlier
  // list position.
  EXPECT_EQ(FindPrevFrame(files, At(8, 0, 0, 0)), At(7, 59, 58, 600));
}

TEST_F(StepTest, UnreadableFileIsSkipped) {
  std::filesystem::remove(files[1].path);
  EXPECT_EQ(FindNextFrame(files, At(7, 59, 58, 600)), At(8, 45, 10, 0));
  EXPECT_EQ(FindPrevFrame(files, At(8, 45, 10, 0)), At(7, 59, 58, 600));
  SlotFrameBuffer slot;
  EXPECT_FALSE(FindFrameAt(slot, files, At(8, 0, 0, 700)));
}

}  // namespace
