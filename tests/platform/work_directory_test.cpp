/*
 * Tests how the client's work directory is chosen and seeded, and how drive letters are mapped to
 * directories. ChooseWorkDirectory uses, in order, an explicit directory, then the current
 * directory if it holds any marker file, then the per-user directory, then the current directory
 * again when that is empty. PrepareWorkDirectory creates the directory and copies each missing
 * default from the data directory without touching files already there. Drive mappings turn DOS
 * paths into absolute host paths.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/drive_assignment.h"
#include "platform/drive_path.h"
#include "platform/work_directory.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Any one marker marks a directory as a work directory. Only the defaults are copied, so
// SearchLoginInfo.cfg is never seeded.
const std::vector<std::string> kMarkers = {"Language.cfg", "SearchLoginInfo.cfg", "Logo/logo.bmp"};
const std::vector<std::string> kDefaults = {"Language.cfg", "Logo/logo.bmp"};

// Binary mode keeps bytes exact, so line endings compare as written.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// An absolute first argument is used directly. A relative, empty or null one falls back to
// home/.local/share. With no usable absolute home the result is empty.
TEST(WorkDirectory, PerUserDirectoryFollowsTheBaseDirectoryRules) {
  EXPECT_EQ(PerUserWorkDirectory("/x/data", "/home/op"), "/x/data/roreruv");
  EXPECT_EQ(PerUserWorkDirectory("relative/data", "/home/op"), "/home/op/.local/share/roreruv");
  EXPECT_EQ(PerUserWorkDirectory("", "/home/op"), "/home/op/.local/share/roreruv");
  EXPECT_EQ(PerUserWorkDirectory(nullptr, "/home/op"), "/home/op/.local/share/roreruv");
  EXPECT_EQ(PerUserWorkDirectory(nullptr, nullptr), "");
  EXPECT_EQ(PerUserWorkDirectory(nullptr, "relative"), "");
}

TEST(WorkDirectory, CurrentDirectoryHoldingAnyClientFileIsKept) {
  for (const std::string& marker : kMarkers) {
    TempDir site;
    // Before any marker exists the per-user directory wins.
    EXPECT_EQ(ChooseWorkDirectory("", site.Path(), kMarkers, "/per/user"), "/per/user") << marker;
    WriteFileBytes(site / marker, "x");
    EXPECT_EQ(ChooseWorkDirectory("", site.Path(), kMarkers, "/per/user"), site.Path()) << marker;
    // --workdir wins over both.
    EXPECT_EQ(ChooseWorkDirectory("/chosen", site.Path(), kMarkers, "/per/user"), "/chosen") << marker;
  }
  // An empty per-user directory leaves the current directory as the only choice, even without
  // markers.
  TempDir empty;
  EXPECT_EQ(ChooseWorkDirectory("", empty.Path(), kMarkers, ""), empty.Path());
}

TEST(WorkDirectory, FirstStartSeedsTheDefaultsAndLaterStartsKeepTheUsersFiles) {
  TempDir data, home;
  WriteFileBytes(data / "Language.cfg", "English\n");
  WriteFileBytes(data / "Logo/logo.bmp", "BM-logo");
  const std::string dir = home / ".local/share/roreruv";
  std::string error;
  ASSERT_TRUE(PrepareWorkDirectory(dir, data.Path(), kDefaults, error)) << error;
  EXPECT_EQ(ReadAll(dir + "/Language.cfg"), "English\n");
  EXPECT_EQ(ReadAll(dir + "/Logo/logo.bmp"), "BM-logo");
  // The listing is not recursive: the two entries are Language.cfg and the Logo directory, so a
  // leftover temporary copy would make three.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2) << "no partial files left";

  // The operator switches to Korean and removes the logo: the language stays,
  // the missing logo comes back.
  WriteFileBytes(dir + "/Language.cfg", "Korean\n");
  fs::remove(dir + "/Logo/logo.bmp");
  // The second run copies only what is missing: the user's Korean file stays and the removed logo
  // is restored.
  ASSERT_TRUE(PrepareWorkDirectory(dir, data.Path(), kDefaults, error)) << error;
  EXPECT_EQ(ReadAll(dir + "/Language.cfg"), "Korean\n");
  EXPECT_EQ(ReadAll(dir + "/Logo/logo.bmp"), "BM-logo");
}

TEST(WorkDirectory, MissingDefaultsAreSkippedAndUnusableDirectoriesReported) {
  TempDir data, home;
  std::string error;
  // No installed data (a build tree): the directory is still made.
  ASSERT_TRUE(PrepareWorkDirectory(home / "w", data / "absent", kDefaults, error)) << error;
  EXPECT_TRUE(fs::is_directory(home / "w"));
  EXPECT_FALSE(fs::exists(home / "w/Language.cfg"));
  ASSERT_TRUE(PrepareWorkDirectory(home / "w2", "", kDefaults, error)) << error;

  // A file in the way.
  WriteFileBytes(home / "file", "x");
  // A regular file where the directory should be fails, and the error names the path.
  EXPECT_FALSE(PrepareWorkDirectory(home / "file", data.Path(), kDefaults, error));
  EXPECT_NE(error.find(home / "file"), std::string::npos) << error;
  EXPECT_FALSE(PrepareWorkDirectory(home / "file/below", data.Path(), kDefaults, error));

  // A default that cannot be copied: a file named Logo where the directory goes.
  WriteFileBytes(data / "Logo/logo.bmp", "BM-logo");
  WriteFileBytes(home / "w3/Logo", "not a directory");
  // Clearing the error makes the search below see only this call's message.
  error.clear();
  EXPECT_FALSE(PrepareWorkDirectory(home / "w3", data.Path(), kDefaults, error));
  EXPECT_NE(error.find("logo.bmp"), std::string::npos) << error;
}

// A single ASCII letter, upper-cased, then '=' and a non-empty directory. A relative directory is
// returned unchanged. A second letter, a digit, ':' in place of '=', or a non-ASCII byte is
// rejected.
TEST(DriveAssignment, ParsesLetterEqualsDirectory) {
  struct Case {
    const char* text;
    bool ok;
    char letter;
    const char* dir;
  };
  const Case cases[] = {
      {"C=/srv/site/C", true, 'C', "/srv/site/C"}, {"d=rel/dir", true, 'D', "rel/dir"},
      {"C=", false, 0, ""},                         {"=/x", false, 0, ""},
      {"CC=/x", false, 0, ""},                      {"1=/x", false, 0, ""},
      {"C:/x", false, 0, ""},                       {"", false, 0, ""},
      {"\xe9=/x", false, 0, ""},
  };
  for (const Case& c : cases) {
    char letter = 0;
    std::string dir;
    EXPECT_EQ(ParseDriveAssignment(c.text, letter, dir), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(letter, c.letter) << c.text;
      EXPECT_EQ(dir, c.dir) << c.text;
    }
  }
}

TEST(DriveAssignment, MappingsAreAbsoluteSoAChangeOfDirectoryKeepsThem) {
  const fs::path cwd = fs::current_path();
  // A relative directory is resolved against the current path when it is set. The backslash in the
  // DOS path becomes a slash, and the trailing slash of "/srv/C/" does not double.
  SetDriveMapping('C', "site/C");
  EXPECT_EQ(MapDosPath("C:\\Zaderire.cfg"), (cwd / "site/C/Zaderire.cfg").string());
  SetDriveMapping('C', "/srv/C/");
  EXPECT_EQ(MapDosPath("C:\\Zaderire.cfg"), "/srv/C/Zaderire.cfg");

  ::setenv("RORERUV_DRIVE_E", "./e-drive", 1);
  ::setenv("RORERUV_DRIVE_F", "/abs/f", 1);
  // Relative RORERUV_DRIVE_ values are rewritten as absolute ones under the current path, with
  // "./" dropped. Absolute values stay as they are.
  AnchorDriveMappings();
  EXPECT_EQ(std::string(std::getenv("RORERUV_DRIVE_E")), (cwd / "e-drive").string());
  EXPECT_EQ(std::string(std::getenv("RORERUV_DRIVE_F")), "/abs/f");
  // Unsetting keeps these variables from reaching later tests in the same process.
  for (const char* v : {"RORERUV_DRIVE_C", "RORERUV_DRIVE_E", "RORERUV_DRIVE_F"}) ::unsetenv(v);
}

}  // namespace
