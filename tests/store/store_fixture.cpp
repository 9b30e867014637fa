#include "store_fixture.h"

#include <gtest/gtest.h>

Bytes Payload(const std::string& tag) {
  const std::string s = "<jpeg:" + tag + ">";
  return Bytes(s.begin(), s.end());
}

std::string ImageOf(const SlotFrameBuffer& slot) {
  if (!slot.Image()) return "";
  return std::string(reinterpret_cast<const char*>(slot.Image()), slot.imageSize);
}

RecordingFileEntry WriteAndLoad(const std::string& dir, const std::string& name, const RurWriter& w) {
  const std::string path = dir + "/" + name;
  EXPECT_TRUE(w.WriteTo(path));
  auto entry = LoadFileEntry(path, FixtureDay(), name);
  EXPECT_TRUE(entry.has_value()) << name;
  return entry.value_or(RecordingFileEntry{});
}
