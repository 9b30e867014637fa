#pragma once
// A fresh directory under the system temp directory, removed with its contents
// when the object goes. Path() has no trailing slash.
#include <string>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  // Path() + "/" + relative
  std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

 private:
  std::string path_;
};

// Writes `bytes` to `path`, creating parent directories.
void WriteFileBytes(const std::string& path, const std::string& bytes);
