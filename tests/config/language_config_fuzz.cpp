// libFuzzer target for the language file reader: the input is Language.cfg.
// Built by the fuzz build (RORERUV_FUZZ=ON, clang) and run by scripts/fuzz.sh.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "config/system_config.h"
#include "fuzz_temp_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = FuzzTempPath("Language.cfg");
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  g_nLanguage = 7;
  ReadLanguageConfig(path);
  if (g_nLanguage < 0 || g_nLanguage > 2) __builtin_trap();
  return 0;
}
