#pragma once
// The frame a view slot shows, taken out as evidence: its camera, its
// recorded instant and its JPEG exactly as recorded (the bytes the store
// loaded into the slot's frame buffer, not re-encoded from the picture).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/instant.h"

class CCameraView;

struct SlotSnapshot {
  std::string label;  // camera directory name, "[Server] Name"
  Instant time;       // the frame's recorded instant
  std::vector<uint8_t> jpeg;
};

// True when the slot is bound and shows a recorded frame. Any thread with no
// view lock held; takes the slot's frame lock, then the layout lock.
bool SlotHasSnapshot(CCameraView& view, int slot);
// Copies the slot's shown frame; false when it shows none. Safe while
// playback runs.
bool TakeSlotSnapshot(CCameraView& view, int slot, SlotSnapshot& snapshot);
// "[Harbour Gate] Main 2026-12-01 08-00-00.600.jpg"; characters a file name
// cannot hold ("/", control characters) become "_".
std::string SnapshotFileName(const std::string& label, const Instant& time);
