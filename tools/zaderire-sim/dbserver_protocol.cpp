#include "dbserver_protocol.h"

#include <algorithm>
#include <cstring>

#include "session/logon_protocol.h"
#include "session/sha1.h"

namespace {

// Each text is its bytes followed by one 0 byte, so an empty text is the 0 alone.
void PutText(std::vector<uint8_t>& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

}  // namespace

size_t RequestRestSize(const uint8_t head[23]) {
  if (head[0] != kLogonRequestType) return 0;
  const size_t plainLength = (size_t(head[1]) << 8) | head[2];
  // B counts the 16-byte nonce plus the texts, so below 18 there is no room for two 0-terminated
  // texts.
  if (plainLength < 18) return 0;
  // Whole blocks after the nonce cover the B-16 text bytes with room to spare: B=40 gives
  // 16*(2+1)=48, and the returned rest is 49.
  const size_t body = 16 * (plainLength / 16 + 1);  // nonce and blocks
  if (body > kLogonBodyLimit) return 0;
  return body + 1;
}

bool ParseLogonRequest(const uint8_t* wire, size_t size, std::string& user, std::string& password) {
  if (size < kLogonHeadSize) return false;
  const size_t rest = RequestRestSize(wire);
  // The size must match exactly, so extra or missing bytes reject the request.
  if (rest == 0 || size != kLogonHeadSize + rest) return false;
  const size_t plainLength = (size_t(wire[1]) << 8) | wire[2];
  const size_t blockCount = plainLength / 16;

  // Plain body: nonce and deciphered blocks.
  std::vector<uint8_t> plain(wire + kLogonHeadSize, wire + kLogonHeadSize + 16 + 16 * blockCount);
  uint8_t key[16];
  DeriveMessageKey(plain.data(), key);
  CryptBlocks(plain.data() + 16, blockCount, key, 0);

  // The digest covers the three head bytes and the first B plain bytes, so it can only be checked
  // after deciphering.
  std::vector<uint8_t> digested(wire, wire + 3);
  digested.insert(digested.end(), plain.begin(), plain.begin() + static_cast<long>(plainLength));
  uint8_t digest[20];
  Sha1Digest(digested.data(), digested.size(), digest);
  if (std::memcmp(digest, wire + 3, 20) != 0) return false;

  // user 0 password 0, within B.
  const auto* text = reinterpret_cast<const char*>(plain.data() + 16);
  const size_t textBytes = plainLength - 16;
  // Both 0 bytes must lie within the B-16 text bytes, and block padding beyond B is never
  // searched.
  const auto* userEnd = static_cast<const char*>(std::memchr(text, 0, textBytes));
  if (userEnd == nullptr) return false;
  const size_t userLength = static_cast<size_t>(userEnd - text);
  const char* pass = userEnd + 1;
  const size_t passRoom = textBytes - userLength - 1;
  const auto* passEnd = static_cast<const char*>(std::memchr(pass, 0, passRoom));
  if (passEnd == nullptr) return false;
  user.assign(text, userLength);
  password.assign(pass, static_cast<size_t>(passEnd - pass));
  return true;
}

std::vector<uint8_t> BuildAnswerBody(const DbServerConfig& config, const uint8_t nonce[16],
                                     const DbServerFaults& faults) {
  std::vector<uint8_t> body(nonce, nonce + 16);
  PutText(body, config.header);
  int serverCount = static_cast<int>(config.servers.size());
  // Inflated counts are capped at 127, so 3 servers are declared as 8.
  if (faults.inflateCounts) serverCount = std::min(serverCount + 5, 127);
  body.push_back(static_cast<uint8_t>(serverCount));

  for (const auto& entry : config.servers) {
    int subCount = static_cast<int>(entry.subEntries.size());
    if (faults.inflateCounts) subCount = std::min(subCount + 3, 127);
    body.push_back(static_cast<uint8_t>(subCount));
    body.insert(body.end(), 12, 0);  // unused by the client
    body.insert(body.end(), entry.address, entry.address + 4);
    body.push_back(static_cast<uint8_t>(entry.port >> 8));
    body.push_back(static_cast<uint8_t>(entry.port));
    PutText(body, entry.text1);
    PutText(body, entry.serverName);
    PutText(body, entry.text3);
    PutText(body, entry.text4);
    for (const auto& sub : entry.subEntries) {
      PutText(body, sub.name);
      PutText(body, sub.port);
    }
  }
  // Only a trailing 0 is dropped, and never from a bare nonce.
  if (faults.unterminated && body.size() > 16 && body.back() == 0) body.pop_back();
  if (faults.oversize) body.resize(body.size() + 3000, 'x');
  return body;
}

std::vector<uint8_t> BuildAnswerWire(uint8_t type, std::vector<uint8_t> body, size_t answerLength) {
  const size_t bodySize = LogonAnswerBodySize(answerLength);
  if (body.size() < bodySize) body.resize(bodySize, 0);
  if (body.size() < answerLength) body.resize(answerLength, 0);

  std::vector<uint8_t> wire(kLogonHeadSize);
  wire[0] = type;
  wire[1] = static_cast<uint8_t>(answerLength >> 8);
  wire[2] = static_cast<uint8_t>(answerLength);
  std::vector<uint8_t> digested(wire.begin(), wire.begin() + 3);
  // The digest is taken over the plain bytes before CryptBlocks enciphers the body in place.
  digested.insert(digested.end(), body.begin(), body.begin() + static_cast<long>(answerLength));
  Sha1Digest(digested.data(), digested.size(), wire.data() + 3);

  uint8_t key[16];
  DeriveMessageKey(body.data(), key);
  CryptBlocks(body.data() + 16, answerLength / 16, key, 1);
  wire.insert(wire.end(), body.begin(), body.begin() + static_cast<long>(bodySize));
  return wire;
}

std::vector<uint8_t> BuildLogonAnswer(const DbServerConfig& config, bool accepted,
                                      const DbServerFaults& faults, const uint8_t nonce[16]) {
  std::vector<uint8_t> body;
  uint8_t type;
  if (accepted) {
    body = BuildAnswerBody(config, nonce, faults);
    type = faults.refuse ? kLogonRefusedType : kLogonAcceptedType;
  } else {
    body.assign(nonce, nonce + 16);
    type = kLogonRefusedType;
  }
  size_t answerLength = body.size();
  if (faults.answerLength >= 0) answerLength = static_cast<size_t>(faults.answerLength);
  // L travels in two bytes, so a larger fault length such as 70000 is cut to 65535.
  if (answerLength > 0xFFFF) answerLength = 0xFFFF;
  return BuildAnswerWire(type, std::move(body), answerLength);
}
