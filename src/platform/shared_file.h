#pragma once
// Read-only access to a file that another process (the recorder) may still be
// writing or cutting. Reads are positioned (pread) and report how many bytes
// really arrived; a recording is never memory-mapped. Move-only; closes itself.
#include <cstddef>
#include <cstdint>
#include <string>

class SharedFile {
 public:
  SharedFile() = default;
  ~SharedFile();
  SharedFile(SharedFile&& other) noexcept;
  SharedFile& operator=(SharedFile&& other) noexcept;
  SharedFile(const SharedFile&) = delete;
  SharedFile& operator=(const SharedFile&) = delete;

  // Opens an existing regular file read-only; the path is taken as it is
  // (callers map DOS paths first). False when it cannot be opened.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  // Reads up to `count` bytes at absolute `offset`; returns the number read
  // (short at end of file or on an error).
  size_t ReadAt(uint64_t offset, void* buffer, size_t count) const;
  // True only when all `count` bytes were read.
  bool ReadExact(uint64_t offset, void* buffer, size_t count) const {
    return ReadAt(offset, buffer, count) == count;
  }
  // Current size, -1 on error.
  int64_t Size() const;

 private:
  int fd_ = -1;
};

// Reads a whole small file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& contents, size_t maxBytes = 1 << 20);
// Reads at most the first `maxBytes` bytes of a file, however long it is;
// false when it cannot be opened. Like every open here, a FIFO, device or
// directory in the file's place is refused at once instead of blocking.
bool ReadFileStart(const std::string& path, std::string& contents, size_t maxBytes);
