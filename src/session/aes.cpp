/*
 * Implements AES on 32-bit words. The S-box, its inverse and the round tables are computed at
 * compile time from GF(2^8) arithmetic. Key setup expands a key into round-key words, and the
 * block functions run the rounds as table lookups. AesDecryptBlock needs a schedule from
 * AesKeySetupDec, which reverses the round keys and applies InvMixColumns to them. AesEcbBlock
 * chains key setup and one block for 128-bit keys.
 */
#include "session/aes.h"

#include <array>

namespace {

using Table = std::array<uint32_t, 256>;

// Multiplies by 2 in GF(2^8). It shifts left and, when the top bit falls off, reduces by 0x1B so
// the result stays in one byte.
constexpr uint8_t XTime(uint8_t x) {
  return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1B : 0x00));
}

// Shift-and-add multiplication: for each set bit of b it XORs in the current a, which doubles at
// every step. For example, GfMul(s, 3) = s ^ XTime(s).
constexpr uint8_t GfMul(uint8_t a, uint8_t b) {
  uint8_t result = 0;
  while (b != 0) {
    if (b & 1) result ^= a;
    a = XTime(a);
    b >>= 1;
  }
  return result;
}

// The S-box from its definition: multiplicative inverse in GF(2^8) followed by
// the affine transformation. Inverses come from powers of the generator 3.
constexpr std::array<uint8_t, 256> MakeSbox() {
  std::array<uint8_t, 256> power{};
  std::array<uint8_t, 256> log{};
  uint8_t p = 1;
  // Walks the 255 powers of 3, so log gets a value for every nonzero byte. Zero has no inverse and
  // is mapped to 0 below.
  for (int i = 0; i < 255; ++i) {
    power[i] = p;
    log[p] = static_cast<uint8_t>(i);
    p = static_cast<uint8_t>(p ^ XTime(p));  // p * 3
  }
  std::array<uint8_t, 256> sbox{};
  for (int x = 0; x < 256; ++x) {
    // The inverse of x is 3^(255 - log x). For x = 1, log is 0 and % 255 turns index 255 into 0,
    // giving 1.
    uint8_t s = x == 0 ? 0 : power[(255 - log[x]) % 255];
    uint8_t result = 0x63;
    // XORs s and its rotations by 1 to 4 bits onto 0x63, which is the affine step.
    for (int i = 0; i < 5; ++i) {
      result ^= s;
      s = static_cast<uint8_t>((s << 1) | (s >> 7));
    }
    sbox[x] = result;
  }
  return sbox;
}

constexpr std::array<uint8_t, 256> MakeInverse(const std::array<uint8_t, 256>& sbox) {
  std::array<uint8_t, 256> inverse{};
  // Every slot gets written because the S-box is a permutation: each output value occurs exactly
  // once.
  for (int x = 0; x < 256; ++x) inverse[sbox[x]] = static_cast<uint8_t>(x);
  return inverse;
}

constexpr uint32_t Word(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
  return (uint32_t(b0) << 24) | (uint32_t(b1) << 16) | (uint32_t(b2) << 8) | uint32_t(b3);
}

// Moves the low byte to the top once per step, so a rotation of 1 turns bytes (a,b,c,d) into
// (d,a,b,c).
constexpr uint32_t RotateRight8(uint32_t w, int times) {
  for (int i = 0; i < times; ++i) w = (w >> 8) | (w << 24);
  return w;
}

constexpr std::array<uint8_t, 256> kSbox = MakeSbox();
constexpr std::array<uint8_t, 256> kInvSbox = MakeInverse(kSbox);

// Round tables: SubBytes combined with one MixColumns column (Te), and
// InvSubBytes with one InvMixColumns column (Td); tables 1-3 are byte
// rotations of table 0.
constexpr Table MakeTe(int rotation) {
  Table t{};
  for (int x = 0; x < 256; ++x) {
    const uint8_t s = kSbox[x];
    // One MixColumns column is (2s, s, s, 3s). The rotations place it for the state byte that came
    // from each row.
    t[x] = RotateRight8(Word(GfMul(s, 2), s, s, GfMul(s, 3)), rotation);
  }
  return t;
}

