#pragma once
// The fourteen playback speeds: signed multipliers indexed 0-13, negative
// playing backwards; index i and 13 - i have the same magnitude.
#include <array>

constexpr int kSpeedCount = 14;
constexpr std::array<int, kSpeedCount> kSpeedMultipliers = {-64, -32, -16, -8, -4, -2, -1,
                                                             1,   2,   4,   8,  16, 32, 64};

// Multiplier of a speed index; any index outside 0-13 gives 1.
constexpr int SpeedFromIndex(int index) {
  return index >= 0 && index < kSpeedCount ? kSpeedMultipliers[index] : 1;
}

// Index of a multiplier, -1 when it is no playback speed.
constexpr int SpeedIndexOf(int multiplier) {
  for (int i = 0; i < kSpeedCount; ++i)
    if (kSpeedMultipliers[i] == multiplier) return i;
  return -1;
}
