#pragma once
// Per-slot recordings: a bound camera's months, the files of the selected day
// and its per-second day map. Camera directories lie under the recording root:
// ROOT\CAMERA\YYYYMMDD\*.rur.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/instant.h"
#include "store/month_data.h"
#include "store/recording_file.h"

constexpr int kSecondsPerDay = 86400;

struct SlotRecordings {
  MonthList months;
  std::vector<RecordingFileEntry> dayFiles;
  std::vector<uint16_t> dayMap = std::vector<uint16_t>(kSecondsPerDay);  // hour*3600+min*60+sec
};

// Rebuilds `rec.months` from ROOT\CAMERA's day directories.
void ListRecordedMonths(const std::string& root, const std::string& cameraDir, SlotRecordings& rec);
// Rebuilds the day's files and day map for `day`; an empty cameraDir (unbound
// slot) leaves no files.
void SearchDay(const std::string& root, const std::string& cameraDir, const Instant& day,
               SlotRecordings& rec);
// Drops the day's files and zeroes the day map.
void ClearDayFiles(SlotRecordings& rec);

// The directory of a camera's day on this machine: ROOT\CAMERA\YYYYMMDD mapped.
std::string DayDirectoryPath(const std::string& root, const std::string& cameraDir, const Instant& day);
// A name ending in ".rur", in any case.
bool IsRecordingFileName(const std::string& name);
// The order of a day's files: case-insensitive byte order of their names,
// ties broken by the exact bytes so that it does not depend on enumeration.
bool DayFileNameLess(const std::string& a, const std::string& b);
