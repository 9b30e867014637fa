/*
 * Stores and loads the operator's user name and password in a small file enciphered with AES-128
 * under a fixed key. StoreSavedLogon builds the zero-separated plain text, enciphers it block by
 * block and writes it readable by the owner only. LoadSavedLogon reads it back with a size limit,
 * deciphers and tokenises it, and removes the file in every case once the open succeeded.
 * DecipherSavedLogon does the parsing and never reads beyond the whole blocks it deciphered.
 */
#include "session/saved_logon.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "session/aes.h"

const uint8_t kSavedLogonKey[16] = {0x0A, 0x07, 0x60, 0x19, 0x2D, 0x49, 0x7F, 0x3C,
                                    0xD2, 0x38, 0x09, 0x4C, 0x1B, 0xE6, 0x00, 0x1E};

namespace {

constexpr size_t kBlock = 16;

// Matches space, \t, \n, \v, \f and \r, as isspace does in the C locale, without depending on the
// current locale.
bool IsSpace(uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The first whitespace-delimited token at or after `from`; a zero byte ends
// the text as it would end a C string.
bool TokenAt(const std::vector<uint8_t>& text, size_t from, std::string& token) {
  // The scan stops at a 0 byte as well as at the buffer end, so the padding zeros after the
  // password end the text.
  size_t i = from;
  while (i < text.size() && text[i] != 0 && IsSpace(text[i])) ++i;
  if (i >= text.size() || text[i] == 0) return false;
  const size_t start = i;
  while (i < text.size() && text[i] != 0 && !IsSpace(text[i])) ++i;
  token.assign(reinterpret_cast<const char*>(text.data()) + start, i - start);
  return true;
}

// close may change errno; restoring it keeps the errno of a failed write or fchmod for the caller.
void CloseKeepingErrno(int fd) {
  const int saved = errno;
  ::close(fd);
  errno = saved;
}

}  // namespace

std::vector<uint8_t> BuildSavedLogonPlain(const std::string& userName,
                                          const std::string& password) {
  // The +2 counts the two zero terminators, and the size is always rounded up past `used`. For
  // example, u = 5 and p = 8 give used = 15 and one 16-byte block, while used = 16 gives two
  // blocks.
  const size_t used = userName.size() + password.size() + 2;
  std::vector<uint8_t> plain((used / kBlock + 1) * kBlock, 0);
  std::copy(userName.begin(), userName.end(), plain.begin());
  std::copy(password.begin(), password.end(), plain.begin() + userName.size() + 1);
  return plain;
}

std::vector<uint8_t> EncipherSavedLogon(const std::string& userName, const std::string& password,
                                        const uint8_t key[16]) {
  std::vector<uint8_t> data = BuildSavedLogonPlain(userName, password);
  // With the 2048-byte limit, u + p up to 2045 fits (used = 2047, 128 blocks); anything larger
  // gives the empty result.
  if (data.size() > kSavedLogonMaxSize) return {};
  uint8_t keyCopy[16];
  std::copy(key, key + 16, keyCopy);
  for (size_t offset = 0; offset < data.size(); offset += kBlock) {
    uint8_t plain[16];
    std::copy(data.begin() + offset, data.begin() + offset + kBlock, plain);
    AesEcbBlock(plain, data.data() + offset, keyCopy, 1);
  }
  return data;
}

size_t DecipherSavedLogon(const uint8_t* data, size_t size, std::string& userName,
                          std::string& password, const uint8_t key[16]) {
  // A null pointer or fewer than 16 bytes gives no block, which returns 0 and leaves both strings
  // as they are.
  const size_t blocks = data ? size / kBlock : 0;
  if (blocks == 0) return 0;
  uint8_t keyCopy[16];
  std::copy(key, key + 16, keyCopy);
  std::vector<uint8_t> text(blocks * kBlock);
  for (size_t b = 0; b < blocks; ++b) {
    uint8_t cipher[16];
    std::copy(data + b * kBlock, data + (b + 1) * kBlock, cipher);
    AesEcbBlock(text.data() + b * kBlock, cipher, keyCopy, 0);
  }
  std::string user, pass;
  TokenAt(text, 0, user);
  // The password search starts at user.size() + 1, the offset just after the name's 0 byte in the
  // layout BuildSavedLogonPlain writes.
  TokenAt(text, user.size() + 1, pass);
  // The block count is returned even when no token was found, so a file that deciphers to zeros
  // loads as an empty user name and password.
  userName = user;
  password = pass;
  return blocks;
}

SavedLogonStatus LoadSavedLogon(const std::string& path, std::string& userName,
                                std::string& password) {
  // Non-blocking, so that a FIFO in the file's place cannot hang the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // A file that cannot be opened is not removed.
  if (fd < 0) return SavedLogonStatus::kNoFile;

  SavedLogonStatus status = SavedLogonStatus::kReadFailed;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    const size_t size = static_cast<size_t>(st.st_size);
    // A file over 2048 bytes is never read into memory.
    if (size > kSavedLogonMaxSize) {
      // Not a file we write: it is not read at all.
      status = SavedLogonStatus::kNotDeciphered;
    } else {
      std::vector<uint8_t> data(size);
      size_t got = 0;
      while (got < size) {
        // pread works from explicit offsets and retries on EINTR. A 0 return (for example, a file
        // that shrank) leaves got short, and the status stays kReadFailed.
        const ssize_t rc = ::pread(fd, data.data() + got, size - got, static_cast<off_t>(got));
        if (rc < 0 && errno == EINTR) continue;
        if (rc <= 0) break;
        got += static_cast<size_t>(rc);
      }
      if (got == size) {
        status = DecipherSavedLogon(data.data(), got, userName, password) > 0
                     ? SavedLogonStatus::kLoaded
                     : SavedLogonStatus::kNotDeciphered;
      }
    }
  }
  ::close(fd);
  // Removal happens for every status once the open succeeded, including kReadFailed and
  // kNotDeciphered.
  std::remove(path.c_str());
  return status;
}

int StoreSavedLogon(const std::string& path, const std::string& userName,
                    const std::string& password) {
  const std::vector<uint8_t> data = EncipherSavedLogon(userName, password);
  if (data.empty()) return 0;
  // O_NOFOLLOW makes the open fail when the final path component is a symbolic link; O_TRUNC drops
  // any earlier content.
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) return 0;
  // A file that existed before keeps its mode through O_CREAT: narrow it.
  bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
  size_t put = 0;
  while (ok && put < data.size()) {
    const ssize_t rc = ::write(fd, data.data() + put, data.size() - put);
    if (rc < 0 && errno == EINTR) continue;
    if (rc <= 0) {
      ok = false;
      break;
    }
    put += static_cast<size_t>(rc);
  }
  CloseKeepingErrno(fd);
  // A failed fchmod or write removes the file, so no partial content is left.
  if (!ok) std::remove(path.c_str());
  return ok ? 1 : 0;
}
