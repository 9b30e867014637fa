/*
 * Lists one directory through POSIX opendir/readdir and marks which entries are directories.
 */
#include "platform/dir_list.h"

#include <dirent.h>
#include <sys/stat.h>

bool ListDirectory(const std::string& path, std::vector<DirEntry>& entries) {
  entries.clear();
  DIR* dir = ::opendir(path.c_str());
  if (!dir) return false;
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    DirEntry entry{name, false};
    // d_type is used when the file system sets it. For unknown entries and symlinks, stat follows
    // the link, so a link to a directory counts as one. A failed stat leaves the entry a file.
    if (e->d_type == DT_DIR) {
      entry.isDirectory = true;
    } else if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      struct stat st{};
      if (::stat((path + "/" + name).c_str(), &st) == 0) entry.isDirectory = S_ISDIR(st.st_mode);
    }
    entries.push_back(std::move(entry));
  }
  ::closedir(dir);
  return true;
}
