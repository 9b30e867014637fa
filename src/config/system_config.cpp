#include "config/system_config.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/drive_path.h"
#include "platform/message_box.h"

int g_nLanguage = 0;
SystemConfig g_systemConfig{};

namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

FilePtr OpenRead(const std::string& path, const char* mode) {
  return FilePtr(std::fopen(MapDosPath(path).c_str(), mode));
}

}  // namespace

void ReadLanguageConfig(const std::string& path) {
  FilePtr f = OpenRead(path, "r");
  if (!f) return;
  char token[256] = {};
  if (std::fscanf(f.get(), "%255s", token) != 1) {
    g_nLanguage = 0;
    return;
  }
  switch (token[0]) {
    case 'K':
    case 'k':
      g_nLanguage = 1;
      break;
    case 'J':
    case 'j':
      g_nLanguage = 2;
      break;
    default:
      g_nLanguage = 0;
  }
}

void ReadSystemConfig(const std::string& path) {
  FilePtr f = OpenRead(path, "rb");
  if (!f) {
    std::memset(&g_systemConfig, 0, sizeof g_systemConfig);
    std::strcpy(g_systemConfig.rootPath, "C:\\Zaderire");
    g_systemConfig.value3 = 240;
    g_systemConfig.value4 = 160;
    return;
  }
  unsigned char versionBytes[4] = {};
  const size_t got = std::fread(versionBytes, 1, 4, f.get());
  const int32_t version = static_cast<int32_t>(
      uint32_t{versionBytes[0]} | uint32_t{versionBytes[1]} << 8 |
      uint32_t{versionBytes[2]} << 16 | uint32_t{versionBytes[3]} << 24);
  std::memset(&g_systemConfig, 0, sizeof g_systemConfig);
  if (got == 4 && version == 2) {
    // A shorter file fills only what it has; the rest stays zero.
    unsigned char raw[sizeof(SystemConfig)];
    const size_t n = std::fread(raw, 1, sizeof raw, f.get());
    std::memcpy(&g_systemConfig, raw, n);
    return;
  }
  f.reset();
  ShowMessageBox("Version mismatch! You need to reconfigure the environment.");
}

void ReadDbServerConfig(const std::string& path, std::string& address, int& port) {
  FilePtr f = OpenRead(path, "r");
  if (!f) return;
  char host[128] = {};
  int value = 0;
  if (std::fscanf(f.get(), "%127s", host) != 1) return;
  if (std::fscanf(f.get(), "%d", &value) != 1) return;
  if (std::strlen(host) > 4 && value > 0) {
    address = host;
    port = value;
  }
}

std::string RecordingRootPath() {
  return std::string(g_systemConfig.rootPath, strnlen(g_systemConfig.rootPath, sizeof g_systemConfig.rootPath));
}
