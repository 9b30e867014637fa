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

// Distinct bytes that name the frame, standing in for a JPEG.
Bytes Payload(const std::string& tag);
std::string ImageOf(const SlotFrameBuffer& slot);

// Writes `w` as dir/name and returns its entry (fails the test when it does
// not load).
RecordingFileEntry WriteAndLoad(const std::string& dir, const std::string& name, const RurWriter& w);
