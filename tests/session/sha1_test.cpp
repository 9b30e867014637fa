/*
 * Checks Sha1Digest in two ways: against four fixed messages with known digests, and against
 * OpenSSL's SHA-1 over 3000 pseudo-random messages whose lengths cover every padding case.
 * DigestHex turns the 20-byte digest into lowercase hex so it can be compared with the expected
 * strings directly.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>
#include <vector>

#include "session/sha1.h"

namespace {

// Each byte becomes two lowercase hex digits, high nibble first, so 0xda becomes "da".
std::string DigestHex(const uint8_t* data, size_t count) {
  uint8_t digest[20];
  Sha1Digest(data, count, digest);
  static const char* digits = "0123456789abcdef";
  std::string text;
  for (uint8_t b : digest) {
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

std::string DigestHex(const std::string& message) {
  return DigestHex(reinterpret_cast<const uint8_t*>(message.data()), message.size());
}

TEST(Sha1, FipsExamples) {
  struct Case {
    std::string message;
    const char* digest;
  };
  const Case cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      // 56 bytes: the length word no longer fits the last block.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  // Failures print the size rather than the message, since one message is a million bytes long.
  for (const auto& c : cases) EXPECT_EQ(DigestHex(c.message), c.digest) << c.message.size() << " bytes";
}

TEST(Sha1, AgreesWithOpenSslAcrossBlockBoundaries) {
  // The fixed seed makes any failing length reproduce.
  std::mt19937 rng(1812);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<uint8_t> message;
  for (int round = 0; round < 3000; ++round) {
    // Every length from 0 to 199 (all padding cases), then random longer ones.
    const size_t length = round < 200 ? static_cast<size_t>(round) : rng() % 5000;
    message.resize(length);
    for (auto& b : message) b = static_cast<uint8_t>(byte(rng));

    uint8_t theirs[EVP_MAX_MD_SIZE];
    unsigned int theirLength = 0;
    // EVP_Digest returns 1 on success.
    ASSERT_EQ(EVP_Digest(message.data(), message.size(), theirs, &theirLength, EVP_sha1(), nullptr), 1);
    ASSERT_EQ(theirLength, 20u);
    uint8_t ours[20];
    Sha1Digest(message.data(), message.size(), ours);
    // Comparing vectors lets gtest print both digests when they differ.
    ASSERT_EQ(std::vector<uint8_t>(ours, ours + 20), std::vector<uint8_t>(theirs, theirs + 20))
        << "length " << length;
  }
}

}  // namespace
