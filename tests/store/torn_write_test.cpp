// A recording read while the recorder writes it: every prefix of the file and
// every state between the recorder's writes (in its own order, in other
// orders, and with a write caught half done) gives no crash and no frame that
// is not completely in the file; once everything is written, every frame is
// there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fcntl.h>
#include <cstdio>
#include <random>

#include "rur_live_writer.h"
#include "store/recording_file.h"
#include "store_fixture.h"
#include "temp_dir.h"

namespace {

struct Frame {
  int minute, second, ms;
  Bytes jpeg;
};

// Looks like a JPEG stream to the reader (start and end markers) and names
// its frame; the lengths differ so halves and offsets differ too.
Bytes FramePayload(int i) {
  Bytes b = {0xFF, 0xD8};
  for (int k = 0; k <= i * 7; ++k) {
    const std::string tag = "<f" + std::to_string(i) + ">";
    b.insert(b.end(), tag.begin(), tag.end());
  }
  b.push_back(0xFF);
  b.push_back(0xD9);
  return b;
}

// Three frames in 08:30:05, one in 08:30:06, one in 08:31:00: two minute
// indexes and a second entry rewritten twice.
std::vector<Frame> Frames() {
  const int stamps[][3] = {{30, 5, 100}, {30, 5, 300}, {30, 5, 700}, {30, 6, 0}, {31, 0, 500}};
  std::vector<Frame> frames;
  for (int i = 0; i < 5; ++i) frames.push_back({stamps[i][0], stamps[i][1], stamps[i][2], FramePayload(i)});
  return frames;
}

std::vector<RurWrite> PlanAll(const std::vector<Frame>& frames) {
  RurLiveWriter w;
  std::vector<RurWrite> writes = {w.Start()};
  for (const Frame& f : frames) {
    auto planned = w.PlanFrame(f.minute, f.second, f.ms, f.jpeg);
    writes.insert(writes.end(), planned.begin(), planned.end());
  }
  return writes;
}

int64_t TicksOf(const Instant& t) {
  int64_t ticks = -1;
  EXPECT_TRUE(InstantToTicks(t, ticks)) << ::testing::PrintToString(t);
  return ticks;
}

// The instants probed: each frame's stamp, just after it and the end of its
// second, and a moment before anything was recorded.
std::vector<Instant> Probes(const std::vector<Frame>& frames) {
  std::vector<Instant> probes = {At(8, 30, 4, 999)};
  for (const Frame& f : frames) {
    probes.push_back(At(8, f.minute, f.second, f.ms));
    probes.push_back(At(8, f.minute, f.second, std::min(f.ms + 1, 999)));
    probes.push_back(At(8, f.minute, f.second, 999));
  }
  return probes;
}

// Reads the file at `path` as the client would and checks that whatever it
// finds is a frame `whole` says is completely written.
void CheckState(const std::string& path, uint64_t size, const std::vector<Frame>& frames,
                const std::vector<bool>& whole, const std::string& state) {
  SCOPED_TRACE(state);
  const auto entry = LoadFileEntry(path, FixtureDay(), "A083000.rur");
  ASSERT_EQ(entry.has_value(), size >= kRurHeaderSize);
  if (!entry) return;
  const RecordingFileEntry files[] = {*entry};
  SlotFrameBuffer slot;
  for (const Instant& t : Probes(frames)) {
    if (!FindFrameAt(slot, files, t)) {
      EXPECT_EQ(slot.imageSize, 0u);
      continue;
    }
    const Bytes image(slot.Image(), slot.Image() + slot.imageSize);
    const auto it = std::find_if(frames.begin(), frames.end(), [&](const Frame& f) { return f.jpeg == image; });
    ASSERT_NE(it, frames.end()) << "bytes of no frame at " << ::testing::PrintToString(t);
    EXPECT_TRUE(whole[it - frames.begin()]) << "frame " << (it - frames.begin()) << " not written whole at "
                                            << ::testing::PrintToString(t);
  }
  // The walks end, move strictly in their direction and stay in the hour.
  std::optional<Instant> t = At(8, 0, 0, 0);
  for (int steps = 0; (t = FindNextFrame(files, *t)); ++steps) {
    ASSERT_LE(steps, 64) << "the forward walk does not end";
    EXPECT_EQ(t->wHour, 8);
  }
  t = At(8, 59, 59, 999);
  int64_t last = INT64_MAX;
  for (int steps = 0; (t = FindPrevFrame(files, *t)); ++steps) {
    ASSERT_LE(steps, 64) << "the backward walk does not end";
    const int64_t ticks = TicksOf(*t);
    EXPECT_LT(ticks, last);
    last = ticks;
  }
}

void WriteImage(const std::string& path, const Bytes& image) {
  ASSERT_TRUE(WriteBytes(path, image));
}

// Applies `order` (indexes into `writes`) one write at a time, checking the
// file after each write and, for every write, halfway through it.
void SweepOrder(const std::vector<RurWrite>& writes, const std::vector<size_t>& order,
                const std::vector<Frame>& frames, const std::string& path, const std::string& name) {
  std::remove(path.c_str());
  RurFileSink file;
  ASSERT_TRUE(file.Open(path));
  uint64_t size = 0;
  std::vector<bool> dataDone(frames.size()), recordDone(frames.size());
  auto whole = [&] {
    std::vector<bool> w(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) w[i] = dataDone[i] && recordDone[i];
    return w;
  };
  for (size_t step = 0; step < order.size(); ++step) {
    const RurWrite& w = writes[order[step]];
    const std::string state = name + ", write " + std::to_string(step) + " (kind " + std::to_string(w.kind) +
                              ", frame " + std::to_string(w.frame) + ")";
    if (w.bytes.size() > 1) {
      RurWrite half = w;
      half.bytes.resize(w.bytes.size() / 2);
      ASSERT_TRUE(file.Apply(half));
      CheckState(path, std::max(size, half.offset + half.bytes.size()), frames, whole(), state + " half done");
    }
    ASSERT_TRUE(file.Apply(w));
    size = std::max(size, w.kind == RurWrite::kMinuteIndex ? w.extendTo : w.offset + w.bytes.size());
    if (w.kind == RurWrite::kData) dataDone[w.frame] = true;
    if (w.kind == RurWrite::kRecord) recordDone[w.frame] = true;
    CheckState(path, size, frames, whole(), state);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

bool Overlap(const RurWrite& a, const RurWrite& b) {
  const uint64_t aEnd = a.offset + std::max<uint64_t>(a.bytes.size(), a.extendTo - std::min(a.extendTo, a.offset));
  const uint64_t bEnd = b.offset + std::max<uint64_t>(b.bytes.size(), b.extendTo - std::min(b.extendTo, b.offset));
  return a.offset < bEnd && b.offset < aEnd;
}

// A random order of the writes in which writes to the same bytes keep their
// order (a recorder rewrites a second entry or a table entry in sequence,
// but may flush anything else whenever it likes).
std::vector<size_t> ShuffledOrder(const std::vector<RurWrite>& writes, std::mt19937& rng) {
  std::vector<size_t> order;
  std::vector<bool> done(writes.size());
  while (order.size() < writes.size()) {
    std::vector<size_t> ready;
    for (size_t i = 0; i < writes.size(); ++i) {
      if (done[i]) continue;
      bool blocked = false;
      for (size_t j = 0; j < i && !blocked; ++j) blocked = !done[j] && Overlap(writes[i], writes[j]);
      if (!blocked) ready.push_back(i);
    }
    const size_t pick = ready[std::uniform_int_distribution<size_t>(0, ready.size() - 1)(rng)];
    done[pick] = true;
    order.push_back(pick);
  }
  return order;
}

TEST(TornWrites, EveryFrameIsThereOnceTheRecorderIsDone) {
  TempDir dir;
  const auto frames = Frames();
  const auto writes = PlanAll(frames);
  RurFileSink sink;
  ASSERT_TRUE(sink.Open(dir / "A083000.rur"));
  for (const RurWrite& w : writes) ASSERT_TRUE(sink.Apply(w));
  sink.Close();
  EXPECT_FALSE(sink.Open(dir / "A083000.rur")) << "an existing recording must not be replaced";

  const auto entry = LoadFileEntry(dir / "A083000.rur", FixtureDay(), "A083000.rur");
  ASSERT_TRUE(entry);
  const RecordingFileEntry files[] = {*entry};
  // The forward walk visits every stamp in order ...
  std::optional<Instant> t = At(8, 0, 0);
  for (const Frame& f : frames) {
    t = FindNextFrame(files, *t);
    ASSERT_TRUE(t);
    EXPECT_EQ(*t, At(8, f.minute, f.second, f.ms));
  }
  EXPECT_FALSE(FindNextFrame(files, *t));
  // ... and the last frame of each second loads with its own bytes.
  SlotFrameBuffer slot;
  for (size_t i : {2, 3, 4}) {
    ASSERT_TRUE(FindFrameAt(slot, files, At(8, frames[i].minute, frames[i].second, 999)));
    EXPECT_EQ(Bytes(slot.Image(), slot.Image() + slot.imageSize), frames[i].jpeg) << i;
  }
}

TEST(TornWrites, EveryPrefixOfTheFileGivesOnlyWholeFrames) {
  TempDir dir;
  const auto frames = Frames();
  const auto writes = PlanAll(frames);
  Bytes image;
  for (const RurWrite& w : writes) ApplyWrite(image, w);
  const std::string path = dir / "A083000.rur";
  WriteImage(path, image);
  // Where each frame's data block and record lie.
  std::vector<uint64_t> frameEnd(frames.size());
  for (const RurWrite& w : writes)
    if (w.kind == RurWrite::kData || w.kind == RurWrite::kRecord)
      frameEnd[w.frame] = std::max(frameEnd[w.frame], w.offset + w.bytes.size());

  const int fd = ::open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  for (uint64_t size = image.size() + 1; size-- > 0;) {
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
    std::vector<bool> whole(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) whole[i] = frameEnd[i] <= size;
    CheckState(path, size, frames, whole, "prefix of " + std::to_string(size) + " bytes");
    if (HasFatalFailure()) break;
  }
  ::close(fd);
}

TEST(TornWrites, EveryStateOfTheRecordersWritesGivesOnlyWholeFrames) {
  TempDir dir;
  const auto frames = Frames();
  const auto writes = PlanAll(frames);
  std::vector<size_t> inOrder(writes.size());
  for (size_t i = 0; i < writes.size(); ++i) inOrder[i] = i;
  SweepOrder(writes, inOrder, frames, dir / "A083000.rur", "the recorder's order");
}

TEST(TornWrites, EveryStateOfOtherWriteOrdersGivesOnlyWholeFrames) {
  TempDir dir;
  const auto frames = Frames();
  const auto writes = PlanAll(frames);
  for (unsigned seed = 1; seed <= 24 && !HasFatalFailure(); ++seed) {
    std::mt19937 rng(seed);
    SweepOrder(writes, ShuffledOrder(writes, rng), frames, dir / "A083000.rur", "order seed " + std::to_string(seed));
  }
}

}  // namespace
