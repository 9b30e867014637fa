#pragma once
// AES block cipher (128-, 192- and 256-bit keys) on single 16-byte blocks, in
// the table-driven form on 32-bit words. No state survives between calls and
// nothing allocates.
#include <cstdint>

struct AesKeySchedule {
  uint32_t roundKeys[60];  // 4 * (rounds + 1) words in use
  int rounds;              // 10, 12 or 14
};

// Expand a key of keyBits (128, 192 or 256) bits for encryption.
// Returns 0; -1 when key or schedule is null; -2 for another key size (the
// schedule is left untouched).
int AesKeySetupEnc(const uint8_t* key, int keyBits, AesKeySchedule* schedule);
// As AesKeySetupEnc, for the equivalent inverse cipher.
int AesKeySetupDec(const uint8_t* key, int keyBits, AesKeySchedule* schedule);

void AesEncryptBlock(const AesKeySchedule* schedule, const uint8_t in[16], uint8_t out[16]);
void AesDecryptBlock(const AesKeySchedule* schedule, const uint8_t in[16], uint8_t out[16]);
// direction 1 encrypts, any other value decrypts.
void AesCryptBlock(const uint8_t in[16], uint8_t out[16], const AesKeySchedule* schedule,
                   int direction);

// AES-128 on one block. direction 1: cipher = E(key, plain); otherwise
// plain = D(key, cipher). Expands the key afresh on every call.
void AesEcbBlock(uint8_t plain[16], uint8_t cipher[16], const uint8_t key[16], int direction);
