#include "config/system_config.h"

#include <cstdio>
#include <cstring>

#include "platform/drive_path.h"
#include "platform/message_box.h"
#include "platform/shared_file.h"

int g_nLanguage = 0;
SystemConfig g_systemConfig{};

namespace {

// The configuration files are small; no more than this is read of them.
constexpr size_t kConfigReadLimit = 64 * 1024;

// The start of a configuration file, or nothing when it cannot be read (also
// when a FIFO, device or directory stands in its place: the open never waits).
bool ReadConfigFile(const std::string& path, std::string& contents, size_t limit = kConfigReadLimit) {
  return ReadFileStart(MapDosPath(path), contents, limit);
}

}  // namespace

void ReadLanguageConfig(const std::string& path) {
  std::string text;
  if (!ReadConfigFile(path, text)) return;
  char token[256] = {};
  if (std::sscanf(text.c_str(), "%255s", token) != 1) {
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
  std::string raw;
  if (!ReadConfigFile(path, raw, 4 + sizeof(SystemConfig))) {
    std::memset(&g_systemConfig, 0, sizeof g_systemConfig);
    std::strcpy(g_systemConfig.rootPath, "C:\\Zaderire");
    g_systemConfig.value3 = 240;
    g_systemConfig.value4 = 160;
    return;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(raw.data());
  std::memset(&g_systemConfig, 0, sizeof g_systemConfig);
  if (raw.size() >= 4) {
    const int32_t version = static_cast<int32_t>(uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 |
                                                 uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24);
    if (version == 2) {
      // A shorter file fills only what it has; the rest stays zero.
      std::memcpy(&g_systemConfig, bytes + 4, raw.size() - 4);
      return;
    }
  }
  ShowMessageBox("Version mismatch! You need to reconfigure the environment.");
}

void ReadDbServerConfig(const std::string& path, std::string& address, int& port) {
  std::string text;
  if (!ReadConfigFile(path, text)) return;
  char host[128] = {};
  int value = 0;
  if (std::sscanf(text.c_str(), "%127s %d", host, &value) != 2) return;
  if (std::strlen(host) > 4 && value > 0) {
    address = host;
    port = value;
  }
}

std::string RecordingRootPath() {
  return std::string(g_systemConfig.rootPath, strnlen(g_systemConfig.rootPath, sizeof g_systemConfig.rootPath));
}
