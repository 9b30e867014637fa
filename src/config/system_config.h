#pragma once
// The recording system's configuration files, read once at start.
#include <cstdint>
#include <string>

// The 1040 bytes that follow the version word of the system configuration file.
struct SystemConfig {
  char rootPath[1024];
  int32_t value1;
  int32_t value2;
  int32_t value3;
  int32_t value4;
};
static_assert(sizeof(SystemConfig) == 1040);

extern int g_nLanguage;  // 0 English, 1 Korean, 2 Japanese
extern SystemConfig g_systemConfig;

constexpr const char* kLanguageConfigPath = "Language.cfg";
constexpr const char* kSystemConfigPath = "C:\\Zaderire.cfg";
constexpr const char* kDbServerConfigPath = "C:\\ZaderireDB.cfg";
constexpr const char* kDefaultDbServerAddress = "db.zaderire.local";
constexpr int kDefaultDbServerPort = 18888;

// Sets g_nLanguage from the first letter of the file's first token.
void ReadLanguageConfig(const std::string& path = kLanguageConfigPath);
// Fills g_systemConfig (defaults when the file is missing; all zero and a
// message when its version is not 2). DOS paths are mapped.
void ReadSystemConfig(const std::string& path);
// Overwrites address and port when the file names a host of more than four
// characters and a positive port.
void ReadDbServerConfig(const std::string& path, std::string& address, int& port);

// The recording root: rootPath up to its terminating zero, or all 1024 bytes
// when it has none.
std::string RecordingRootPath();
