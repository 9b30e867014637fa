/*
 * Builds recognisable frame bytes for the store tests, reads a slot's image back without its FF D8
 * marker, and writes a RurWriter file to load its entry on the fixture day.
 */
#include "store_fixture.h"

#include <gtest/gtest.h>

Bytes Payload(const std::string& tag) {
  const std::string s = "\xFF\xD8<jpeg:" + tag + ">";
  return Bytes(s.begin(), s.end());
}

Bytes JpegLike(size_t size, uint8_t fill) {
  Bytes b(size, fill);
  b.at(0) = 0xFF;
  b.at(1) = 0xD8;
  return b;
}

std::string ImageOf(const SlotFrameBuffer& slot) {
  if (!slot.Image()) return "";
  std::string image(reinterpret_cast<const char*>(slot.Image()), slot.imageSize);
  // Strips the marker so that Payload("x") reads back as "<jpeg:x>"; an empty slot gives "".
  if (image.starts_with("\xFF\xD8")) image.erase(0, 2);
  return image;
}

RecordingFileEntry WriteAndLoad(const std::string& dir, const std::string& name, const RurWriter& w) {
  const std::string path = dir + "/" + name;
  EXPECT_TRUE(w.WriteTo(path));
  auto entry = LoadFileEntry(path, FixtureDay(), name);
  EXPECT_TRUE(entry.has_value()) << name;
  return entry.value_or(RecordingFileEntry{});
}
