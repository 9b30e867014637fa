// Damaged, cut and rewritten recording files: every lookup gives a frame that
// is really in the file, or none, and never reads outside a buffer (the core
// tests also run under the address and undefined-behaviour sanitizers).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <set>

#include "store/recording_file.h"
#include "store_fixture.h"
#include "temp_dir.h"

namespace {

using rur_damage::FrameRecordOffset;

// 08:30:05 holds frames at 100 ("f100") and 300 ("f300"), 08:30:06 one at 0,
// 08:31:00 one at 0 with three parts.
RurWriter BaseWriter() {
  // The frames are added in time order, and the damage helpers below address them by minute,
  // second and index within the second, so frame 1 of 08:30:05 is the one written with "f300".
  RurWriter w;
  w.AddFrame(30, 5, 100, Payload("f100"));
  w.AddFrame(30, 5, 300, Payload("f300"));
  w.AddFrame(30, 6, 0, Payload("g"));
  // Probes expects this frame to show only the "p2" part, not the three parts joined.
  w.AddFrameParts(31, 0, 0, {Payload("p0"), Payload("p1"), Payload("p2")}, 2);
  return w;
}

bool ValidInstant(const Instant& t) {
  // The tick count is discarded; only whether InstantToTicks accepts the instant matters.
  int64_t ticks = 0;
  return InstantToTicks(t, ticks);
}

bool Before(const Instant& a, const Instant& b) {
  // False when either instant fails to convert, so an invalid instant is never before or after
  // anything, and a check of Before also rejects an invalid result.
  int64_t ta = 0, tb = 0;
  return InstantToTicks(a, ta) && InstantToTicks(b, tb) && ta < tb;
}

// Damage applied to frame 1 of 08:30:05; FindFrameAt at 08:30:05.300 would
// load that frame.
struct Damage {
  const char* what;
  std::function<void(Bytes&)> apply;
};

std::vector<Damage> FrameDamages() {
  // The lambdas re-read the record from the bytes they are given and capture by value, so they
  // stay usable after FrameDamages returns. dataOffset and dataSize are the first two 32-bit words
  // of that record, the data block as written.
  auto record = [](const Bytes& f) { return FrameRecordOffset(f, 30, 5, 1); };
  auto dataOffset = [=](const Bytes& f) { return ReadLe32(f.data() + record(f)); };
  auto dataSize = [=](const Bytes& f) { return ReadLe32(f.data() + record(f) + 4); };
  using namespace rur_damage;
  // Each entry damages one field at or past a limit a reader must check. Some are placed relative
  // to the real block: "part past the block" starts 2 bytes before its end and runs 10,
  // overrunning by 8. Some overflow 32-bit offset-plus-size sums: 0xFFFFFFF0 plus 0x20 gives 0x10.
  return {
      {"frame count 65", [](Bytes& f) { SetFrameCount(f, 30, 5, 65); }},
      {"frame count 127", [](Bytes& f) { SetFrameCount(f, 30, 5, 127); }},
      {"frame count -128", [](Bytes& f) { SetFrameCount(f, 30, 5, -128); }},
      {"frame count 0", [](Bytes& f) { SetFrameCount(f, 30, 5, 0); }},
      {"part number 64", [](Bytes& f) { SetPartNumber(f, 30, 5, 1, 64); }},
      {"part number 255", [](Bytes& f) { SetPartNumber(f, 30, 5, 1, 255); }},
      {"part past the block",
       [=](Bytes& f) { SetPartExtent(f, 30, 5, 1, 0, dataSize(f) - 2, 10); }},
      {"part offset wrapping 32 bits",
       [](Bytes& f) { SetPartExtent(f, 30, 5, 1, 0, 0xFFFFFFF0u, 0x20); }},
      {"part size wrapping 32 bits", [](Bytes& f) { SetPartExtent(f, 30, 5, 1, 0, 8, 0xFFFFFFFFu); }},
      {"empty part", [](Bytes& f) { SetPartExtent(f, 30, 5, 1, 0, 8, 0); }},
      {"part of one byte", [](Bytes& f) { SetPartExtent(f, 30, 5, 1, 0, 8, 1); }},
      {"part on the filler before the JPEG", [](Bytes& f) { SetPartExtent(f, 30, 5, 1, 0, 0, 10); }},
      {"part one byte into the JPEG", [](Bytes& f) { SetPartExtent(f, 30, 5, 1, 0, 9, 10); }},
      {"block larger than the file",
       [=](Bytes& f) { SetDataBlock(f, 30, 5, 1, dataOffset(f), static_cast<uint32_t>(f.size())); }},
      {"block of 4 GiB", [=](Bytes& f) { SetDataBlock(f, 30, 5, 1, dataOffset(f), 0xFFFFFFFFu); }},
      {"block past the end",
       [=](Bytes& f) { SetDataBlock(f, 30, 5, 1, static_cast<uint32_t>(f.size()) - 4, dataSize(f)); }},
      {"block offset far out", [=](Bytes& f) { SetDataBlock(f, 30, 5, 1, 0xFFFFFF00u, dataSize(f)); }},
      {"record past the end",
       [](Bytes& f) { SetFrameRecordOffset(f, 30, 5, 1, static_cast<uint32_t>(f.size())); }},
      {"record cut by the end",
       [](Bytes& f) { SetFrameRecordOffset(f, 30, 5, 1, static_cast<uint32_t>(f.size()) - 100); }},
      {"minute index past the end",
       [](Bytes& f) { SetMinuteOffset(f, 30, static_cast<uint32_t>(f.size())); }},
      {"minute index far out", [](Bytes& f) { SetMinuteOffset(f, 30, 0xFFFFFFFFu); }},
  };
}

TEST(DamagedFile, GivesNoFrameAndTheNextFileIsTried) {
  TempDir dir;
  RurWriter good;
  // Its only frame, at 08:30:05.000, is what the lookup must reach once the damaged file gives
  // nothing.
  good.AddFrame(30, 5, 0, Payload("good"));
  const Bytes base = BaseWriter().Build();
  for (const Damage& d : FrameDamages()) {
    SCOPED_TRACE(d.what);
    // A fresh copy of the base each time, so every damage is tested alone.
    Bytes bad = base;
    d.apply(bad);
    ASSERT_TRUE(WriteBytes(dir / "A080000.rur", bad));
    std::vector<RecordingFileEntry> files{
        *LoadFileEntry(dir / "A080000.rur", FixtureDay(), "A080000.rur")};
    SlotFrameBuffer slot;
    EXPECT_FALSE(FindFrameAt(slot, files, At(8, 30, 5, 300)));
    EXPECT_EQ(slot.Image(), nullptr);
    // Under 1 MiB shows that no buffer was grown to a size read from the damaged record, such as
    // the 4 GiB block.
    EXPECT_LT(slot.capacity, 1u << 20);  // no allocation for a damaged size

    // Another file of the hour still delivers its frame.
    files.push_back(WriteAndLoad(dir.Path(), "A080500.rur", good));
    ASSERT_TRUE(FindFrameAt(slot, files, At(8, 30, 5, 300)));
    EXPECT_EQ(ImageOf(slot), "<jpeg:good>");
    // The frame came from the second entry of files, not from the damaged first one.
    EXPECT_EQ(slot.fileIndex, 1);
  }
}

// A block of exactly the cap loads; one byte more is a failure of the file,
// found before anything is allocated or read. The file is sparse, so it is
// really that large without taking the disk space.
TEST(DamagedFile, ABlockLargerThanTheCapIsRefusedBeforeReading) {
  TempDir dir;
  const std::string path = dir / "A080000.rur";
  // The size one byte over the cap is tried first, then exactly the cap.
  for (const uint32_t size : {kMaxFrameDataSize + 1, kMaxFrameDataSize}) {
    SCOPED_TRACE(size);
    RurWriter w;
    w.AddFrame(30, 5, 100, Payload("big"));
    Bytes f = w.Build();
    const uint32_t dataOffset = ReadLe32(f.data() + FrameRecordOffset(f, 30, 5, 0));
    rur_damage::SetDataBlock(f, 30, 5, 0, dataOffset, size);
    ASSERT_TRUE(WriteBytes(path, f));
    // The file is extended to dataOffset + size, so the block really lies inside the file; a
    // refusal must come from the cap, not from the block running past the end.
    std::filesystem::resize_file(path, uint64_t{dataOffset} + size);
    const std::vector<RecordingFileEntry> files{*LoadFileEntry(path, FixtureDay(), "A080000.rur")};
    SlotFrameBuffer slot;
    const bool found = FindFrameAt(slot, files, At(8, 30, 5, 100));
    EXPECT_EQ(found, size <= kMaxFrameDataSize);
    if (found) {
      EXPECT_EQ(ImageOf(slot), "<jpeg:big>");
    } else {
      // Zero capacity shows nothing was allocated before the size was refused.
      EXPECT_EQ(slot.capacity, 0u);
    }
  }
}

TEST(DamagedFile, StepsSkipASecondWhoseCountIsOutOfRange) {
  TempDir dir;
  // 65 and 127 are positive but out of range; -1 is negative.
  for (int8_t count : {int8_t{65}, int8_t{127}, int8_t{-1}}) {
    SCOPED_TRACE(count);
    Bytes f = BaseWriter().Build();
    rur_damage::SetFrameCount(f, 30, 5, count);
    ASSERT_TRUE(WriteBytes(dir / "A080000.rur", f));
    const std::vector<RecordingFileEntry> files{
        *LoadFileEntry(dir / "A080000.rur", FixtureDay(), "A080000.rur")};
    // Both steps from before and from inside 08:30:05 skip the whole second and land on 08:30:06.
    EXPECT_EQ(FindNextFrame(files, At(8, 30, 4, 0)), At(8, 30, 6, 0));
    EXPECT_EQ(FindNextFrame(files, At(8, 30, 5, 100)), At(8, 30, 6, 0));
    // 08:30:05 is the only earlier second in the file, so with it skipped there is no previous
    // frame.
    EXPECT_EQ(FindPrevFrame(files, At(8, 30, 6, 0)), std::nullopt);
  }
}

TEST(DamagedFile, FrameTimesAboveASecondStillGiveValidInstants) {
  TempDir dir;
  Bytes f = BaseWriter().Build();
  // 5000 and 65535 ms both exceed a second; the expected results show each reported at .999 of the
  // same second.
  rur_damage::SetFrameTime(f, 30, 5, 0, 5000);
  rur_damage::SetFrameTime(f, 30, 5, 1, 65535);
  ASSERT_TRUE(WriteBytes(dir / "A080000.rur", f));
  const std::vector<RecordingFileEntry> files{
      *LoadFileEntry(dir / "A080000.rur", FixtureDay(), "A080000.rur")};
  const auto next = FindNextFrame(files, At(8, 30, 4, 0));
  ASSERT_TRUE(next);
  EXPECT_EQ(*next, At(8, 30, 5, 999));
  const auto prev = FindPrevFrame(files, At(8, 30, 6, 0));
  ASSERT_TRUE(prev);
  EXPECT_EQ(*prev, At(8, 30, 5, 999));
  SlotFrameBuffer slot;
  // Nothing is found one millisecond before where the clamped frame sits.
  EXPECT_FALSE(FindFrameAt(slot, files, At(8, 30, 5, 998)));
  ASSERT_TRUE(FindFrameAt(slot, files, At(8, 30, 5, 999)));
  EXPECT_TRUE(ValidInstant(slot.frameTime));
}

// The frames of BaseWriter with what FindFrameAt shows at each of them.
struct Probe {
  Instant t;
  std::string image;
};
const std::vector<Probe>& Probes() {
  // Built once on first call and shared by every test that probes the base file.
  static const std::vector<Probe> probes = {{At(8, 30, 5, 100), "<jpeg:f100>"},
                                            {At(8, 30, 5, 300), "<jpeg:f300>"},
                                            {At(8, 30, 6, 0), "<jpeg:g>"},
                                            {At(8, 31, 0, 0), "<jpeg:p2>"}};
  return probes;
}

bool IsFrameOfBase(const Instant& t) {
  for (const Probe& p : Probes())
    if (p.t == t) return true;
  return false;
}

TEST(CutFile, GivesTheOldAnswerOrNoneAtEveryCutPoint) {
  TempDir dir;
  const std::string path = dir / "A080000.rur";
  const Bytes full = BaseWriter().Build();
  ASSERT_TRUE(WriteBytes(path, full));
  const std::vector<RecordingFileEntry> files{*LoadFileEntry(path, FixtureDay(), "A080000.rur")};
  SlotFrameBuffer slot;
  std::set<size_t> cuts;
  // Cut points every 29 bytes, plus the ones added below on both sides of each structure's end,
  // where an off-by-one in a bounds check would show.
  for (size_t c = 0; c <= full.size(); c += 29) cuts.insert(c);
  for (int m = 30; m <= 31; ++m) {  // both sides of every structure's end
    const size_t index = rur_damage::MinuteIndexOffset(full, m);
    for (size_t at : {index, index + kMinuteIndexSize}) cuts.insert({at - 1, at, at + 1});
  }
  for (const Probe& p : Probes()) {
    const size_t record = FrameRecordOffset(full, p.t.wMinute, p.t.wSecond, 0);
    // The data block ends at its offset plus its size, the first two words of the record.
    const size_t blockEnd = ReadLe32(full.data() + record) + ReadLe32(full.data() + record + 4);
    for (size_t at : {record + kFrameRecordSize, blockEnd}) cuts.insert({at - 1, at});
  }
  int found = 0;
  for (size_t cut : cuts) {
    SCOPED_TRACE(cut);
    ASSERT_TRUE(WriteBytes(path, rur_damage::CutAt(full, cut)));
    // A fresh load succeeds only when the whole header survives. files still holds the header read
    // before any cut, so the lookups below use stale offsets against a shorter file.
    EXPECT_EQ(LoadFileEntry(path, FixtureDay(), "A080000.rur").has_value(), cut >= kRurHeaderSize);
    for (const Probe& p : Probes()) {
      if (FindFrameAt(slot, files, p.t)) {
        // Any frame still found must be the original image for that instant.
        EXPECT_EQ(ImageOf(slot), p.image);
        ++found;
      }
      const auto next = FindNextFrame(files, p.t);
      if (next) {
        EXPECT_TRUE(IsFrameOfBase(*next) && Before(p.t, *next)) << FormatInstant(*next);
      }
      const auto prev = FindPrevFrame(files, p.t);
      if (prev) {
        EXPECT_TRUE(IsFrameOfBase(*prev) && Before(*prev, p.t)) << FormatInstant(*prev);
      }
    }
  }
  // found counts over all cut points, so this only requires that some cut keeps a frame.
  EXPECT_GT(found, 0);  // the later cut points keep some frames
}

TEST(RewrittenFile, GivesTheOldAnswerTheNewAnswerOrNone) {
  TempDir dir;
  const std::string path = dir / "A080000.rur";
  RurWriter before;
  before.AddFrame(30, 5, 100, Payload("old-a"));
  before.AddFrame(30, 5, 500, Payload("old-b"));
  // files keeps the index read from this first version while the file is overwritten below.
  const std::vector<RecordingFileEntry> files{WriteAndLoad(dir.Path(), "A080000.rur", before)};

  RurWriter grown;  // the recorder restarted the file and wrote more
  grown.AddFrame(2, 0, 0, Payload("new-early"));
  grown.AddFrame(30, 5, 100, Payload("new-a-much-longer-than-before"));
  grown.AddFrame(30, 5, 150, Payload("new-b"));
  RurWriter emptied;  // only a header so far
  // The file is first grown with different frames, then reduced to a header; each lookup through
  // the stale index may give the old answer, the new one, or nothing.
  for (const RurWriter* after : {&grown, &emptied}) {
    ASSERT_TRUE(after->WriteTo(path));
    SlotFrameBuffer slot;
    if (FindFrameAt(slot, files, At(8, 30, 5, 120))) {
      EXPECT_TRUE(ImageOf(slot) == "<jpeg:old-b>" || ImageOf(slot) == "<jpeg:new-b>") << ImageOf(slot);
    }
    const auto next = FindNextFrame(files, At(8, 30, 5, 100));
    if (next) {
      EXPECT_TRUE(*next == At(8, 30, 5, 500) || *next == At(8, 30, 5, 150));
    }
  }
}

// Random damage of a valid file, a few thousand times with a fixed seed.
TEST(FuzzedFile, NeverCrashesOrAnswersOutsideTheFile) {
  TempDir dir;
  const std::string path = dir / "A080000.rur";
  const Bytes base = BaseWriter().Build();
  // A fixed seed makes every run apply the same damage.
  std::mt19937 rng(20261201);
  // Returns a value from 0 to n - 1.
  auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
  // Offsets of the fields a reader trusts.
  std::vector<size_t> fields;
  // All 60 slots of the minute table.
  for (int m = 0; m < 60; ++m) fields.push_back(kMinuteTableOffset + 4 * m);
  for (int s : {5, 6}) {
    // For seconds 5 and 6 of minute 30: the entry itself and, for three frames, its record
    // offsets, part numbers and frame times.
    const size_t entry = rur_damage::SecondEntryOffset(base, 30, s);
    fields.push_back(entry);
    for (int k = 0; k < 3; ++k) {
      fields.push_back(entry + kSecondEntryRecordOffsets + 4 * k);
      fields.push_back(entry + kSecondEntryPartNumbers + k);
      fields.push_back(entry + kSecondEntryFrameTimes + 2 * k);
    }
  }
  for (const Probe& p : Probes()) {
    const size_t record = FrameRecordOffset(base, p.t.wMinute, p.t.wSecond, 0);
    // The record's data offset and data size words.
    for (size_t f : {record, record + 4}) fields.push_back(f);
    for (int part = 0; part < 3; ++part) {
      fields.push_back(record + kFrameRecordPartOffsets + 4 * part);
      fields.push_back(record + kFrameRecordPartSizes + 4 * part);
    }
  }
  const uint32_t size = static_cast<uint32_t>(base.size());
  // Values at common limits plus ones next to the file's own length, where a bounds check is most
  // likely off by one.
  const uint32_t edges[] = {0, 1, 63, 64, 65, 127, 128, 255, 999, 1000, 0x7FFFFFFF, 0xFFFFFFFF,
                            size - 1, size, size + 1, size / 2};

  // The undamaged header is read once; every iteration pairs it with the damaged bytes, so stale
  // offsets are also followed into damaged data.
  const RecordingFileEntry clean = *LoadFileEntry([&] {
    WriteBytes(path, base);
    return path;
  }(), FixtureDay(), "A080000.rur");
  SlotFrameBuffer slot;
  const Instant queries[] = {At(8, 30, 5, 200), At(8, 30, 6, 0), At(8, 31, 0, 0), At(8, 0, 0, 0),
                             At(8, 59, 59, 999)};
  for (int iteration = 0; iteration < 3000; ++iteration) {
    Bytes f = base;
    // One to four mutations per iteration.
    for (int n = 1 + static_cast<int>(pick(4)); n > 0; --n) {
      // Case 0 sets a random byte, cases 1 and 2 (half the mutations) overwrite a trusted field,
      // and the default cuts the file to between 0 and its full length.
      switch (pick(4)) {
        case 0:
          f[pick(f.size())] = static_cast<uint8_t>(rng());
          break;
        case 1:
        case 2: {
          const size_t at = fields[pick(fields.size())];
          // Two times in three the value comes from edges, otherwise it is random.
          const uint32_t v = pick(3) ? edges[pick(std::size(edges))] : static_cast<uint32_t>(rng());
          // Written little-endian, stopping at the end when an earlier cut left the field partly
          // or wholly outside the file.
          for (int b = 0; b < 4 && at + b < f.size(); ++b) f[at + b] = static_cast<uint8_t>(v >> (8 * b));
          break;
        }
        default:
          f.resize(pick(f.size() + 1));
      }
    }
    ASSERT_TRUE(WriteBytes(path, f));
    // Both a header copied before the damage and the damaged header itself.
    std::vector<RecordingFileEntry> files{clean};
    if (auto own = LoadFileEntry(path, FixtureDay(), "A080000.rur")) files.push_back(*own);
    for (const Instant& t : queries) {
      if (FindFrameAt(slot, files, t)) {
        ASSERT_NE(slot.Image(), nullptr);
        // The image must lie inside the buffer the slot owns.
        ASSERT_LE(slot.imageOffset + slot.imageSize, slot.capacity);
        ASSERT_TRUE(ValidInstant(slot.frameTime));
      } else {
        // The slot is reused across iterations, so this shows a failed lookup clears the size left
        // by an earlier success.
        ASSERT_EQ(slot.imageSize, 0u);
      }
      if (auto next = FindNextFrame(files, t)) {
        ASSERT_TRUE(Before(t, *next)) << FormatInstant(*next);
        // A next frame never crosses into another date.
        ASSERT_TRUE(SameDate(t, *next));
      }
      if (auto prev = FindPrevFrame(files, t)) {
        ASSERT_TRUE(Before(*prev, t)) << FormatInstant(*prev);
      }
    }
  }
}

}  // namespace
