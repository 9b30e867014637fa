#pragma once

#include <cstddef>
#include <cstdint>

// SHA-1 of `count` bytes at `data`; the 20-byte digest is written big-endian
// word by word. The bit count is carried in 32 bits, so messages must be
// shorter than 2^29 bytes (callers hash a few kilobytes at most).
void Sha1Digest(const uint8_t* data, size_t count, uint8_t digest[20]);
