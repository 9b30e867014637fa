/*
 * Implements both halves of the DB server logon format. The request is built from a nonce and the
 * credentials, digested, and then enciphered under a key derived from that nonce. The answer body,
 * once deciphered, is parsed into video-server records. DeriveMessageKey and CryptBlocks serve
 * both directions; BuildLogonRequest calls them after taking SHA-1 over the plain head and body.
 * ParseLogonAnswerBody walks the body with a bounds-checked reader and appends one main record per
 * entry plus one per sub-entry.
 */
#include "session/logon_protocol.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "session/aes.h"
#include "session/sha1.h"
#include "session/text_conversion.h"

void DeriveMessageKey(const uint8_t nonce[16], uint8_t key[16]) {
  uint8_t mixed[16];
  // i % 4 repeats the four mix bytes across the 16 nonce bytes; the first 16 of the 20 digest
  // bytes become the AES-128 key.
  for (int i = 0; i < 16; ++i) mixed[i] = nonce[i] ^ kLogonMixKey[i % 4];
  uint8_t digest[20];
  Sha1Digest(mixed, sizeof mixed, digest);
  std::memcpy(key, digest, 16);
}

// Each block is copied into a local buffer before AesEcbBlock, so the cipher's input and output
// are never the same bytes.
void CryptBlocks(uint8_t* data, size_t blockCount, const uint8_t key[16], int direction) {
  for (size_t i = 0; i < blockCount; ++i) {
    uint8_t plain[16];
    uint8_t cipher[16];
    uint8_t* block = data + 16 * i;
    if (direction == 1) {
      std::memcpy(plain, block, 16);
      AesEcbBlock(plain, cipher, key, 1);
      std::memcpy(block, cipher, 16);
    } else {
      std::memcpy(cipher, block, 16);
      AesEcbBlock(plain, cipher, key, 0);
      std::memcpy(block, plain, 16);
    }
  }
}

void MakeRequestNonce(time_t seconds, uint8_t nonce[16]) {
  // Reseeding the process-wide generator means the same seconds value always gives the same nonce;
  // each byte is in 0..9.
  std::srand(static_cast<unsigned>(seconds));
  for (int i = 0; i < 16; ++i) nonce[i] = static_cast<uint8_t>(std::rand() % 10);
}

bool BuildLogonRequest(const uint8_t nonce[16], const std::string& userName,
                       const std::string& password, std::vector<uint8_t>& request) {
  // Empty names, embedded 0 bytes (which would break the 0-separated layout) and over-long
  // credentials are refused before anything is built.
  if (userName.empty() || password.empty()) return false;
  if (userName.find('\0') != std::string::npos || password.find('\0') != std::string::npos) return false;
  if (userName.size() + password.size() > kLogonMaxCredentialBytes) return false;

  // B counts the 16-byte nonce, the user name, a 0, the password and a 0. For example, user "ab"
  // and password "xyz" give B = 23 and one enciphered block, so plain offsets 16..31 are
  // enciphered, including the password's 0 at offset 22. At the maximum of 2029 credential bytes,
  // B = 2047 and the body is 16 + 16*127 = 2048 bytes.
  const size_t plainLength = userName.size() + password.size() + 18;  // B <= 2047
  const size_t blockCount = plainLength / 16;

  // Plain body: nonce, user name, 0, password, 0; zero-extended to the blocks.
  std::vector<uint8_t> plain(16 + 16 * blockCount, 0);
  std::memcpy(plain.data(), nonce, 16);
  std::memcpy(plain.data() + 16, userName.data(), userName.size());
  std::memcpy(plain.data() + 17 + userName.size(), password.data(), password.size());

  std::vector<uint8_t> wire(LogonRequestSize(plainLength), 0);
  wire[0] = kLogonRequestType;
  wire[1] = static_cast<uint8_t>(plainLength >> 8);
  wire[2] = static_cast<uint8_t>(plainLength);

  // The digest covers the three head bytes and the first B plain bytes, taken before enciphering.
  // Since 16 + 16*floor(B/16) is never less than B, the copy stays inside `plain`.
  std::vector<uint8_t> digested(3 + plainLength);
  std::memcpy(digested.data(), wire.data(), 3);
  std::memcpy(digested.data() + 3, plain.data(), plainLength);
  Sha1Digest(digested.data(), digested.size(), wire.data() + 3);

  uint8_t key[16];
  DeriveMessageKey(nonce, key);
  // Only the blocks after the nonce are enciphered; the nonce stays in clear so the other side can
  // derive the same key from it.
  CryptBlocks(plain.data() + 16, blockCount, key, 1);
  // The body goes right after the 23-byte head. For B = 23 the wire is 24 + 32 = 56 bytes: 23
  // head, 32 body and one trailing byte.
  std::memcpy(wire.data() + 23, plain.data(), plain.size());
  // The last byte stays 0.
  request.swap(wire);
  return true;
}

