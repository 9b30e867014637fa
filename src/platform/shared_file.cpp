/*
 * Wraps one read-only descriptor for files that another process may still be writing. Open admits
 * only regular files. ReadAt calls pread repeatedly until the count is met, the file ends, or a
 * non-EINTR error occurs. Size asks fstat on every call, so growth or cutting shows at once.
 * ReadWholeFile and ReadFileStart each open a temporary SharedFile, size a string, read from
 * offset 0 and shrink the string to the bytes that arrived.
 */
#include "platform/shared_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

SharedFile::~SharedFile() { Close(); }

SharedFile::SharedFile(SharedFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

// Without the self check, Close would shut this descriptor and the copy would then store the -1
// that Close left, losing the file.
SharedFile& SharedFile::operator=(SharedFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

bool SharedFile::Open(const std::string& path) {
  Close();
  // O_NONBLOCK: opening a FIFO found among the recordings must not wait for
  // a writer; it is refused below, and reads of regular files ignore the flag.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void SharedFile::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

size_t SharedFile::ReadAt(uint64_t offset, void* buffer, size_t count) const {
  if (fd_ < 0) return 0;
  size_t done = 0;
  auto* out = static_cast<char*>(buffer);
  while (done < count) {
    const uint64_t at = offset + done;
    // pread takes a signed off_t, so an offset past INT64_MAX would turn negative; the read stops
    // short there instead.
    if (at > static_cast<uint64_t>(INT64_MAX)) break;
    const ssize_t n = ::pread(fd_, out + done, count - done, static_cast<off_t>(at));
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

int64_t SharedFile::Size() const {
  if (fd_ < 0) return -1;
  struct stat st{};
  if (::fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

bool ReadWholeFile(const std::string& path, std::string& contents, size_t maxBytes) {
  SharedFile f;
  if (!f.Open(path)) return false;
  const int64_t size = f.Size();
  if (size < 0 || static_cast<uint64_t>(size) > maxBytes) return false;
  contents.resize(static_cast<size_t>(size));
  // The file may shrink between fstat and the read, so the second resize keeps only what arrived:
  // a size of 100 with 60 bytes read leaves 60. Growth after fstat is not read.
  contents.resize(f.ReadAt(0, contents.data(), contents.size()));
  return true;
}

bool ReadFileStart(const std::string& path, std::string& contents, size_t maxBytes) {
  SharedFile f;
  if (!f.Open(path)) return false;
  contents.resize(maxBytes);
  // A 1000-byte file read with maxBytes 4096 ends as a 1000-byte string.
  contents.resize(f.ReadAt(0, contents.data(), contents.size()));
  return true;
}
