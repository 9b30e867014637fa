// libFuzzer target for the system configuration reader: the input is
// Zaderire.cfg. Built by the fuzz build (RORERUV_FUZZ=ON, clang) and run by
// scripts/fuzz.sh.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "config/system_config.h"
#include "platform/message_box.h"
#include "fuzz_temp_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = FuzzTempPath("Zaderire.cfg");
  static const bool quiet = [] {
    SetMessageBoxHook([](const std::string&, MsgButtons) { return static_cast<int>(IDOK); });
    return true;
  }();
  (void)quiet;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  ReadSystemConfig(path);
  if (RecordingRootPath().size() > sizeof g_systemConfig.rootPath) __builtin_trap();
  return 0;
}
