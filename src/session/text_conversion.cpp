/*
 * Turns UTF-8 texts from the DB server answer into the process's locale code set with iconv, after
 * checking that they are well-formed. Utf8ToAnsi picks the code set through AnsiCodeSet and passes
 * it to Utf8ToCodeSet. That function copies pure 7-bit text directly and otherwise validates with
 * IsValidUtf8 before converting. Every result is capped at kMaxAnswerTextBytes.
 */
#include "session/text_conversion.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>

bool IsValidUtf8(const char* text, size_t length) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  size_t i = 0;
  while (i < length) {
    const unsigned char lead = p[i];
    size_t extra;
    uint32_t cp;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
      cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      cp = lead & 0x07;
    } else {
      return false;
    }
    // length - i counts the lead byte and what follows it, so <= extra means a continuation byte
    // is missing. The difference form cannot overflow.
    if (length - i <= extra) return false;
    for (size_t k = 1; k <= extra; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    // This rejects overlong three- and four-byte forms; for example, E0 80 80 decodes to 0 and
    // fails the cp < 0x800 test.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000)) return false;
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

const char* AnsiCodeSet() {
  const char* codeSet = nl_langinfo(CODESET);
  // The plain C locale reports an ASCII code set; because ASCII is a subset of UTF-8, UTF-8 is
  // used instead, so non-ASCII texts can still convert.
  if (codeSet == nullptr || *codeSet == '\0' || std::strcmp(codeSet, "ANSI_X3.4-1968") == 0 ||
      std::strcmp(codeSet, "ASCII") == 0) {
    return "UTF-8";
  }
  return codeSet;
}

void Utf8ToCodeSet(std::string& target, const char* source, int length, const char* codeSet) {
  target.clear();
  if (length <= 0 || source == nullptr) return;
  const size_t count = static_cast<size_t>(length);

  bool sevenBit = true;
  for (size_t i = 0; i < count; ++i) {
    if (static_cast<unsigned char>(source[i]) & 0x80) {
      sevenBit = false;
      break;
    }
  }
  if (sevenBit) {
    // Seven-bit text bypasses iconv and is only truncated; for example, 300 ASCII bytes keep the
    // first 255.
    target.assign(source, count < kMaxAnswerTextBytes ? count : kMaxAnswerTextBytes);
    return;
  }

  if (!IsValidUtf8(source, count)) return;
  iconv_t cd = iconv_open(codeSet, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return;

  // An output buffer of the length limit: iconv stops with E2BIG before a
  // character that does not fit whole, which cuts on a character boundary.
  char out[kMaxAnswerTextBytes];
  // iconv takes a non-const input pointer but only reads through it.
  char* in = const_cast<char*>(source);
  size_t inLeft = count;
  char* outPos = out;
  size_t outLeft = sizeof out;
  const size_t rc = iconv(cd, &in, &inLeft, &outPos, &outLeft);
  // E2BIG still counts as success because the output holds whole characters up to the limit. Any
  // other error, such as a character the target set lacks, leaves the target empty.
  const bool ok = rc != static_cast<size_t>(-1) || errno == E2BIG;
  iconv_close(cd);
  if (ok) target.assign(out, sizeof out - outLeft);
}

void Utf8ToAnsi(std::string& target, const char* source, int length) {
  Utf8ToCodeSet(target, source, length, AnsiCodeSet());
}
