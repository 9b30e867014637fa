#pragma once
// Argument helpers shared by the recording subcommands of rurtool.
#include <string>

#include "platform/instant.h"
#include "store/slot_recordings.h"

// Splits a camera directory path ("SITE/Zaderire/[Gate] Main") into the root
// and the camera directory name the store code takes; false when it names no
// directory entry.
bool SplitCameraDir(const std::string& cameraDir, std::string& root, std::string& camera);
// "YYYYMMDD" -> that day at 03:00:00.000, as the calendar passes it.
bool ParseDayArg(const std::string& text, Instant& day);
// "HH:MM:SS[.mmm]" on `day`.
bool ParseTimeArg(const std::string& text, const Instant& day, Instant& t);
// "HH:MM:SS.mmm"
std::string FormatTime(const Instant& t);
// Second `s` of a day as "HH:MM:SS".
std::string SecondText(int s);
// Searches the day like the client does; false (with a message on stderr)
// when the arguments are bad.
bool LoadDay(const std::string& cameraDir, const std::string& dayText, SlotRecordings& rec,
             Instant& day);
