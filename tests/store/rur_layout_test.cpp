// The writer's bytes at the fixed offsets of the recording file layout,
// spelled out as numbers so that the writer and the reader cannot share a
// wrong constant unnoticed.
#include <gtest/gtest.h>

#include "rur_writer.h"
#include "store/rur_format.h"

namespace {

uint32_t U32(const Bytes& b, size_t at) { return ReadLe32(b.data() + at); }
uint16_t U16(const Bytes& b, size_t at) { return ReadLe16(b.data() + at); }

TEST(RurLayout, FieldsSitAtTheirOffsets) {
  RurWriter w;
  w.AddFrameParts(2, 3, 456, {Bytes(10, 0xAA), Bytes(20, 0xBB)}, 1);
  w.AddFrame(2, 3, 789, Bytes(5, 0xCC));
  const Bytes f = w.Build();

  ASSERT_GE(f.size(), 7568u + 31020u);
  EXPECT_EQ(U32(f, 128 + 2 * 4), 7568u);           // minute 2's index right after the header
  EXPECT_EQ(U32(f, 128 + 3 * 4), 0u);
  EXPECT_EQ(U16(f, 368 + (2 * 60 + 3) * 2), 1);    // second table
  const size_t entry = 7568 + 60 + 3 * 516;         // second 3 of the minute index
  EXPECT_EQ(f[entry], 2);                           // frame count
  EXPECT_EQ(f[entry + 324], 1);                     // part numbers
  EXPECT_EQ(f[entry + 325], 0);
  EXPECT_EQ(U16(f, entry + 388), 456);              // frame times
  EXPECT_EQ(U16(f, entry + 390), 789);

  const size_t record = U32(f, entry + 4);
  EXPECT_EQ(record, 7568u + 31020u);
  const uint32_t data = U32(f, record), size = U32(f, record + 4);
  EXPECT_EQ(data, record + 1676);
  EXPECT_EQ(size, 8u + 10u + 8u + 20u);
  EXPECT_EQ(U32(f, record + 1032), 8u);             // part offsets within the block
  EXPECT_EQ(U32(f, record + 1036), 26u);
  EXPECT_EQ(U32(f, record + 1288), 10u);            // part sizes
  EXPECT_EQ(U32(f, record + 1292), 20u);
  EXPECT_EQ(f[data + 26], 0xBB);
  EXPECT_EQ(f[data + 25], 0xA5);                    // filler before the part

  const size_t second = U32(f, entry + 8);
  EXPECT_EQ(second, data + size);
  EXPECT_EQ(U32(f, second + 1288), 5u);
  EXPECT_EQ(f.size(), second + 1676 + 8 + 5);
}

TEST(RurLayout, WriterRefusesWhatTheFormatCannotHold) {
  RurWriter w;
  for (int k = 0; k < 64; ++k) w.AddFrame(0, 0, k, Bytes(1, 1));
  EXPECT_THROW(w.AddFrame(0, 0, 999, Bytes(1, 1)), std::invalid_argument);
  EXPECT_THROW(w.AddFrame(60, 0, 0, Bytes(1, 1)), std::invalid_argument);
  EXPECT_THROW(w.AddFrame(0, 0, 1000, Bytes(1, 1)), std::invalid_argument);
  EXPECT_THROW(w.AddFrameParts(0, 1, 0, {Bytes(1, 1)}, 1), std::invalid_argument);
  EXPECT_EQ(RurFileName('A', 8, 5, 9), "A080509.rur");
}

}  // namespace
