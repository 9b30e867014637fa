/*
 * Tests conversion of a length-counted UTF-8 buffer into a named code set. The result is limited
 * to 255 bytes of the target encoding and is cut only between whole characters; invalid UTF-8 or a
 * character the code set lacks gives an empty string. The file also tests how IsDottedAddress and
 * ParseDottedAddress recognise and read dotted IPv4 text.
 */
#include <gtest/gtest.h>

#include <string>

#include "session/logon.h"
#include "session/text_conversion.h"

namespace {

std::string Convert(const std::string& source, const char* codeSet = "UTF-8") {
  // The target starts as "stale", so every case expecting "" proves the target is overwritten, not
  // left alone.
  std::string target = "stale";
  Utf8ToCodeSet(target, source.data(), static_cast<int>(source.size()), codeSet);
  return target;
}

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(Utf8ToAnsi, ConvertsChecksAndCuts) {
  struct Case {
    const char* name;
    std::string source;
    const char* codeSet;
    std::string expected;
  };
  // The byte limit counts the target's bytes. Three-byte characters: 85 × 3 = 255 fits. Two-byte
  // CP949: 127 × 2 = 254, and the next one would reach 256. Four-byte characters: 63 × 4 = 252,
  // and the next would reach 256.
  const Case cases[] = {
      {"ascii copied", "Harbour Gate", "CP949", "Harbour Gate"},
      {"utf-8 kept", "북문 Nord", "UTF-8", "북문 Nord"},
      {"to a double-byte code set", "카메라", "CP949", "\xC4\xAB\xB8\xDE\xB6\xF3"},
      {"ascii cut at 255", std::string(300, 'a'), "UTF-8", std::string(255, 'a')},
      // 3-byte characters: 85 of them fill 255 bytes exactly.
      {"utf-8 cut on a boundary", Repeat("카", 100), "UTF-8", Repeat("카", 85)},
      // 2-byte characters: the 128th would end at byte 256.
      {"double-byte cut on a boundary", Repeat("카", 200), "CP949", Repeat("\xC4\xAB", 127)},
      {"4-byte cut on a boundary", Repeat("\xF0\x9F\x98\x80", 70), "UTF-8",
       Repeat("\xF0\x9F\x98\x80", 63)},
      {"character missing from the code set", "a\xF0\x9F\x98\x80", "CP949", ""},
      {"lone continuation byte", "ab\x80", "UTF-8", ""},
      {"overlong form", "\xC0\xAF", "UTF-8", ""},
      {"surrogate", "\xED\xA0\x80", "UTF-8", ""},
      {"cut sequence", "\xEC\xB9", "UTF-8", ""},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "UTF-8", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Convert(c.source, c.codeSet), c.expected) << c.name;
}

TEST(Utf8ToAnsi, EmptyForNoLengthAndReadsOnlyLengthBytes) {
  std::string target = "stale";
  // A length of zero or below gives empty output without reading the source.
  Utf8ToAnsi(target, "abc", 0);
  EXPECT_EQ(target, "");
  target = "stale";
  Utf8ToAnsi(target, "abc", -5);
  EXPECT_EQ(target, "");
  // No terminator needed: exactly `length` bytes are taken.
  const char unterminated[3] = {'a', 'b', 'c'};
  // Only `length` bytes are taken, so no terminator is needed and the third byte is ignored.
  Utf8ToAnsi(target, unterminated, 2);
  EXPECT_EQ(target, "ab");
  // These three bytes are a single UTF-8 character, read with no terminator after it.
  const char korean[3] = {'\xEC', '\xB9', '\xB4'};  // one character, no terminator
  Utf8ToCodeSet(target, korean, 3, "UTF-8");
  EXPECT_EQ(target, "카");
}

TEST(DottedAddress, RecognisedAndParsed) {
  struct Case {
    const char* text;
    int dotted;
    uint8_t bytes[4];
  };
  // Dotted text means exactly four dot-separated fields of digits only; empty fields count and
  // read as 0. A field above 255 keeps its low byte (300 gives 44, 256 gives 0), and the huge
  // field gives 255. Letters, a leading space, or three or five fields make the text a host name.
  const Case cases[] = {
      {"192.168.0.17", 1, {192, 168, 0, 17}},
      {"0.0.0.0", 1, {0, 0, 0, 0}},
      {"1..3.4", 1, {1, 0, 3, 4}},
      {"...", 1, {0, 0, 0, 0}},
      {"256.300.1.2", 1, {0, 44, 1, 2}},
      {"99999999999999999999.1.1.1", 1, {255, 1, 1, 1}},
      {"", 0, {}},
      {"1.2.3", 0, {}},
      {"1.2.3.4.5", 0, {}},
      {"1.2.3.a", 0, {}},
      {"localhost", 0, {}},
      {" 1.2.3.4", 0, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsDottedAddress(c.text), c.dotted) << c.text;
    if (c.dotted) {
      // The bytes start at 9, so every expected byte, zeros included, must really have been
      // written.
      uint8_t bytes[4] = {9, 9, 9, 9};
      ParseDottedAddress(c.text, bytes);
      for (int i = 0; i < 4; ++i) EXPECT_EQ(bytes[i], c.bytes[i]) << c.text << " byte " << i;
    }
  }
}

}  // namespace
