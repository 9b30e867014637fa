/*
 * Turns rurtool's command-line text into what the recording store takes: a camera directory path
 * is split into a root and a camera name, a YYYYMMDD day and HH:MM:SS times become Instants, and
 * times are formatted back for printing. LoadDay chains the split and the day parse, printing to
 * stderr and stopping at the first bad argument, and only then runs SearchDay.
 */
#include "store_args.h"

#include <cstdio>
#include <filesystem>

#include "output_text.h"

bool SplitCameraDir(const std::string& cameraDir, std::string& root, std::string& camera) {
  // Trailing slashes are trimmed from a copy because filename() of "a/b/" is empty. The size > 1
  // test keeps a lone "/", which then fails on its empty filename.
  std::string path = cameraDir;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const std::filesystem::path p(path);
  camera = p.filename().string();
  if (camera.empty() || camera == "." || camera == "..") return false;
  // A bare name such as "Main" has no parent, so the root becomes the current directory.
  root = p.has_parent_path() ? p.parent_path().string() : ".";
  return true;
}

bool ParseDayArg(const std::string& text, Instant& day) {
  if (!ParseDay(text, day)) return false;
  // The parsed date is rebuilt through MakeInstant at hour 3, and a zero year afterwards counts as
  // failure.
  day = MakeInstant(day.wYear, day.wMonth, day.wDay, 3);
  return day.wYear != 0;
}

bool ParseTimeArg(const std::string& text, const Instant& day, Instant& t) {
  t = day;
  if (!ParseTimeOfDay(text, t)) return false;
  t = MakeInstant(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
  return t.wYear != 0;
}

std::string FormatTime(const Instant& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", t.wHour % 100, t.wMinute % 100, t.wSecond % 100,
                t.wMilliseconds % 1000);
  return text;
}

std::string SecondText(int s) {
  char text[16];
  // For example, 3725 gives 01:02:05.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
  return text;
}

bool LoadDay(const std::string& cameraDir, const std::string& dayText, SlotRecordings& rec, Instant& day) {
  std::string root, camera;
  if (!SplitCameraDir(cameraDir, root, camera)) {
    std::fprintf(stderr, "rurtool: not a camera directory: %s\n", TerminalText(cameraDir).c_str());
    return false;
  }
  if (!ParseDayArg(dayText, day)) {
    std::fprintf(stderr, "rurtool: not a day (YYYYMMDD): %s\n", TerminalText(dayText).c_str());
    return false;
  }
  SearchDay(root, camera, day, rec);
  return true;
}
