#pragma once
// Drive mappings given on the command line ("--drive C=/srv/site/C"). They
// set the same environment variable RORERUV_DRIVE_X that the path mapping
// reads, so both ways behave alike.
#include <string>

// "X=DIR": a letter A-Z (either case), '=', a non-empty DIR. On success sets
// `letter` upper-case and `dir`.
bool ParseDriveAssignment(const std::string& text, char& letter, std::string& dir);

// Sets RORERUV_DRIVE_<letter> to `dir`, made absolute against the current
// directory.
void SetDriveMapping(char letter, const std::string& dir);

// Makes every RORERUV_DRIVE_A..Z that holds a relative path absolute against
// the current directory, so the mappings survive a change of directory.
void AnchorDriveMappings();
