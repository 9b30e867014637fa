/*
 * Finds a camera's recordings on disk. ListRecordedMonths turns the camera directory's eight-digit
 * subdirectory names into month and day entries. SearchDay loads the header of every .rur file in
 * one day directory, ORs each file's second flags into the day map and sorts the files by name.
 * ClearDayFiles releases them, and DayDirectoryPath builds the YYYYMMDD path that SearchDay reads.
 */
#include "store/slot_recordings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/dir_list.h"
#include "platform/drive_path.h"

namespace {

bool AllDigits(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

bool IsRecordingFileName(const std::string& name) {
  if (name.size() < 4) return false;
  const std::string ext = name.substr(name.size() - 4);
  return ext[0] == '.' && std::tolower(static_cast<unsigned char>(ext[1])) == 'r' &&
         std::tolower(static_cast<unsigned char>(ext[2])) == 'u' &&
         std::tolower(static_cast<unsigned char>(ext[3])) == 'r';
}

// Compares lowered bytes over the common length, so "ab" sorts before "ABC" because it is shorter.
// Only names that match apart from case fall through to the exact comparison, where "A.rur" comes
// before "a.rur".
bool DayFileNameLess(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

namespace {

std::string DayDirectoryName(const Instant& day) {
  char name[16];
  // The modulo keeps each field within its width, so the name is at most 8 digits plus the
  // terminator in 16 bytes.
  std::snprintf(name, sizeof name, "%04d%02d%02d", day.wYear % 10000, day.wMonth % 100, day.wDay % 100);
  return name;
}

}  // namespace

std::string DayDirectoryPath(const std::string& root, const std::string& cameraDir, const Instant& day) {
  return MapDosPath(JoinDosPath(JoinDosPath(root, cameraDir), DayDirectoryName(day)));
}

void ListRecordedMonths(const std::string& root, const std::string& cameraDir, SlotRecordings& rec) {
  rec.months.clear();
  if (cameraDir.empty()) return;
  std::vector<DirEntry> entries;
  ListDirectory(MapDosPath(JoinDosPath(root, cameraDir)), entries);
  for (const DirEntry& e : entries) {
    if (!e.isDirectory || e.name.size() != 8 || !AllDigits(e.name)) continue;
    // The first six digits (YYYYMM) form the month key and the last two the day; the earlier
    // checks make both stoi calls safe.
    const int month = std::stoi(e.name.substr(0, 6));
    const int day = std::stoi(e.name.substr(6, 2));
    InsertMonthDay(rec.months, month, day);  // ignores days outside 1-31
  }
}

void SearchDay(const std::string& root, const std::string& cameraDir, const Instant& day,
               SlotRecordings& rec) {
  // The map is zeroed before any early return, so an unbound camera or a missing directory leaves
  // an empty day.
  rec.dayMap.assign(kSecondsPerDay, 0);
  rec.dayFiles.clear();
  if (cameraDir.empty()) return;

  const std::string dir = DayDirectoryPath(root, cameraDir, day);
  std::vector<DirEntry> entries;
  if (!ListDirectory(dir, entries)) return;
  for (const DirEntry& e : entries) {
    if (e.isDirectory || !IsRecordingFileName(e.name)) continue;
    auto entry = LoadFileEntry(dir + "/" + e.name, day, e.name);
    if (!entry) continue;
    // Capacity grows 64 entries at a time, not by the vector's own growth factor.
    if (rec.dayFiles.size() == rec.dayFiles.capacity()) rec.dayFiles.reserve(rec.dayFiles.size() + 64);
    const int base = entry->start.wHour * 3600;
    // Files of the same hour (other prefixes or restarts) OR their flags together, so a second is
    // marked when any file has frames there. For example, hour 13 fills entries 46800-50399.
    for (int i = 0; i < 3600; ++i) rec.dayMap[base + i] |= entry->SecondFlags(i);
    rec.dayFiles.push_back(std::move(*entry));
  }
  // All files share the directory, so ordering by file name orders by
  // prefix, then start time.
  std::stable_sort(rec.dayFiles.begin(), rec.dayFiles.end(),
                   [&](const RecordingFileEntry& a, const RecordingFileEntry& b) {
                     // Cutting off the shared directory leaves "/name" for each path, so only the
                     // names are compared.
                     return DayFileNameLess(a.path.substr(dir.size()), b.path.substr(dir.size()));
                   });
}

void ClearDayFiles(SlotRecordings& rec) {
  rec.dayFiles.clear();
  rec.dayFiles.shrink_to_fit();
  rec.dayMap.assign(kSecondsPerDay, 0);
}
