// libFuzzer target for the DB server file reader: the input is ZaderireDB.cfg.
// Built by the fuzz build (RORERUV_FUZZ=ON, clang) and run by scripts/fuzz.sh.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "config/system_config.h"
#include "fuzz_temp_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = FuzzTempPath("ZaderireDB.cfg");
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  std::string address = "unchanged";
  int port = -1;
  ReadDbServerConfig(path, address, port);
  // Either untouched, or a host of 5 to 127 characters and a positive port.
  const bool untouched = address == "unchanged" && port == -1;
  if (!untouched && (address.size() <= 4 || address.size() > 127 || port <= 0)) __builtin_trap();
  return 0;
}
