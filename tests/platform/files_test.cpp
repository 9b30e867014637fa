/*
 * Checks three platform helpers: the mapping of drive-letter paths and backslash separators onto
 * POSIX paths, a shared file reader whose reads and size follow a file that another writer grows
 * or cuts, and a directory listing that reports each entry's name and whether it is a directory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/dir_list.h"
#include "platform/drive_path.h"
#include "platform/shared_file.h"
#include "temp_dir.h"

namespace {

// Without an override a drive letter maps to /mnt/ plus the lowercase letter; RORERUV_DRIVE_C
// replaces that root for C even when it ends in a slash or no backslash follows the colon.
TEST(DrivePath, MapsDriveLettersAndSeparators) {
  ::unsetenv("RORERUV_DRIVE_C");
  ::unsetenv("RORERUV_DRIVE_D");
  EXPECT_EQ(MapDosPath("C:\\Zaderire.cfg"), "/mnt/c/Zaderire.cfg");
  EXPECT_EQ(MapDosPath("d:\\rec\\[A] Main\\20121205"), "/mnt/d/rec/[A] Main/20121205");
  ::setenv("RORERUV_DRIVE_C", "/srv/site/C/", 1);
  EXPECT_EQ(MapDosPath("C:\\Zaderire\\cam"), "/srv/site/C/Zaderire/cam");
  EXPECT_EQ(MapDosPath("c:Zaderire"), "/srv/site/C/Zaderire");
  ::unsetenv("RORERUV_DRIVE_C");
  EXPECT_EQ(MapDosPath("Logo\\logo.bmp"), "Logo/logo.bmp");
  EXPECT_EQ(MapDosPath("/already/posix"), "/already/posix");
  EXPECT_EQ(MapDosPath(""), "");
  // A backslash is added only when the base lacks one, and an empty base gives the name alone.
  EXPECT_EQ(JoinDosPath("C:\\Zaderire", "cam"), "C:\\Zaderire\\cam");
  EXPECT_EQ(JoinDosPath("C:\\Zaderire\\", "cam"), "C:\\Zaderire\\cam");
  EXPECT_EQ(JoinDosPath("", "cam"), "cam");
}

TEST(SharedFile, ReadsShortAtTheEndAndSeesGrowthAndCuts) {
  TempDir dir;
  const std::string path = dir / "f.bin";
  WriteFileBytes(path, "0123456789");
  SharedFile f;
  ASSERT_TRUE(f.Open(path));
  char buf[16] = {};
  // ReadAt returns the bytes actually read: 2 from offset 8 of a 10-byte file, 0 past the end;
  // ReadExact fails unless the whole count is there.
  EXPECT_EQ(f.ReadAt(8, buf, 8), 2u);
  EXPECT_EQ(std::string(buf, 2), "89");
  EXPECT_EQ(f.ReadAt(100, buf, 8), 0u);
  EXPECT_FALSE(f.ReadExact(5, buf, 6));
  EXPECT_TRUE(f.ReadExact(5, buf, 5));
  // The writer keeps going while we hold the file open.
  WriteFileBytes(path, "0123456789abcdef");
  EXPECT_EQ(f.Size(), 16);
  EXPECT_TRUE(f.ReadExact(10, buf, 6));
  // After the cut to 3 bytes, a 16-byte read returns 3.
  std::filesystem::resize_file(path, 3);
  EXPECT_EQ(f.ReadAt(0, buf, 16), 3u);
}

// A missing path or a directory fails to open; an unopened reader reads 0 bytes and reports size
// -1.
TEST(SharedFile, OpensOnlyExistingRegularFiles) {
  TempDir dir;
  SharedFile f;
  EXPECT_FALSE(f.Open(dir / "missing"));
  EXPECT_FALSE(f.Open(dir.Path()));
  EXPECT_EQ(f.ReadAt(0, nullptr, 0), 0u);
  EXPECT_EQ(f.Size(), -1);
}

TEST(DirList, ListsEntriesWithKinds) {
  TempDir dir;
  WriteFileBytes(dir / "a.rur", "x");
  std::filesystem::create_directory(dir / "20121205");
  std::vector<DirEntry> entries;
  ASSERT_TRUE(ListDirectory(dir.Path(), entries));
  // The listing's order is unspecified, hence the comparison as a set.
  std::set<std::pair<std::string, bool>> got;
  for (const auto& e : entries) got.insert({e.name, e.isDirectory});
  EXPECT_EQ(got, (std::set<std::pair<std::string, bool>>{{"a.rur", false}, {"20121205", true}}));
  EXPECT_FALSE(ListDirectory(dir / "missing", entries));
  // A failed listing leaves the vector empty.
  EXPECT_TRUE(entries.empty());
}

}  // namespace
