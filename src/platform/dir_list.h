#pragma once
// Directory enumeration: the entries of one directory, without "." and "..".
// A directory that cannot be read gives an empty list and false.
#include <string>
#include <vector>

struct DirEntry {
  std::string name;
  bool isDirectory = false;
};

bool ListDirectory(const std::string& path, std::vector<DirEntry>& entries);
