#pragma once
// Layout of the DB server logon exchange, shared by the client and the
// stand-in DB server: key derivation, the request, the answer body.
//
// Request:  type 5 | B (16-bit big-endian) | SHA-1(head 3 bytes + plain body)
//           | nonce | plain body from offset 16, zero-extended to 16*floor(B/16)
//           bytes and enciphered block by block | one 0 byte.
// Answer:   type | L (16-bit big-endian) | 20-byte digest | body of
//           16*(floor(L/16)+1) bytes: server nonce, then floor(L/16)
//           enciphered blocks. The deciphered body D holds L meaningful bytes.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "config/ob_list.h"
#include "config/video_server.h"

constexpr uint8_t kLogonRequestType = 5;
constexpr uint8_t kLogonAcceptedType = 6;
constexpr size_t kLogonHeadSize = 23;      // type, length, digest
constexpr size_t kLogonNonceSize = 16;
constexpr size_t kLogonBodyLimit = 2048;   // enciphered request body / answer body
constexpr size_t kLogonMinAnswerLength = 18;
// Largest u + p whose request body (nonce and blocks) fits kLogonBodyLimit.
constexpr size_t kLogonMaxCredentialBytes = 2029;
// Largest L whose answer body fits kLogonBodyLimit.
constexpr size_t kLogonMaxAnswerLength = 2047;

// Mixing constant of the key derivation; the DB server uses the same four bytes.
constexpr uint8_t kLogonMixKey[4] = {0x5A, 0xC3, 0x1E, 0x97};

// Key of one message from the nonce it carries in clear: the first 16 bytes of
// SHA-1(nonce[i] XOR kLogonMixKey[i % 4]).
void DeriveMessageKey(const uint8_t nonce[16], uint8_t key[16]);

// ECB over whole 16-byte blocks in place; direction 1 enciphers, 0 deciphers.
void CryptBlocks(uint8_t* data, size_t blockCount, const uint8_t key[16], int direction);

// Request nonce: the C library generator seeded with `seconds`, each byte the
// next rand() % 10 (digit values, not characters).
void MakeRequestNonce(time_t seconds, uint8_t nonce[16]);

// Size on the wire of a request with plain body length B, and of an answer
// body with length L.
inline size_t LogonRequestSize(size_t plainLength) { return 24 + 16 * (plainLength / 16 + 1); }
inline size_t LogonAnswerBodySize(size_t answerLength) { return 16 * (answerLength / 16 + 1); }

// Builds the whole request. False, with `request` untouched, when the
// credentials cannot be expressed: empty, holding a 0 byte, or u + p above
// kLogonMaxCredentialBytes.
bool BuildLogonRequest(const uint8_t nonce[16], const std::string& userName,
                       const std::string& password, std::vector<uint8_t>& request);

// Reads the deciphered answer body D (at least `length` bytes) into records,
// from position 16 on. No byte at or beyond `length` is read: a text missing
// its 0 byte ends at `length`, and parsing stops at the first field that
// would start (or, for fixed fields, end) beyond it, keeping the records
// completed so far. Appends to `records`.
void ParseLogonAnswerBody(const uint8_t* body, size_t length, ObList<CVideoServer>& records);
