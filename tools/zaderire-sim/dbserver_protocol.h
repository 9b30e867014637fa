#pragma once
// The stand-in DB server's side of the logon exchange: reading a request and
// building answers, well-formed or deliberately broken for tests.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dbserver_config.h"

constexpr uint8_t kLogonRefusedType = 7;

// Ways the server can misbehave.
struct DbServerFaults {
  bool silentAfterHead = false;  // send the 23-byte head, then nothing
  int answerLength = -1;         // declare this L (0-65535) instead of the real one
  bool inflateCounts = false;    // declare more servers and sub-entries than sent
  bool unterminated = false;     // leave the answer's last text without its 0 byte
  bool oversize = false;         // make the answer body larger than 2048 bytes
  int trickleMs = 0;             // send the answer one byte at a time, this far apart
  bool refuse = false;           // answer type 7 even to good credentials
};

// Bytes that follow the 23-byte head of a logon request, from its B field;
// 0 when the head is not a request this server takes (type, B < 18, or a
// body beyond the 2048-byte limit).
size_t RequestRestSize(const uint8_t head[23]);

// Checks a whole request (head and rest): deciphers it under the key derived
// from its nonce, checks the digest and reads the two texts. False when the
// request is malformed or forged.
bool ParseLogonRequest(const uint8_t* wire, size_t size, std::string& user, std::string& password);

// The deciphered answer body D: server nonce, header text, N, the entries.
std::vector<uint8_t> BuildAnswerBody(const DbServerConfig& config, const uint8_t nonce[16],
                                     const DbServerFaults& faults);

// The answer on the wire: type, L, digest of the head and D, the nonce and
// the enciphered blocks of D. D is zero-extended as far as L needs; bytes of
// D beyond the blocks that L covers are not sent.
std::vector<uint8_t> BuildAnswerWire(uint8_t type, std::vector<uint8_t> body, size_t answerLength);

// The whole answer to a request: type 6 with the configured entries when
// `accepted` (and not told to refuse), else type 7 with a bare nonce.
std::vector<uint8_t> BuildLogonAnswer(const DbServerConfig& config, bool accepted,
                                      const DbServerFaults& faults, const uint8_t nonce[16]);
