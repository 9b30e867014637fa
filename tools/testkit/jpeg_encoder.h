#pragma once

#include <cstdint>
#include <vector>

// Encodes a tightly packed image (rows top to bottom) to a baseline or
// progressive JPEG in memory. components: 3 = RGB rows, 1 = grey.
// Returns an empty vector on bad arguments or an encoder error.
std::vector<uint8_t> EncodeJpeg(const uint8_t* pixels, int width, int height,
                                int components, int quality = 80,
                                bool progressive = false);
