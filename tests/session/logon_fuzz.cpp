// libFuzzer target: arbitrary bytes as an answer body, as a request and as a
// server text. Built by the fuzz build (RORERUV_FUZZ=ON, clang) and run by
// scripts/fuzz.sh.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dbserver_protocol.h"
#include "session/logon_protocol.h"
#include "session/text_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy, so any read past the bound is caught.
  std::vector<uint8_t> exact(data, data + size);
  ObList<CVideoServer> records;
  ParseLogonAnswerBody(exact.data(), exact.size(), records);
  for (const auto& r : records) {
    if (r->m_strEntryText.size() > kMaxAnswerTextBytes || r->m_strName.size() > kMaxAnswerTextBytes ||
        r->m_strServerName.size() > kMaxAnswerTextBytes)
      __builtin_trap();
  }

  std::string user, password;
  ParseLogonRequest(exact.data(), exact.size(), user, password);

  std::string text;
  Utf8ToCodeSet(text, reinterpret_cast<const char*>(exact.data()), static_cast<int>(size), "UTF-8");
  if (text.size() > kMaxAnswerTextBytes) __builtin_trap();
  Utf8ToCodeSet(text, reinterpret_cast<const char*>(exact.data()), static_cast<int>(size), "CP949");
  if (text.size() > kMaxAnswerTextBytes) __builtin_trap();
  return 0;
}
