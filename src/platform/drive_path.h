#pragma once
// Maps the DOS paths that the recording system stores ("C:\Zaderire\...") onto
// this machine: drive letter X becomes the directory named by the environment
// variable RORERUV_DRIVE_X when it is set, else /mnt/x; backslashes become
// slashes. Paths without a drive letter only get their backslashes turned.
#include <string>

std::string MapDosPath(const std::string& path);
// Joins two path pieces with the DOS separator, as the recording system does.
std::string JoinDosPath(const std::string& a, const std::string& b);