constexpr Table MakeTd(int rotation) {
  Table t{};
  for (int x = 0; x < 256; ++x) {
    const uint8_t s = kInvSbox[x];
    t[x] = RotateRight8(Word(GfMul(s, 14), GfMul(s, 9), GfMul(s, 13), GfMul(s, 11)), rotation);
  }
  return t;
}

constexpr Table MakeReplicated(const std::array<uint8_t, 256>& box) {
  Table t{};
  // Copies the byte into all four lanes so that the final round can mask out whichever lane it
  // needs.
  for (int x = 0; x < 256; ++x) t[x] = Word(box[x], box[x], box[x], box[x]);
  return t;
}

constexpr Table kTe0 = MakeTe(0), kTe1 = MakeTe(1), kTe2 = MakeTe(2), kTe3 = MakeTe(3);
constexpr Table kTd0 = MakeTd(0), kTd1 = MakeTd(1), kTd2 = MakeTd(2), kTd3 = MakeTd(3);
constexpr Table kTe4 = MakeReplicated(kSbox);
constexpr Table kTd4 = MakeReplicated(kInvSbox);
constexpr uint32_t kRcon[10] = {0x01000000u, 0x02000000u, 0x04000000u, 0x08000000u,
                                0x10000000u, 0x20000000u, 0x40000000u, 0x80000000u,
                                0x1B000000u, 0x36000000u};

// Checks the generated tables against known values at compile time, so a change to the arithmetic
// fails the build.
static_assert(kSbox[0x00] == 0x63 && kSbox[0x53] == 0xED && kInvSbox[0x63] == 0x00);
static_assert(kTe0[0x00] == 0xC66363A5u);

inline uint32_t LoadBe(const uint8_t* p) { return Word(p[0], p[1], p[2], p[3]); }

inline void StoreBe(uint32_t w, uint8_t* p) {
  p[0] = static_cast<uint8_t>(w >> 24);
  p[1] = static_cast<uint8_t>(w >> 16);
  p[2] = static_cast<uint8_t>(w >> 8);
  p[3] = static_cast<uint8_t>(w);
}

// Applies SubBytes to each byte of the word, taking from kTe4 the lane that matches the byte's
// position.
inline uint32_t SubWord(uint32_t w) {
  return (kTe4[w >> 24] & 0xFF000000u) ^ (kTe4[(w >> 16) & 0xFF] & 0x00FF0000u) ^
         (kTe4[(w >> 8) & 0xFF] & 0x0000FF00u) ^ (kTe4[w & 0xFF] & 0x000000FFu);
}

// A return of 0 marks an unsupported key size; both key setups turn it into -2.
int RoundsForKeyBits(int keyBits) {
  switch (keyBits) {
    case 128: return 10;
    case 192: return 12;
    case 256: return 14;
    default: return 0;
  }
}

}  // namespace

int AesKeySetupEnc(const uint8_t* key, int keyBits, AesKeySchedule* schedule) {
  if (key == nullptr || schedule == nullptr) return -1;
  const int rounds = RoundsForKeyBits(keyBits);
  if (rounds == 0) return -2;

  // A 128-bit key gives 4 key words, 10 rounds and 44 words in all. A 256-bit key gives 8 key
  // words and 60 words, which fills roundKeys exactly.
  const int keyWords = keyBits / 32;
  const int totalWords = 4 * (rounds + 1);
  uint32_t* w = schedule->roundKeys;
  for (int i = 0; i < keyWords; ++i) w[i] = LoadBe(key + 4 * i);
  for (int i = keyWords; i < totalWords; ++i) {
    uint32_t temp = w[i - 1];
    // Every keyWords-th word gets RotWord, SubWord and the next round constant. Word 4 takes
    // kRcon[0], and word 40 of a 128-bit key takes kRcon[9].
    if (i % keyWords == 0) {
      temp = SubWord((temp << 8) | (temp >> 24)) ^ kRcon[i / keyWords - 1];
    } else if (keyWords > 6 && i % keyWords == 4) {
      temp = SubWord(temp);
    }
    w[i] = w[i - keyWords] ^ temp;
  }
  schedule->rounds = rounds;
  return 0;
}

