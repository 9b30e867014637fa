/*
 * Checks the AES module three ways: known-answer vectors in both directions, a byte-for-byte match
 * with OpenSSL's ECB ciphers on random keys and blocks, and the argument checks of key setup. Keys
 * and texts are written as hex; Hex turns them into bytes and ToHex turns results back, so every
 * comparison is between lowercase hex strings. A key schedule must be built by AesKeySetupEnc or
 * AesKeySetupDec before it goes to AesCryptBlock, AesEncryptBlock or AesDecryptBlock. AesEcbBlock
 * instead takes the raw 128-bit key and is tested only with 128-bit keys.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "session/aes.h"

namespace {

// Reads two characters per byte; the loop condition i + 1 < size drops an odd trailing digit, so
// "abc" gives the single byte 0xab and an empty string gives no bytes. std::stoul throws on
// characters that are not hex.
std::vector<uint8_t> Hex(const std::string& hex) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// Writes the high nibble before the low one, in lowercase, so the output compares directly with
// the lowercase vector strings.
std::string ToHex(const uint8_t* data, size_t count) {
  static const char* digits = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    text += digits[data[i] >> 4];
    text += digits[data[i] & 15];
  }
  return text;
}

struct AesVector {
  const char* key;
  const char* plain;
  const char* cipher;
};

// FIPS-197 appendix C (all key sizes) and appendix B (128-bit).
const AesVector kVectors[] = {
    {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
     "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734",
     "3925841d02dc09fbdc118597196a0b32"},
    {"000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
     "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
};

TEST(Aes, FipsVectorsBothDirections) {
  for (const auto& v : kVectors) {
    const auto key = Hex(v.key);
    const auto plain = Hex(v.plain);
    // Key sizes of 16, 24 and 32 bytes give 128, 192 and 256 bits.
    const int bits = static_cast<int>(key.size() * 8);
    SCOPED_TRACE(v.key);

    AesKeySchedule enc, dec;
    ASSERT_EQ(AesKeySetupEnc(key.data(), bits, &enc), 0);
    ASSERT_EQ(AesKeySetupDec(key.data(), bits, &dec), 0);
    // The round count follows bits / 32 + 6: 10 for 128, 12 for 192 and 14 for 256.
    EXPECT_EQ(enc.rounds, bits / 32 + 6);
    uint8_t out[16], back[16];
    // The last argument selects the direction: 1 encrypts with the encryption schedule and 0
    // decrypts with the decryption schedule.
    AesCryptBlock(plain.data(), out, &enc, 1);
    EXPECT_EQ(ToHex(out, 16), v.cipher);
    AesCryptBlock(out, back, &dec, 0);
    EXPECT_EQ(ToHex(back, 16), v.plain);

    if (bits == 128) {
      uint8_t p[16], c[16] = {};
      std::memcpy(p, plain.data(), 16);
      AesEcbBlock(p, c, key.data(), 1);
      EXPECT_EQ(ToHex(c, 16), v.cipher);
      // With direction 0, the plaintext is written into the first buffer from the ciphertext in
      // the second. p is zeroed first, so a call that left p untouched would fail the check.
      std::memset(p, 0, 16);
      AesEcbBlock(p, c, key.data(), 0);
      EXPECT_EQ(ToHex(p, 16), v.plain);
    }
  }
}

// Each unusable bit count must make both setups return -2 without writing anything. The schedule
// is filled with 0xA5 and compared byte for byte with a copy taken beforehand. A null key or a
// null schedule returns -1 instead.
TEST(Aes, KeySetupRejectsBadArgumentsWithoutWriting) {
  const uint8_t key[32] = {};
  for (int bits : {0, 100, 127, 129, 512, -128}) {
    AesKeySchedule schedule;
    std::memset(&schedule, 0xA5, sizeof schedule);
    const AesKeySchedule before = schedule;
    EXPECT_EQ(AesKeySetupEnc(key, bits, &schedule), -2) << bits;
    EXPECT_EQ(AesKeySetupDec(key, bits, &schedule), -2) << bits;
    EXPECT_EQ(std::memcmp(&schedule, &before, sizeof schedule), 0) << bits;
  }
  AesKeySchedule schedule;
  EXPECT_EQ(AesKeySetupEnc(nullptr, 128, &schedule), -1);
  EXPECT_EQ(AesKeySetupDec(nullptr, 128, &schedule), -1);
  EXPECT_EQ(AesKeySetupEnc(key, 128, nullptr), -1);
  EXPECT_EQ(AesKeySetupDec(key, 128, nullptr), -1);
}

// Only 128, 192 and 256 are passed here; every other value falls to the 256-bit cipher.
const EVP_CIPHER* EvpCipherFor(int bits) {
  switch (bits) {
    case 128: return EVP_aes_128_ecb();
    case 192: return EVP_aes_192_ecb();
    default: return EVP_aes_256_ecb();
  }
}

void EvpBlock(int bits, const uint8_t* key, const uint8_t in[16], uint8_t out[16], bool encrypt) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  ASSERT_NE(ctx, nullptr);
  ASSERT_EQ(EVP_CipherInit_ex(ctx, EvpCipherFor(bits), nullptr, key, nullptr, encrypt ? 1 : 0), 1);
  // Padding is off, so EVP_CipherUpdate returns the whole 16-byte block at once and no final call
  // is needed.
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  int length = 0;
  ASSERT_EQ(EVP_CipherUpdate(ctx, out, &length, in, 16), 1);
  ASSERT_EQ(length, 16);
  EVP_CIPHER_CTX_free(ctx);
}

TEST(Aes, AgreesWithOpenSslOnRandomKeysAndBlocks) {
  std::mt19937 rng(20261212);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 3000; ++round) {
    // Key sizes rotate with the round: rounds 0, 3, 6 and so on use 128 bits, 1, 4 and so on use
    // 192, and 2, 5 and so on use 256, giving 1000 rounds of each.
    const int bits = (round % 3 == 0) ? 128 : (round % 3 == 1 ? 192 : 256);
    uint8_t key[32], block[16];
    for (auto& b : key) b = static_cast<uint8_t>(byte(rng));
    for (auto& b : block) b = static_cast<uint8_t>(byte(rng));

    uint8_t ours[16], theirs[16];
    AesKeySchedule enc, dec;
    ASSERT_EQ(AesKeySetupEnc(key, bits, &enc), 0);
    ASSERT_EQ(AesKeySetupDec(key, bits, &dec), 0);
    AesEncryptBlock(&enc, block, ours);
    EvpBlock(bits, key, block, theirs, true);
    ASSERT_EQ(ToHex(ours, 16), ToHex(theirs, 16)) << "encrypt, round " << round;
    // The random block is also decrypted as though it were a ciphertext, so both libraries must
    // agree in that direction as well.
    AesDecryptBlock(&dec, block, ours);
    EvpBlock(bits, key, block, theirs, false);
    ASSERT_EQ(ToHex(ours, 16), ToHex(theirs, 16)) << "decrypt, round " << round;

    if (bits == 128) {
      uint8_t plain[16], cipher[16];
      std::memcpy(plain, block, 16);
      // plain keeps the block and cipher receives its encryption; the next call decrypts cipher
      // back into plain, which must reproduce the original block.
      AesEcbBlock(plain, cipher, key, 1);
      EvpBlock(128, key, block, theirs, true);
      ASSERT_EQ(ToHex(cipher, 16), ToHex(theirs, 16)) << "ecb, round " << round;
      AesEcbBlock(plain, cipher, key, 0);
      ASSERT_EQ(ToHex(plain, 16), ToHex(block, 16)) << "ecb round trip, round " << round;
    }
  }
}

}  // namespace
