/*
 * Checks the three configuration readers against files written into a temporary directory. The
 * language reader sets g_nLanguage, the system reader fills g_systemConfig from a binary layout (a
 * 32-bit version, a 1024-byte root path area, then four 32-bit values), and the DB server reader
 * updates an address and port only when both pass its checks. SetUp resets the globals before
 * every test, so each value checked is one the reader wrote. MessageBoxRecorder captures dialogs,
 * which shows that only a version mismatch reports to the user.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <string>

#include "config/system_config.h"
#include "message_box_recorder.h"
#include "temp_dir.h"

namespace {

// Encodes the value as four little-endian bytes, cast through uint32_t so negatives keep their
// two's-complement bits: -2 becomes FE FF FF FF and 300 becomes 2C 01 00 00.
std::string Le32(int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
  return s;
}

std::string SystemConfigBytes(int32_t version, const std::string& root, int32_t v1, int32_t v2,
                              int32_t v3, int32_t v4) {
  // The root is copied into a zero-filled 1024-byte area, so a shorter root is NUL-terminated and
  // the whole image is 4 + 1024 + 16 = 1044 bytes.
  std::string area(1024, '\0');
  area.replace(0, root.size(), root);
  return Le32(version) + area + Le32(v1) + Le32(v2) + Le32(v3) + Le32(v4);
}

class ConfigFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    g_nLanguage = 0;
    // Filling with 0xAB means any zero or default the tests expect must have been written by the
    // reader, not left over from an earlier test.
    std::memset(&g_systemConfig, 0xAB, sizeof g_systemConfig);
  }
  TempDir dir;
};

TEST_F(ConfigFiles, LanguageFromFirstLetterOfFirstToken) {
  const struct {
    const char* contents;
    int language;
  } cases[] = {
      {"Korean\n", 1}, {"  korean", 1}, {"Japanese", 2}, {"j", 2},       {"English", 0},
      {"German", 0},   {"", 0},         {"\n\n  ", 0},   {"xK Korean", 0},
  };
  // Setting 7 before each read makes a result of 0 prove the reader assigned it. "xK Korean" gives
  // 0 because only the first letter of the first token counts.
  for (const auto& c : cases) {
    WriteFileBytes(dir / "Language.cfg", c.contents);
    g_nLanguage = 7;
    ReadLanguageConfig(dir / "Language.cfg");
    EXPECT_EQ(g_nLanguage, c.language) << '"' << c.contents << '"';
  }
  g_nLanguage = 0;
  ReadLanguageConfig(dir / "missing.cfg");
  EXPECT_EQ(g_nLanguage, 0);
}

TEST_F(ConfigFiles, SystemConfigOfVersion2IsTakenWhole) {
  MessageBoxRecorder boxes;
  WriteFileBytes(dir / "Zaderire.cfg", SystemConfigBytes(2, "D:\\Recordings", 1, -2, 300, 400));
  ReadSystemConfig(dir / "Zaderire.cfg");
  EXPECT_EQ(RecordingRootPath(), "D:\\Recordings");
  EXPECT_EQ(g_systemConfig.value1, 1);
  EXPECT_EQ(g_systemConfig.value2, -2);
  EXPECT_EQ(g_systemConfig.value3, 300);
  EXPECT_EQ(g_systemConfig.value4, 400);
  EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(ConfigFiles, SystemConfigShortFileFillsWhatItHas) {
  // Keeps the version, the root area and value1 only (1032 bytes); value2 then reads 0 rather than
  // the 0xAB fill.
  WriteFileBytes(dir / "Zaderire.cfg", SystemConfigBytes(2, "E:\\Rec", 5, 6, 7, 8).substr(0, 4 + 1024 + 4));
  ReadSystemConfig(dir / "Zaderire.cfg");
  EXPECT_EQ(RecordingRootPath(), "E:\\Rec");
  EXPECT_EQ(g_systemConfig.value1, 5);
  EXPECT_EQ(g_systemConfig.value2, 0);
}

TEST_F(ConfigFiles, SystemConfigMissingGivesDefaults) {
  MessageBoxRecorder boxes;
  ReadSystemConfig(dir / "missing.cfg");
  // A missing file yields the defaults, root C:\Zaderire, 0, 0, 240 and 160, without any dialog.
  EXPECT_EQ(RecordingRootPath(), "C:\\Zaderire");
  EXPECT_EQ(g_systemConfig.value1, 0);
  EXPECT_EQ(g_systemConfig.value2, 0);
  EXPECT_EQ(g_systemConfig.value3, 240);
  EXPECT_EQ(g_systemConfig.value4, 160);
  EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(ConfigFiles, SystemConfigOfOtherVersionIsReportedAndLeftEmpty) {
  // Both a version-1 file and a two-byte file, too short to hold the version, count as a mismatch:
  // one dialog, an empty root and a zero value3 instead of the defaults.
  for (const std::string& bytes : {SystemConfigBytes(1, "C:\\Old", 1, 2, 3, 4), std::string("\x02\x00", 2)}) {
    MessageBoxRecorder boxes;
    WriteFileBytes(dir / "Zaderire.cfg", bytes);
    ReadSystemConfig(dir / "Zaderire.cfg");
    EXPECT_EQ(RecordingRootPath(), "");
    EXPECT_EQ(g_systemConfig.value3, 0);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Version mismatch! You need to reconfigure the environment.");
  }
}

// With no NUL in the area, the root is taken as all 1024 bytes, and value1 is still read from its
// offset just after the area.
TEST_F(ConfigFiles, RootPathWithoutTerminatorIsTakenAsAll1024Bytes) {
  const std::string root(1024, 'R');
  WriteFileBytes(dir / "Zaderire.cfg", SystemConfigBytes(2, root, 9, 0, 0, 0));
  ReadSystemConfig(dir / "Zaderire.cfg");
  EXPECT_EQ(RecordingRootPath(), root);
  EXPECT_EQ(g_systemConfig.value1, 9);
}

TEST_F(ConfigFiles, DbServerFileNeedsLongHostAndPositivePort) {
  const struct {
    const char* contents;
    const char* address;
    int port;
  } cases[] = {
      {"10.0.0.7 18889\n", "10.0.0.7", 18889},
      {"dbhost.example 2000", "dbhost.example", 2000},
      {"abc 18889", "default.host", 18888},
      {"abcd 18889", "default.host", 18888},
      {"10.0.0.7", "default.host", 18888},
      {"10.0.0.7 0", "default.host", 18888},
      {"10.0.0.7 -5", "default.host", 18888},
      {"10.0.0.7 port", "default.host", 18888},
      {"", "default.host", 18888},
  };
  // A host of four characters or fewer, or a port that is missing, zero, negative or not a number,
  // rejects the file, and then both outputs keep their earlier values.
  for (const auto& c : cases) {
    WriteFileBytes(dir / "ZaderireDB.cfg", c.contents);
    std::string address = "default.host";
    int port = 18888;
    ReadDbServerConfig(dir / "ZaderireDB.cfg", address, port);
    EXPECT_EQ(address, c.address) << '"' << c.contents << '"';
    EXPECT_EQ(port, c.port) << '"' << c.contents << '"';
  }
  std::string address = "keep.host";
  int port = 1;
  ReadDbServerConfig(dir / "missing.cfg", address, port);
  EXPECT_EQ(address, "keep.host");
  EXPECT_EQ(port, 1);
}

TEST_F(ConfigFiles, FixedDosPathsMapThroughTheDriveVariable) {
  ::setenv("RORERUV_DRIVE_C", dir.Path().c_str(), 1);
  WriteFileBytes(dir / "Zaderire.cfg", SystemConfigBytes(2, "C:\\Site", 0, 0, 0, 0));
  WriteFileBytes(dir / "ZaderireDB.cfg", "127.0.0.1 19000");
  // The fixed paths resolve through RORERUV_DRIVE_C, set above to the temporary directory, so they
  // reach the files just written there.
  ReadSystemConfig(kSystemConfigPath);
  std::string address = kDefaultDbServerAddress;
  int port = kDefaultDbServerPort;
  ReadDbServerConfig(kDbServerConfigPath, address, port);
  ::unsetenv("RORERUV_DRIVE_C");
  EXPECT_EQ(RecordingRootPath(), "C:\\Site");
  EXPECT_EQ(address, "127.0.0.1");
  EXPECT_EQ(port, 19000);
}

// A FIFO, a directory or a device in a configuration file's place is that
// file's "cannot be read" case: no wait for a writer, the usual outcome.
TEST_F(ConfigFiles, AFileThatIsNotARegularFileCannotBeRead) {
  MessageBoxRecorder boxes;
  const std::string fifo = dir / "fifo.cfg";
  // Opening a FIFO for reading blocks until a writer appears, so a reader that opens it this way
  // would hang.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "dir.cfg");
  std::string address;
  int port = 0;
  const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> readers = {
      {"language", [](const std::string& p) { ReadLanguageConfig(p); }},
      {"system", [](const std::string& p) { ReadSystemConfig(p); }},
      {"db server", [&](const std::string& p) { ReadDbServerConfig(p, address, port); }},
  };
  for (const std::string& path : {fifo, dir / "dir.cfg", std::string("/dev/zero")}) {
    for (const auto& [what, read] : readers) {
      SCOPED_TRACE(path + " as the " + what + " file");
      g_nLanguage = 2;
      address = "keep.host";
      port = 1;
      // Running each reader on its own thread lets the timeout detect a blocked open instead of
      // hanging this thread.
      auto done = std::async(std::launch::async, read, path);
      // A guard against hanging the suite, not a measure of speed: a reader
      // stuck in its open is released by opening the FIFO's other end.
      if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "the read blocked";
        // A non-blocking write-open succeeds only while a reader has the FIFO open; it releases
        // the stuck open, and closing it gives that reader end of file.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
      }
      // get waits for the reader to finish and rethrows any exception it raised.
      done.get();
      EXPECT_EQ(g_nLanguage, 2);
      EXPECT_EQ(address, "keep.host");
      EXPECT_EQ(port, 1);
    }
    // The system configuration falls back to its defaults.
    EXPECT_EQ(RecordingRootPath(), "C:\\Zaderire");
    EXPECT_EQ(g_systemConfig.value3, 240);
  }
  // No path, not even the system file read as a FIFO or directory, produces a dialog.
  EXPECT_TRUE(boxes.texts.empty());
}

}  // namespace
