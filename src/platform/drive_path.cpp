/*
 * Converts stored DOS paths to local ones and joins DOS path pieces.
 */
#include "platform/drive_path.h"

#include <cctype>
#include <cstdlib>

std::string MapDosPath(const std::string& path) {
  std::string rest = path;
  std::string prefix;
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    const std::string var = std::string("RORERUV_DRIVE_") + letter;
    const char* mapped = std::getenv(var.c_str());
    if (mapped && *mapped) {
      prefix = mapped;
    } else {
      // With the variable unset or empty, drive C maps to /mnt/c.
      prefix = std::string("/mnt/") + static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    }
    rest = path.substr(2);
    while (!prefix.empty() && prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
    // A drive-relative path such as "C:foo" gets a slash, giving /mnt/c/foo.
    if (!rest.empty() && rest[0] != '\\' && rest[0] != '/') rest = "/" + rest;
  }
  for (char& c : rest)
    if (c == '\\') c = '/';
  return prefix + rest;
}

std::string JoinDosPath(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  // No separator is added after one that is already there, so "C:\" and "x" give "C:\x".
  if (a.back() == '\\' || a.back() == '/') return a + b;
  return a + "\\" + b;
}
