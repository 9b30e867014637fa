// libFuzzer target for the saved logon reader. The first input byte picks
// what the rest is: even, the file's bytes as they are; odd, the deciphered
// content, which is enciphered under the file key before it is written (so the
// fuzzer reaches the parsing of user name and password through the cipher).
// Built by the fuzz build (RORERUV_FUZZ=ON, clang) and run by scripts/fuzz.sh.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "session/aes.h"
#include "session/saved_logon.h"
#include "fuzz_temp_path.h"

namespace {

bool HasSpaceOrZero(const std::string& s) {
  for (const char c : s)
    if (c == '\0' || c == ' ' || (c >= '\t' && c <= '\r')) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = FuzzTempPath("SearchLoginInfo.cfg");
  if (size == 0) return 0;
  std::vector<uint8_t> file(data + 1, data + size);
  if (data[0] & 1) {
    uint8_t key[16];
    std::copy(kSavedLogonKey, kSavedLogonKey + 16, key);
    for (size_t at = 0; at + 16 <= file.size(); at += 16) {
      uint8_t plain[16];
      std::copy(file.begin() + at, file.begin() + at + 16, plain);
      AesEcbBlock(plain, file.data() + at, key, 1);
    }
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(file.data(), 1, file.size(), f);
  std::fclose(f);
  std::string user = "unchanged", password = "unchanged";
  const SavedLogonStatus status = LoadSavedLogon(path, user, password);
  if (::access(path.c_str(), F_OK) == 0) __builtin_trap();  // a read always deletes the file
  if (status == SavedLogonStatus::kLoaded && (HasSpaceOrZero(user) || HasSpaceOrZero(password)))
    __builtin_trap();
  return 0;
}