int AesKeySetupDec(const uint8_t* key, int keyBits, AesKeySchedule* schedule) {
  // A null key is not checked here; AesKeySetupEnc returns -1 for it.
  if (schedule == nullptr) return -1;
  AesKeySchedule enc;
  const int result = AesKeySetupEnc(key, keyBits, &enc);
  if (result != 0) return result;

  const int rounds = enc.rounds;
  uint32_t* rk = schedule->roundKeys;
  // Round keys in reverse order.
  for (int r = 0; r <= rounds; ++r) {
    for (int j = 0; j < 4; ++j) rk[4 * r + j] = enc.roundKeys[4 * (rounds - r) + j];
  }
  // InvMixColumns on every round key but the first and the last: Td includes
  // InvSubBytes, so pass each byte through the S-box first to cancel it.
  for (int i = 4; i < 4 * rounds; ++i) {
    const uint32_t v = rk[i];
    rk[i] = kTd0[kSbox[v >> 24]] ^ kTd1[kSbox[(v >> 16) & 0xFF]] ^
            kTd2[kSbox[(v >> 8) & 0xFF]] ^ kTd3[kSbox[v & 0xFF]];
  }
  schedule->rounds = rounds;
  return 0;
}

void AesEncryptBlock(const AesKeySchedule* schedule, const uint8_t in[16], uint8_t out[16]) {
  const uint32_t* rk = schedule->roundKeys;
  // Round-key words 0-3 are added first. Later rounds take their keys eight words at a time
  // through rk.
  uint32_t s0 = LoadBe(in) ^ rk[0];
  uint32_t s1 = LoadBe(in + 4) ^ rk[1];
  uint32_t s2 = LoadBe(in + 8) ^ rk[2];
  uint32_t s3 = LoadBe(in + 12) ^ rk[3];
  uint32_t t0, t1, t2, t3;

  // Two full rounds per pass; the last pass stops after one, leaving the
  // final round (no MixColumns) to the replicated S-box table.
  for (int r = schedule->rounds >> 1;;) {
    // Each output word takes row 0 from its own column and rows 1-3 from the next three columns.
    // This is ShiftRows, done by the choice of source word.
    t0 = kTe0[s0 >> 24] ^ kTe1[(s1 >> 16) & 0xFF] ^ kTe2[(s2 >> 8) & 0xFF] ^ kTe3[s3 & 0xFF] ^ rk[4];
    t1 = kTe0[s1 >> 24] ^ kTe1[(s2 >> 16) & 0xFF] ^ kTe2[(s3 >> 8) & 0xFF] ^ kTe3[s0 & 0xFF] ^ rk[5];
    t2 = kTe0[s2 >> 24] ^ kTe1[(s3 >> 16) & 0xFF] ^ kTe2[(s0 >> 8) & 0xFF] ^ kTe3[s1 & 0xFF] ^ rk[6];
    t3 = kTe0[s3 >> 24] ^ kTe1[(s0 >> 16) & 0xFF] ^ kTe2[(s1 >> 8) & 0xFF] ^ kTe3[s2 & 0xFF] ^ rk[7];
    rk += 8;
    // For 10 rounds r starts at 5. The five passes give 9 table rounds, because the last pass
    // stops halfway. rk then points at word 40, the final round key used below.
    if (--r == 0) break;
    s0 = kTe0[t0 >> 24] ^ kTe1[(t1 >> 16) & 0xFF] ^ kTe2[(t2 >> 8) & 0xFF] ^ kTe3[t3 & 0xFF] ^ rk[0];
    s1 = kTe0[t1 >> 24] ^ kTe1[(t2 >> 16) & 0xFF] ^ kTe2[(t3 >> 8) & 0xFF] ^ kTe3[t0 & 0xFF] ^ rk[1];
    s2 = kTe0[t2 >> 24] ^ kTe1[(t3 >> 16) & 0xFF] ^ kTe2[(t0 >> 8) & 0xFF] ^ kTe3[t1 & 0xFF] ^ rk[2];
    s3 = kTe0[t3 >> 24] ^ kTe1[(t0 >> 16) & 0xFF] ^ kTe2[(t1 >> 8) & 0xFF] ^ kTe3[t2 & 0xFF] ^ rk[3];
  }

  // The final round runs SubBytes and ShiftRows through the replicated table, masked to one byte
  // per lane, then adds the last round key; there is no MixColumns.
  s0 = (kTe4[t0 >> 24] & 0xFF000000u) ^ (kTe4[(t1 >> 16) & 0xFF] & 0x00FF0000u) ^
       (kTe4[(t2 >> 8) & 0xFF] & 0x0000FF00u) ^ (kTe4[t3 & 0xFF] & 0x000000FFu) ^ rk[0];
  s1 = (kTe4[t1 >> 24] & 0xFF000000u) ^ (kTe4[(t2 >> 16) & 0xFF] & 0x00FF0000u) ^
       (kTe4[(t3 >> 8) & 0xFF] & 0x0000FF00u) ^ (kTe4[t0 & 0xFF] & 0x000000FFu) ^ rk[1];
  s2 = (kTe4[t2 >> 24] & 0xFF000000u) ^ (kTe4[(t3 >> 16) & 0xFF] & 0x00FF0000u) ^
       (kTe4[(t0 >> 8) & 0xFF] & 0x0000FF00u) ^ (kTe4[t1 & 0xFF] & 0x000000FFu) ^ rk[2];
  s3 = (kTe4[t3 >> 24] & 0xFF000000u) ^ (kTe4[(t0 >> 16) & 0xFF] & 0x00FF0000u) ^
       (kTe4[(t1 >> 8) & 0xFF] & 0x0000FF00u) ^ (kTe4[t2 & 0xFF] & 0x000000FFu) ^ rk[3];
  StoreBe(s0, out);
  StoreBe(s1, out + 4);
  StoreBe(s2, out + 8);
  StoreBe(s3, out + 12);
}

