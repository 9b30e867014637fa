// The saved logon file: its layout and cipher, reading it back (always
// deleting it) and writing it for its owner only.
#include "session/saved_logon.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "session/aes.h"
#include "temp_dir.h"

namespace {

// Writes each byte as two lowercase hex digits, high half first, so the ciphertext can be compared
// with a literal.
std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Keeps embedded zero bytes, which the layout checks rely on.
std::string AsString(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// The content is the user name, a zero byte, the password, a zero byte, then zero padding up to
// whole 16-byte blocks; for example 7 + 8 + 2 = 17 bytes spill into a second block, giving 32.
TEST(SavedLogonLayout, FileIsWholeBlocksWithRoomForBothZeroBytes) {
  const struct {
    size_t user, password, fileSize;
  } cases[] = {{5, 9, 32},  // 5 + 9 + 2 = 16 needs a second block
               {6, 7, 16},  {0, 0, 16}, {7, 8, 32}, {20, 25, 48}};
  for (const auto& c : cases) {
    const std::string user(c.user, 'u'), password(c.password, 'p');
    const std::vector<uint8_t> plain = BuildSavedLogonPlain(user, password);
    ASSERT_EQ(plain.size(), c.fileSize) << c.user << " + " << c.password;
    EXPECT_EQ(EncipherSavedLogon(user, password).size(), c.fileSize);
    const std::string expected = user + '\0' + password + '\0';
    // Past the second zero byte every remaining byte must be zero padding.
    EXPECT_EQ(AsString(plain).substr(0, expected.size()), expected);
    EXPECT_EQ(AsString(plain).substr(expected.size()),
              std::string(c.fileSize - expected.size(), '\0'));
  }
}

// Any change to the key, the padding or the block order changes this literal.
TEST(SavedLogonLayout, BlocksAreEncipheredUnderTheFileKey) {
  // Reference ciphertext from an independent AES-128-ECB implementation.
  EXPECT_EQ(Hex(EncipherSavedLogon("admin", "admin1234")),
            "7870b768098c85fc13d436efadc349cf3f389605588166b6779b84008802b9ae");
}

// 2048 bytes, 128 blocks, is the largest file; content that would need more yields an empty vector
// rather than a cut one.
TEST(SavedLogonLayout, ContentBeyondTheLargestFileIsRefused) {
  // u + p + 2 = 2047 still fits 128 blocks; one more byte would need 129.
  EXPECT_EQ(EncipherSavedLogon(std::string(1000, 'u'), std::string(1045, 'p')).size(), 2048u);
  EXPECT_TRUE(EncipherSavedLogon(std::string(1000, 'u'), std::string(1046, 'p')).empty());
}

// Reading back cuts tokens at whitespace, not at the zero bytes, so a space inside either value
// shortens what comes back.
TEST(SavedLogonDecipher, TokensComeBackCutAtWhitespace) {
  const struct {
    const char* user;
    const char* password;
    const char* userBack;
    const char* passwordBack;
  } cases[] = {
      {"admin", "admin1234", "admin", "admin1234"},
      {"ad min", "secret", "ad", "min"},      // the password scan starts inside the name
      {"operator", "pass word", "operator", "pass"},
      {"", "secret", "", "secret"},           // scan from offset 1 finds the password
      {"", "", "", ""},
      {"관리자", "암호", "관리자", "암호"},  // UTF-8 bytes are no whitespace
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> file = EncipherSavedLogon(c.user, c.password);
    std::string user = "stale", password = "stale";
    // The return value counts deciphered blocks, for example 2 for a 32-byte file.
    EXPECT_EQ(DecipherSavedLogon(file.data(), file.size(), user, password), file.size() / 16);
    EXPECT_EQ(user, c.userBack) << "user '" << c.user << "'";
    EXPECT_EQ(password, c.passwordBack) << "user '" << c.user << "'";
  }
}

TEST(SavedLogonDecipher, OnlyWholeBlocksAreDecipheredAndNothingPastThem) {
  std::string user = "kept", password = "kept";
  const std::vector<uint8_t> file = EncipherSavedLogon("admin", "pw");
  // Fifteen bytes hold no whole block: the result is 0 and both outputs keep their old values.
  EXPECT_EQ(DecipherSavedLogon(file.data(), 15, user, password), 0u);
  EXPECT_EQ(user, "kept");
  EXPECT_EQ(password, "kept");

  // One block with no zero byte and no whitespace: the name is the whole
  // block and the password scan starts past its end.
  uint8_t key[16], plain[16], cipher[32];
  // The block is enciphered by hand so the test controls every plain byte.
  std::copy(kSavedLogonKey, kSavedLogonKey + 16, key);
  std::fill(plain, plain + 16, 'A');
  AesEcbBlock(plain, cipher, key, 1);
  std::fill(cipher + 16, cipher + 32, 0xEE);  // a partial second block is ignored
  // 31 bytes hold one whole block and 15 bytes of a second; only the first is counted.
  EXPECT_EQ(DecipherSavedLogon(cipher, 31, user, password), 1u);
  EXPECT_EQ(user, std::string(16, 'A'));
  EXPECT_EQ(password, "");
}

// Each test gets its own temporary directory, and the outputs start as "untouched" so a test can
// see whether a load wrote them.
class SavedLogonFileTest : public ::testing::Test {
 protected:
  std::string Path() const { return dir / kSavedLogonFileName; }
  TempDir dir;
  std::string user = "untouched", password = "untouched";
};

// Whatever the outcome, the load removes the file: empty gives kReadFailed, 15 bytes or more than
// 2048 give kNotDeciphered, and any whole-block content up to 2048 bytes loads, since nothing
// checks which key enciphered it.
TEST_F(SavedLogonFileTest, EveryReadDeletesTheFile) {
  const std::vector<uint8_t> good = EncipherSavedLogon("admin", "admin1234");
  const struct {
    const char* what;
    std::string bytes;
    SavedLogonStatus status;
  } cases[] = {
      {"empty", "", SavedLogonStatus::kReadFailed},
      {"15 bytes", std::string(15, 'x'), SavedLogonStatus::kNotDeciphered},
      {"larger than 2048 bytes", AsString(good) + std::string(2048, 'x'),
       SavedLogonStatus::kNotDeciphered},
      {"2048 bytes", AsString(good) + std::string(2016, '\0'), SavedLogonStatus::kLoaded},
      {"a partial block after the first", AsString(good).substr(0, 20), SavedLogonStatus::kLoaded},
      {"enciphered under another key", std::string(32, '\x5A'), SavedLogonStatus::kLoaded},
  };
  for (const auto& c : cases) {
    WriteFileBytes(Path(), c.bytes);
    EXPECT_EQ(LoadSavedLogon(Path(), user, password), c.status) << c.what;
    EXPECT_FALSE(Exists(Path())) << c.what;
  }
}

TEST_F(SavedLogonFileTest, LoadedFileGivesBothTokens) {
  // A store returns 1 on success.
  ASSERT_EQ(StoreSavedLogon(Path(), "admin", "admin1234"), 1);
  EXPECT_EQ(LoadSavedLogon(Path(), user, password), SavedLogonStatus::kLoaded);
  EXPECT_EQ(user, "admin");
  EXPECT_EQ(password, "admin1234");
  // The first load already removed the file, so the second finds none.
  EXPECT_EQ(LoadSavedLogon(Path(), user, password), SavedLogonStatus::kNoFile);
}

// An ordinary open of a FIFO would wait for a writer; here the load fails at once, still removes
// it and leaves the outputs alone.
TEST_F(SavedLogonFileTest, AFifoInTheFilesPlaceIsNotWaitedFor) {
  ASSERT_EQ(::mkfifo(Path().c_str(), 0600), 0);
  EXPECT_EQ(LoadSavedLogon(Path(), user, password), SavedLogonStatus::kReadFailed);
  EXPECT_FALSE(Exists(Path()));
  EXPECT_EQ(user, "untouched");
}

TEST_F(SavedLogonFileTest, WrittenFileIsForItsOwnerOnly) {
  // A zero umask and an old 0666 file show that the 0600 mode comes from the store itself, not
  // from the process mask or the old file's mode.
  const mode_t oldMask = ::umask(0);
  WriteFileBytes(Path(), "older content");
  ::chmod(Path().c_str(), 0666);
  const int stored = StoreSavedLogon(Path(), "admin", "admin1234");
  ::umask(oldMask);
  ASSERT_EQ(stored, 1);
  struct stat st {};
  ASSERT_EQ(::stat(Path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // 5 + 9 + 2 = 16 bytes need two blocks, so 32 bytes replace the older content.
  EXPECT_EQ(st.st_size, 32);
}

// Every failed store returns 0 and leaves no file behind.
TEST_F(SavedLogonFileTest, WriteFailuresLeaveNoFile) {
  // A directory in the file's place cannot be opened for writing.
  std::filesystem::create_directory(Path());
  EXPECT_EQ(StoreSavedLogon(Path(), "admin", "admin1234"), 0);
  std::filesystem::remove(Path());
  // Content too long for the largest file.
  EXPECT_EQ(StoreSavedLogon(Path(), std::string(1500, 'u'), std::string(1500, 'p')), 0);
  EXPECT_FALSE(Exists(Path()));
  // A symbolic link is not followed.
  const std::string target = dir / "elsewhere";
  std::filesystem::create_symlink(target, Path());
  EXPECT_EQ(StoreSavedLogon(Path(), "admin", "admin1234"), 0);
  // The link's target is never created.
  EXPECT_FALSE(Exists(target));
}

}  // namespace
