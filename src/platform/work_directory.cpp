#include "platform/work_directory.h"

#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

std::string PerUserWorkDirectory(const char* xdgDataHome, const char* home) {
  // A relative XDG_DATA_HOME is ignored, as desktops do: it would depend on
  // the directory the client happens to start in.
  if (xdgDataHome && xdgDataHome[0] == '/') return (fs::path(xdgDataHome) / "roreruv").string();
  if (home && home[0] == '/') return (fs::path(home) / ".local/share/roreruv").string();
  return {};
}

std::string ChooseWorkDirectory(const std::string& requested, const std::string& current,
                                const std::vector<std::string>& markers, const std::string& perUser) {
  if (!requested.empty()) return requested;
  std::error_code ec;
  for (const std::string& marker : markers)
    if (fs::exists(fs::path(current) / marker, ec)) return current;
  return perUser.empty() ? current : perUser;
}

bool PrepareWorkDirectory(const std::string& dir, const std::string& dataDir,
                          const std::vector<std::string>& defaults, std::string& error) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  std::error_code statError;  // a path that cannot be examined is no directory, not an exception
  if (!fs::is_directory(dir, statError)) {
    error = "cannot make the directory " + dir + (ec ? ": " + ec.message() : ": not a directory");
    return false;
  }
  for (const std::string& relative : defaults) {
    const fs::path target = fs::path(dir) / relative;
    const fs::path source = fs::path(dataDir) / relative;
    if (fs::exists(fs::symlink_status(target, ec)) || dataDir.empty() || !fs::is_regular_file(source, ec)) continue;
    fs::create_directories(target.parent_path(), ec);
    // Copy beside the target and rename, so an interrupted copy leaves no
    // half file that the next start would keep.
    const fs::path partial = target.string() + ".part" + std::to_string(::getpid());
    if (!fs::copy_file(source, partial, fs::copy_options::overwrite_existing, ec)) {
      error = "cannot copy " + source.string() + " to " + target.string() + ": " + ec.message();
      fs::remove(partial, ec);
      return false;
    }
    fs::rename(partial, target, ec);
    if (ec) {
      error = "cannot copy " + source.string() + " to " + target.string() + ": " + ec.message();
      fs::remove(partial, ec);
      return false;
    }
  }
  return true;
}
