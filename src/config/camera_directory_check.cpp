#include "config/camera_directory_check.h"

#include "config/video_server.h"

namespace {

// The first character of `text` that cannot stand in a directory name, as it
// is to be shown; empty when there is none.
std::string ForbiddenCharacter(std::string_view text) {
  for (const char c : text) {
    if (c == '/') return "'/'";
    if (c == '\\') return "'\\'";
    if (c == '\0') return "a NUL byte";
  }
  return {};
}

}  // namespace

// The directory name is "[server] name": with neither part holding a
// separator or a NUL it is one plain name (never empty, "." or "..").
std::string CameraDirectoryProblem(const CVideoServer& record) {
  if (auto c = ForbiddenCharacter(record.m_strServerName); !c.empty()) return "server name contains " + c;
  if (auto c = ForbiddenCharacter(record.m_strName); !c.empty()) return "camera name contains " + c;
  return {};
}
