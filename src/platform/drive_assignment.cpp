/*
 * Parses command-line drive assignments and stores each one, absolute and normalised, in a
 * per-letter environment variable. AnchorDriveMappings rewrites relative values already in the
 * environment the same way.
 */
#include "platform/drive_assignment.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace {
std::string VariableOf(char letter) { return std::string("RORERUV_DRIVE_") + letter; }

std::string Absolute(const std::string& dir) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
  // When the path cannot be made absolute it is kept as given.
  return ec ? dir : absolute.lexically_normal().string();
}
}  // namespace

bool ParseDriveAssignment(const std::string& text, char& letter, std::string& dir) {
  // Three characters at least means DIR is non-empty, so "C=" is refused.
  if (text.size() < 3 || text[1] != '=') return false;
  const char c = text[0];
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  dir = text.substr(2);
  return true;
}

void SetDriveMapping(char letter, const std::string& dir) {
  ::setenv(VariableOf(letter).c_str(), Absolute(dir).c_str(), 1);
}

void AnchorDriveMappings() {
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const char* value = std::getenv(VariableOf(letter).c_str());
    // Only non-empty relative values are rewritten; absolute and empty ones stay as they are.
    if (value && *value && value[0] != '/') SetDriveMapping(letter, value);
  }
}
