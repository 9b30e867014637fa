/*
 * Tests the logon request builder and parser, the request nonce, and the parser of answer bodies.
 * Requests are built with a fixed nonce and then checked by size, header bytes and digest. Their
 * blocks are deciphered with DeriveMessageKey and CryptBlocks, and ParseLogonRequest must give the
 * credentials back. Answer bodies come from JSON configurations through BodyOf and are read by
 * Parse, which hands over exactly the requested length. Cases cover sub-entry ports, negative
 * counts, every cut length, unterminated and long texts, and random bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dbserver_config.h"
#include "dbserver_protocol.h"
#include "session/logon_protocol.h"

namespace {

// A fixed nonce makes every request and its key reproducible; each of its bytes is below 10.
const uint8_t kNonce[16] = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3};

// plainLength, carried in bytes 1 and 2, is user + password + 18, and the wire size is 40 + 16 *
// (plainLength / 16). For example, 6 + 7 gives 31 and 40 + 16 = 56, while 7 + 7 gives 32 and 40 +
// 32 = 72.
TEST(LogonRequest, SizesAndBlocksFollowTheCredentials) {
  struct Case {
    size_t user, password;
    size_t plainLength, wireSize;
  };
  const Case cases[] = {
      {7, 7, 32, 72},   // two blocks, the second all fill
      {6, 8, 32, 72},
      {6, 7, 31, 56},   // one block
      {1, 1, 20, 56},
      {1000, 1029, 2047, 2072},  // the largest request
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.user << " + " << c.password);
    const std::string user(c.user, 'u'), password(c.password, 'p');
    std::vector<uint8_t> wire;
    ASSERT_TRUE(BuildLogonRequest(kNonce, user, password, wire));
    ASSERT_EQ(wire.size(), c.wireSize);
    EXPECT_EQ(LogonRequestSize(c.plainLength), c.wireSize);
    EXPECT_EQ(wire[0], 5);
    EXPECT_EQ((wire[1] << 8) | wire[2], static_cast<int>(c.plainLength));
    EXPECT_EQ(std::memcmp(wire.data() + 23, kNonce, 16), 0);
    EXPECT_EQ(wire.back(), 0);

    // Decipher the blocks as the server does.
    std::vector<uint8_t> blocks(wire.begin() + 39, wire.end() - 1);
    uint8_t key[16];
    DeriveMessageKey(kNonce, key);
    CryptBlocks(blocks.data(), blocks.size() / 16, key, 0);
    // The plaintext is the user, a zero, the password and a zero, then zero fill up to the block
    // length.
    std::string expected = user + '\0' + password + '\0';
    expected.resize(blocks.size(), '\0');
    EXPECT_EQ(std::string(blocks.begin(), blocks.end()), expected);

    std::string gotUser, gotPassword;
    ASSERT_TRUE(ParseLogonRequest(wire.data(), wire.size(), gotUser, gotPassword));
    EXPECT_EQ(gotUser, user);
    EXPECT_EQ(gotPassword, password);
  }
}

// 7 + 1 + 7 + 1 fills the first block exactly, so the second block, at 39 + 16 = 55, must decrypt
// to 16 zeros.
TEST(LogonRequest, SevenAndSevenEndWithAZeroBlock) {
  std::vector<uint8_t> wire;
  ASSERT_TRUE(BuildLogonRequest(kNonce, "abcdefg", "hijklmn", wire));
  ASSERT_EQ(wire.size(), 72u);
  uint8_t key[16];
  DeriveMessageKey(kNonce, key);
  uint8_t second[16];
  std::memcpy(second, wire.data() + 55, 16);
  CryptBlocks(second, 1, key, 0);
  EXPECT_EQ(std::vector<uint8_t>(second, second + 16), std::vector<uint8_t>(16, 0));
}

TEST(LogonRequest, RefusesWhatItCannotCarry) {
  // The output starts as {42}, so each refused build is shown to leave it untouched.
  std::vector<uint8_t> wire = {42};
  // Refused inputs: an empty user or password, a zero byte inside the user, a total of 2030 (one
  // more than the 2029 that builds), and a 70000-byte user whose length cannot fit 16 bits.
  const std::string cases[][2] = {
      {"", "pw"},
      {"user", ""},
      {std::string("us\0er", 5), "pw"},
      {std::string(1000, 'u'), std::string(1030, 'p')},  // u + p = 2030
      {std::string(70000, 'u'), "pw"},                   // B beyond 16 bits
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(BuildLogonRequest(kNonce, c[0], c[1], wire)) << c[0].size() << " + " << c[1].size();
    EXPECT_EQ(wire, std::vector<uint8_t>{42});
  }
}

TEST(LogonRequest, TamperedRequestFailsTheDigest) {
  std::vector<uint8_t> wire;
  ASSERT_TRUE(BuildLogonRequest(kNonce, "admin", "admin1234", wire));
  std::string user, password;
  // Offset 5 is inside the digest, 30 is inside the nonce (bytes 23 to 38), and 40 is inside the
  // first block; flipping one bit at any of them must make parsing fail.
  for (size_t at : {size_t(5), size_t(30), size_t(40)}) {  // digest, nonce, a block
    auto forged = wire;
    forged[at] ^= 0x01;
    EXPECT_FALSE(ParseLogonRequest(forged.data(), forged.size(), user, password)) << at;
  }
}

// The same second must give the same nonce and the next second a different one, and every byte
// must be a digit 0 to 9.
TEST(RequestNonce, DigitsFromTheSecond) {
  uint8_t a[16], b[16], c[16];
  MakeRequestNonce(1765500000, a);
  MakeRequestNonce(1765500000, b);
  MakeRequestNonce(1765500001, c);
  EXPECT_EQ(std::memcmp(a, b, 16), 0);  // same second, same nonce (and key)
  EXPECT_NE(std::memcmp(a, c, 16), 0);
  for (uint8_t digit : a) EXPECT_LT(digit, 10);
}

// The body D of a configuration, as the stand-in server builds it.
std::vector<uint8_t> BodyOf(const std::string& json, DbServerFaults faults = {}) {
  DbServerConfig config;
  std::string error;
  // A configuration that fails to parse is reported with its error text; a body is still built
  // from whatever was filled in.
  EXPECT_TRUE(ParseDbServerConfig(json, config, error)) << error;
  return BuildAnswerBody(config, kNonce, faults);
}

// Parses exactly `length` bytes held in a buffer of that size, so that a
// read past the bound is caught by the address sanitizer.
ObList<CVideoServer> Parse(const std::vector<uint8_t>& body, size_t length) {
  // length must not exceed body.size().
  std::vector<uint8_t> exact(body.begin(), body.begin() + static_cast<long>(length));
  ObList<CVideoServer> records;
  ParseLogonAnswerBody(exact.data(), exact.size(), records);
  return records;
}

const char* kTwoSubEntries = R"({"header": "Zaderire DB", "servers": [
  {"text1": "Entry", "serverName": "Harbour Gate", "address": "10.0.0.7", "port": 9100,
   "text3": "three", "text4": "four",
   "subEntries": [{"name": "Quay Cam", "port": ""}, {"name": "Yard Cam", "port": "9000"}]}]})";

// One server with two sub-entries yields three records: the server itself named "Main", then each
// sub-entry. The sub-entry with an empty port text takes the entry's 9100, and the one with "9000"
// keeps its own. Every record has the address in both address fields, the port in all three port
// fields, and the same type and credentials.
TEST(LogonAnswer, SubEntriesTakeTheirPortOrTheEntrysPort) {
  const auto body = BodyOf(kTwoSubEntries);
  const auto records = Parse(body, body.size());
  ASSERT_EQ(records.size(), 3u);
  const char* names[] = {"Main", "Quay Cam", "Yard Cam"};
  const int ports[] = {9100, 9100, 9000};
  for (size_t i = 0; i < 3; ++i) {
    const CVideoServer& r = *records[i];
    EXPECT_EQ(r.m_strName, names[i]);
    EXPECT_EQ(r.m_strEntryText, "Entry");
    EXPECT_EQ(r.m_strServerName, "Harbour Gate");
    EXPECT_EQ(r.m_strAddress, "10.0.0.7");
    EXPECT_EQ(r.m_strAddress2, "10.0.0.7");
    EXPECT_EQ(r.m_nPort, ports[i]);
    EXPECT_EQ(r.m_nPort2, ports[i]);
    EXPECT_EQ(r.m_nPort3, ports[i]);
    EXPECT_EQ(r.m_nType, 3584);
    EXPECT_EQ(r.m_strUserName, "admin");
    EXPECT_EQ(r.m_strPassword, "qzvk");
  }
}

// Port text counts only when its leading number is 1 to 65535. Empty text, "0", "abc", "65536" and
// an overflowing number fall back to 9100. "8080x" gives 8080, so characters after the digits are
// ignored.
TEST(LogonAnswer, PortTextsThatAreNoPortFallBackToTheEntry) {
  const std::pair<const char*, int> cases[] = {
      {"9101", 9101}, {"", 9100}, {"0", 9100}, {"abc", 9100}, {"65535", 65535}, {"65536", 9100},
      {"99999999999999999999", 9100}, {"8080x", 8080}};
  for (const auto& [text, port] : cases) {
    const std::string json = std::string(R"({"servers": [{"address": "1.2.3.4", "port": 9100,
        "subEntries": [{"name": "Cam", "port": ")") + text + R"("}]}]})";
    const auto body = BodyOf(json);
    const auto records = Parse(body, body.size());
    ASSERT_EQ(records.size(), 2u) << text;
    EXPECT_EQ(records[1]->m_nPort, port) << text;
  }
}

TEST(LogonAnswer, NoServersOrNegativeCounts) {
  // L = 18: nonce, empty header, N = 0.
  auto body = BodyOf(R"({"header": "", "servers": []})");
  ASSERT_EQ(body.size(), 18u);
  EXPECT_TRUE(Parse(body, body.size()).empty());
  // The count byte is read as signed, so 0x80 is -128, and a negative count yields no records.
  body[17] = 0x80;  // N = -128
  EXPECT_TRUE(Parse(body, body.size()).empty());

  body = BodyOf(kTwoSubEntries);
  // This byte is read as the sub-entry count: 0xFE, read signed, is -2, which means no
  // sub-entries, so only the main record remains.
  body[16 + std::strlen("Zaderire DB") + 2] = 0xFE;  // S = -2: no sub-entries
  const auto records = Parse(body, body.size());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->m_strName, "Main");
}

// For each cut length, the record count may not fall, may not exceed 3, and must reach 3 at the
// full length. With inflated counts the body announces more records than it holds, and the parser
// must still stop at the three that are present.
TEST(LogonAnswer, EveryPrefixParsesWithinItsBound) {
  // A body cut at every length: records appear in order and only once their
  // fields lie below the cut.
  DbServerFaults inflated;
  inflated.inflateCounts = true;
  for (const auto& body : {BodyOf(kTwoSubEntries), BodyOf(kTwoSubEntries, inflated)}) {
    size_t previous = 0;
    for (size_t length = 0; length <= body.size(); ++length) {
      const auto records = Parse(body, length);
      ASSERT_GE(records.size(), previous) << length;
      ASSERT_LE(records.size(), 3u) << length;
      previous = records.size();
    }
    EXPECT_EQ(previous, 3u);
  }
}

TEST(LogonAnswer, UnterminatedTextEndsAtTheBound) {
  DbServerFaults faults;
  faults.unterminated = true;
  const auto body = BodyOf(kTwoSubEntries, faults);
  // The final text lacks its zero and ends at the bound instead, yet all three records are read
  // and the last port is still 9000.
  const auto records = Parse(body, body.size());
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[2]->m_nPort, 9000);

  // A header text running to the bound leaves nothing to parse.
  std::vector<uint8_t> header(kNonce, kNonce + 16);
  // A header of 100 bytes with no zero runs to the bound, so no count is ever read.
  header.insert(header.end(), 100, 'h');
  EXPECT_TRUE(Parse(header, header.size()).empty());
}

TEST(LogonAnswer, LongTextsAreCut) {
  const std::string longName(400, 'n');
  std::string longKorean;
  for (int i = 0; i < 150; ++i) longKorean += "카";
  const auto body = BodyOf(R"({"servers": [{"text1": ")" + longName + R"(", "serverName": ")" +
                           longKorean + R"(", "address": "1.2.3.4", "port": 1}]})");
  const auto records = Parse(body, body.size());
  ASSERT_EQ(records.size(), 1u);
  // A 400-byte text is kept to its first 255 bytes.
  EXPECT_EQ(records[0]->m_strEntryText, std::string(255, 'n'));
  // The cut counts bytes, not characters: the expected name is the first 255 bytes of the repeated
  // Korean string.
  EXPECT_EQ(records[0]->m_strServerName, longKorean.substr(0, 255));
}

TEST(LogonAnswer, RandomBodiesStayInBounds) {
  std::mt19937 rng(77);
  for (int round = 0; round < 3000; ++round) {
    // Bodies are 0 to 299 bytes long; about one byte in four is fully random and the rest are 0 to
    // 3.
    std::vector<uint8_t> body(rng() % 300);
    // Mostly small bytes, so counts, zeros and short texts are common.
    for (auto& b : body) b = static_cast<uint8_t>(rng() % 4 == 0 ? rng() : rng() % 4);
    const auto records = Parse(body, body.size());
    for (const auto& r : records) {
      ASSERT_LE(r->m_strEntryText.size(), 255u);
      ASSERT_LE(r->m_strName.size(), 255u);
    }
  }
}

TEST(LogonAnswer, WireSizeFollowsL) {
  const auto body = BodyOf(kTwoSubEntries);
  // For each answer length L, the wire is 23 bytes plus LogonAnswerBodySize(L), and bytes 1 and 2
  // carry L big-endian.
  for (size_t length : {size_t(0), size_t(17), size_t(18), body.size(), size_t(2047)}) {
    const auto wire = BuildAnswerWire(6, body, length);
    EXPECT_EQ(wire.size(), 23 + LogonAnswerBodySize(length)) << length;
    EXPECT_EQ((wire[1] << 8) | wire[2], static_cast<int>(length));
  }
  // One past the largest answer length, the body size rises from 2048 to 2064, a step of one
  // 16-byte block.
  EXPECT_EQ(LogonAnswerBodySize(kLogonMaxAnswerLength), 2048u);
  EXPECT_EQ(LogonAnswerBodySize(kLogonMaxAnswerLength + 1), 2064u);
}

}  // namespace