namespace {

// Reads D strictly below `limit`.
class AnswerReader {
 public:
  AnswerReader(const uint8_t* data, size_t limit) : data_(data), limit_(limit) {}

  void Seek(size_t pos) { pos_ = pos; }
  bool Fixed(size_t count, const uint8_t** field) {
    // The check is written as limit_ - pos_ < count rather than pos_ + count > limit_, so a large
    // count cannot wrap around.
    if (pos_ >= limit_ || limit_ - pos_ < count) return false;
    *field = data_ + pos_;
    pos_ += count;
    return true;
  }
  // The bytes up to the 0 byte, or up to the limit when there is none.
  bool RawText(const char** text, int* length) {
    if (pos_ >= limit_) return false;
    const auto* start = data_ + pos_;
    // memchr searches only up to limit_, so a text with no terminator never makes the reader look
    // past the body.
    const auto* zero = static_cast<const uint8_t*>(std::memchr(start, 0, limit_ - pos_));
    const size_t count = zero != nullptr ? static_cast<size_t>(zero - start) : limit_ - pos_;
    *text = reinterpret_cast<const char*>(start);
    *length = static_cast<int>(count);
    // This steps past the 0 byte. When the text ended at the limit, pos_ becomes limit_ + 1, and
    // every later read fails on pos_ >= limit_.
    pos_ += count + 1;
    return true;
  }
  bool Text(std::string& converted) {
    const char* text;
    int length;
    if (!RawText(&text, &length)) return false;
    Utf8ToAnsi(converted, text, length);
    return true;
  }

 private:
  const uint8_t* data_;
  size_t limit_;
  size_t pos_ = 0;
};

// Decimal value of the leading digits of a port text; 0 when there are none
// or the value is no port number.
int32_t PortOfText(const char* text, int length) {
  int32_t value = 0;
  int digits = 0;
  for (int i = 0; i < length && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    value = value * 10 + (text[i] - '0');
    // Stopping as soon as the value passes 65535 also keeps the int32 from overflowing on long
    // digit runs. For example, "8080x" gives 8080 and "70000" gives 0.
    if (value > 65535) return 0;
  }
  return digits > 0 ? value : 0;
}

// The address and port fill both the primary and the secondary fields; the type and login fields
// are the same for every record.
std::unique_ptr<CVideoServer> MakeRecord(const std::string& entryText, const std::string& name,
                                         const std::string& serverName, const std::string& address,
                                         int32_t port) {
  auto record = std::make_unique<CVideoServer>();
  record->m_strEntryText = entryText;
  record->m_strName = name;
  record->m_strServerName = serverName;
  record->m_strAddress = address;
  record->m_strAddress2 = address;
  record->m_nPort = port;
  record->m_nPort2 = port;
  record->m_nPort3 = port;
  record->m_nType = kUserCameraType;
  record->m_strUserName = "admin";
  record->m_strPassword = "qzvk";
  return record;
}

}  // namespace

void ParseLogonAnswerBody(const uint8_t* body, size_t length, ObList<CVideoServer>& records) {
  AnswerReader reader(body, length);
  // Parsing starts after the 16-byte server nonce at the front of the body.
  reader.Seek(kLogonNonceSize);

  const char* skipped;
  int skippedLength;
  if (!reader.RawText(&skipped, &skippedLength)) return;  // header text
  const uint8_t* field;
  if (!reader.Fixed(1, &field)) return;
  // The count byte is read as signed, so values 128..255 give a negative count and no entries.
  const int entryCount = static_cast<int8_t>(field[0]);

  for (int entry = 0; entry < entryCount; ++entry) {
    // S, 12 unused bytes, address, port.
    if (!reader.Fixed(19, &field)) return;
    const int subCount = static_cast<int8_t>(field[0]);
    char address[16];
    // Bytes 13..16 of the fixed field hold the four address numbers; the dotted form fits at most
    // 15 characters plus the terminator in address[16].
    std::snprintf(address, sizeof address, "%d.%d.%d.%d", field[13], field[14], field[15], field[16]);
    // The port is big-endian in bytes 17 and 18; for example, 0x1F 0x90 gives 8080.
    const int32_t port = (field[17] << 8) | field[18];

    // Four texts follow each entry; only the first (entry text) and second (server name) are used,
    // and the other two are read only to step past them.
    std::string texts[4];
    for (auto& text : texts) {
      if (!reader.Text(text)) return;
    }
    // An early return further on keeps this main record and any sub-records already appended.
    records.push_back(MakeRecord(texts[0], "Main", texts[1], address, port));

    for (int sub = 0; sub < subCount; ++sub) {
      std::string name;
      const char* portText;
      int portLength;
      if (!reader.Text(name) || !reader.RawText(&portText, &portLength)) return;
      const int32_t subPort = PortOfText(portText, portLength);
      // A sub-entry whose port text has no leading digits, or exceeds 65535, takes the entry's
      // port.
      records.push_back(MakeRecord(texts[0], name, texts[1], address, subPort != 0 ? subPort : port));
    }
  }
}