void AesDecryptBlock(const AesKeySchedule* schedule, const uint8_t in[16], uint8_t out[16]) {
  const uint32_t* rk = schedule->roundKeys;
  // Words 0-3 of a decryption schedule are the last encryption round key.
  uint32_t s0 = LoadBe(in) ^ rk[0];
  uint32_t s1 = LoadBe(in + 4) ^ rk[1];
  uint32_t s2 = LoadBe(in + 8) ^ rk[2];
  uint32_t s3 = LoadBe(in + 12) ^ rk[3];
  uint32_t t0, t1, t2, t3;

  for (int r = schedule->rounds >> 1;;) {
    // Rows 1-3 come from the previous columns (s3, s2, s1 for t0), because the inverse ShiftRows
    // shifts the other way.
    t0 = kTd0[s0 >> 24] ^ kTd1[(s3 >> 16) & 0xFF] ^ kTd2[(s2 >> 8) & 0xFF] ^ kTd3[s1 & 0xFF] ^ rk[4];
    t1 = kTd0[s1 >> 24] ^ kTd1[(s0 >> 16) & 0xFF] ^ kTd2[(s3 >> 8) & 0xFF] ^ kTd3[s2 & 0xFF] ^ rk[5];
    t2 = kTd0[s2 >> 24] ^ kTd1[(s1 >> 16) & 0xFF] ^ kTd2[(s0 >> 8) & 0xFF] ^ kTd3[s3 & 0xFF] ^ rk[6];
    t3 = kTd0[s3 >> 24] ^ kTd1[(s2 >> 16) & 0xFF] ^ kTd2[(s1 >> 8) & 0xFF] ^ kTd3[s0 & 0xFF] ^ rk[7];
    rk += 8;
    if (--r == 0) break;
    s0 = kTd0[t0 >> 24] ^ kTd1[(t3 >> 16) & 0xFF] ^ kTd2[(t2 >> 8) & 0xFF] ^ kTd3[t1 & 0xFF] ^ rk[0];
    s1 = kTd0[t1 >> 24] ^ kTd1[(t0 >> 16) & 0xFF] ^ kTd2[(t3 >> 8) & 0xFF] ^ kTd3[t2 & 0xFF] ^ rk[1];
    s2 = kTd0[t2 >> 24] ^ kTd1[(t1 >> 16) & 0xFF] ^ kTd2[(t0 >> 8) & 0xFF] ^ kTd3[t3 & 0xFF] ^ rk[2];
    s3 = kTd0[t3 >> 24] ^ kTd1[(t2 >> 16) & 0xFF] ^ kTd2[(t1 >> 8) & 0xFF] ^ kTd3[t0 & 0xFF] ^ rk[3];
  }

  // The final inverse round runs InvSubBytes through kTd4 with the same selection of source words,
  // then adds the first encryption round key.
  s0 = (kTd4[t0 >> 24] & 0xFF000000u) ^ (kTd4[(t3 >> 16) & 0xFF] & 0x00FF0000u) ^
       (kTd4[(t2 >> 8) & 0xFF] & 0x0000FF00u) ^ (kTd4[t1 & 0xFF] & 0x000000FFu) ^ rk[0];
  s1 = (kTd4[t1 >> 24] & 0xFF000000u) ^ (kTd4[(t0 >> 16) & 0xFF] & 0x00FF0000u) ^
       (kTd4[(t3 >> 8) & 0xFF] & 0x0000FF00u) ^ (kTd4[t2 & 0xFF] & 0x000000FFu) ^ rk[1];
  s2 = (kTd4[t2 >> 24] & 0xFF000000u) ^ (kTd4[(t1 >> 16) & 0xFF] & 0x00FF0000u) ^
       (kTd4[(t0 >> 8) & 0xFF] & 0x0000FF00u) ^ (kTd4[t3 & 0xFF] & 0x000000FFu) ^ rk[2];
  s3 = (kTd4[t3 >> 24] & 0xFF000000u) ^ (kTd4[(t2 >> 16) & 0xFF] & 0x00FF0000u) ^
       (kTd4[(t1 >> 8) & 0xFF] & 0x0000FF00u) ^ (kTd4[t0 & 0xFF] & 0x000000FFu) ^ rk[3];
  StoreBe(s0, out);
  StoreBe(s1, out + 4);
  StoreBe(s2, out + 8);
  StoreBe(s3, out + 12);
}

void AesCryptBlock(const uint8_t in[16], uint8_t out[16], const AesKeySchedule* schedule,
                   int direction) {
  // Any direction other than 1 decrypts, 0 and negative values included.
  if (direction == 1) {
    AesEncryptBlock(schedule, in, out);
  } else {
    AesDecryptBlock(schedule, in, out);
  }
}

void AesEcbBlock(uint8_t plain[16], uint8_t cipher[16], const uint8_t key[16], int direction) {
  AesKeySchedule enc;
  AesKeySchedule dec;
  // Both schedules are built on each call, and the key is always taken as 128 bits.
  AesKeySetupEnc(key, 128, &enc);
  AesKeySetupDec(key, 128, &dec);
  if (direction == 1) {
    AesCryptBlock(plain, cipher, &enc, 1);
  } else {
    // Decryption reads cipher and writes plain, so the two buffers swap roles with the direction.
    AesCryptBlock(cipher, plain, &dec, 0);
  }
}
