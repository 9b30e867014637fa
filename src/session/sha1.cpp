/*
 * Computes SHA-1 in one call over a whole buffer. Full 64-byte blocks are compressed straight from
 * the input; the remainder is then padded in a local 128-byte tail and compressed. ProcessBlock
 * holds the compression function and updates the five-word state that Sha1Digest seeds with the
 * standard initial values.
 */
#include "session/sha1.h"

#include <cstring>

namespace {

constexpr uint32_t kInitial[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u,
                                  0xC3D2E1F0u};
constexpr uint32_t kRoundConstants[4] = {0x5A827999u, 0x6ED9EBA1u, 0x8F1BBCDCu, 0xCA62C1D6u};

inline uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void ProcessBlock(uint32_t state[5], const uint8_t block[64]) {
  uint32_t w[80];
  for (int t = 0; t < 16; ++t) {
    w[t] = (uint32_t(block[4 * t]) << 24) | (uint32_t(block[4 * t + 1]) << 16) |
           (uint32_t(block[4 * t + 2]) << 8) | uint32_t(block[4 * t + 3]);
  }
  // The message schedule expands the 16 big-endian words to 80, each new word rotated left by one
  // bit.
  for (int t = 16; t < 80; ++t) w[t] = Rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);

  uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
  for (int t = 0; t < 80; ++t) {
    uint32_t f;
    // Rounds 0-19 use choose, 20-39 and 60-79 parity, and 40-59 majority; t / 20 picks the
    // matching round constant.
    if (t < 20) {
      f = (b & c) | (~b & d);
    } else if (t < 40 || t >= 60) {
      f = b ^ c ^ d;
    } else {
      f = (b & c) | (b & d) | (c & d);
    }
    const uint32_t temp = Rotl(a, 5) + f + e + kRoundConstants[t / 20] + w[t];
    e = d;
    d = c;
    c = Rotl(b, 30);
    b = a;
    a = temp;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
}

}  // namespace

void Sha1Digest(const uint8_t* data, size_t count, uint8_t digest[20]) {
  uint32_t state[5];
  std::memcpy(state, kInitial, sizeof state);

  size_t whole = count - count % 64;
  for (size_t off = 0; off < whole; off += 64) ProcessBlock(state, data + off);

  // Padding: the remainder, a 1 bit, zeros, and the low 32 bits of the bit count.
  uint8_t tail[128] = {};
  const size_t rest = count - whole;
  if (rest > 0) std::memcpy(tail, data + whole, rest);
  tail[rest] = 0x80;
  // The 0x80 byte and the 8 length bytes must follow the remainder. With more than 55 bytes left
  // they do not fit in one block: rest 56 needs 128 bytes, while rest 55 fits in 64.
  const size_t tailLength = rest > 55 ? 128 : 64;
  // Only the low 32 bits of the bit count are written; the upper four length bytes stay zero from
  // the initialiser.
  const uint32_t bits = static_cast<uint32_t>(count << 3);
  tail[tailLength - 4] = static_cast<uint8_t>(bits >> 24);
  tail[tailLength - 3] = static_cast<uint8_t>(bits >> 16);
  tail[tailLength - 2] = static_cast<uint8_t>(bits >> 8);
  tail[tailLength - 1] = static_cast<uint8_t>(bits);
  for (size_t off = 0; off < tailLength; off += 64) ProcessBlock(state, tail + off);

  // Each state word is written most significant byte first.
  for (int i = 0; i < 5; ++i) {
    digest[4 * i] = static_cast<uint8_t>(state[i] >> 24);
    digest[4 * i + 1] = static_cast<uint8_t>(state[i] >> 16);
    digest[4 * i + 2] = static_cast<uint8_t>(state[i] >> 8);
    digest[4 * i + 3] = static_cast<uint8_t>(state[i]);
  }
}
