#pragma once
// What the stand-in DB server announces and whom it lets in, read from JSON:
// {"header": "...", "users": [{"user": "...", "password": "..."}],
//  "servers": [{"text1": "...", "serverName": "...", "address": "a.b.c.d",
//               "port": 9100, "text3": "", "text4": "",
//               "subEntries": [{"name": "...", "port": "9101"}]}]}
#include <cstdint>
#include <string>
#include <vector>

struct DbServerSubEntry {
  std::string name;
  std::string port;  // decimal digits or empty, sent as text
};

struct DbServerEntry {
  std::string text1;
  std::string serverName;  // text 2
  uint8_t address[4] = {0, 0, 0, 0};
  uint16_t port = 0;
  std::string text3;
  std::string text4;
  std::vector<DbServerSubEntry> subEntries;
};

struct DbServerUser {
  std::string user;
  std::string password;
};

struct DbServerConfig {
  std::string header;
  std::vector<DbServerUser> users;
  std::vector<DbServerEntry> servers;

  bool Accepts(const std::string& user, const std::string& password) const;
};

// Parses the JSON text; false with a message in `error` when it is malformed
// or names more than 127 servers or sub-entries (the counts are signed bytes).
bool ParseDbServerConfig(const std::string& json, DbServerConfig& config, std::string& error);
bool LoadDbServerConfig(const std::string& path, DbServerConfig& config, std::string& error);
