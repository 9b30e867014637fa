#pragma once
// Small helpers shared by the store tests: recognisable frame payloads and a
// day's files loaded from a directory the test wrote.
#include <string>
#include <vector>

#include "platform/instant.h"
#include "rur_writer.h"
#include "store/recording_file.h"

// The day every fixture is recorded on.
inline Instant FixtureDay() { return MakeInstant(2026, 12, 1, 3); }
inline Instant At(int h, int m, int s, int ms = 0) { return MakeInstant(2026, 12, 1, h, m, s, ms); }

// Distinct bytes that name the frame, standing in for a JPEG: the start
// marker FF D8 and then "<jpeg:tag>".
Bytes Payload(const std::string& tag);
// `size` bytes of `fill` after the start marker FF D8.
Bytes JpegLike(size_t size, uint8_t fill);
// The slot's current image without its start marker.
std::string ImageOf(const SlotFrameBuffer& slot);

// Writes `w` as dir/name and returns its entry (fails the test when it does
// not load).
RecordingFileEntry WriteAndLoad(const std::string& dir, const std::string& name, const RurWriter& w);
