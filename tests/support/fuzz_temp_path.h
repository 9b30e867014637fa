#pragma once
// Where a fuzz target writes its input as a file: memory-backed /dev/shm when
// there is one (a disk-backed /tmp can cost milliseconds per write, which
// would slow a fuzzer a hundredfold), else /tmp. One path per process.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

inline std::string FuzzTempPath(const std::string& name) {
  struct stat st {};
  const std::string dir = (::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode)) ? "/dev/shm" : "/tmp";
  return dir + "/" + name + "." + std::to_string(::getpid());
}
