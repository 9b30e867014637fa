#include "dbserver_config.h"

#include <arpa/inet.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/shared_file.h"

namespace {

constexpr size_t kMaxCount = 127;

// A missing or null field gives an empty string; a field of another JSON type makes get throw a
// json exception, which the parser's catch turns into the error message.
std::string StringField(const nlohmann::json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return std::string();
  return it->get<std::string>();
}

}  // namespace

bool DbServerConfig::Accepts(const std::string& user, const std::string& password) const {
  for (const auto& u : users)
    if (u.user == user && u.password == password) return true;
  return false;
}

bool ParseDbServerConfig(const std::string& json, DbServerConfig& config, std::string& error) {
  DbServerConfig parsed;
  try {
    const auto root = nlohmann::json::parse(json);
    if (!root.is_object()) {
      error = "the configuration is not a JSON object";
      return false;
    }
    parsed.header = StringField(root, "header");
    // value() with an empty array as the default lets a missing "users" or "servers" key mean an
    // empty list rather than an error.
    for (const auto& u : root.value("users", nlohmann::json::array()))
      parsed.users.push_back({StringField(u, "user"), StringField(u, "password")});

    for (const auto& s : root.value("servers", nlohmann::json::array())) {
      DbServerEntry entry;
      entry.text1 = StringField(s, "text1");
      entry.serverName = StringField(s, "serverName");
      entry.text3 = StringField(s, "text3");
      entry.text4 = StringField(s, "text4");
      const std::string address = StringField(s, "address");
      in_addr parsedAddress;
      if (inet_pton(AF_INET, address.c_str(), &parsedAddress) != 1) {
        error = "server address is not a dotted IPv4 address: " + address;
        return false;
      }
      std::memcpy(entry.address, &parsedAddress.s_addr, 4);
      // A missing port becomes 0; a port that is not a number throws and is reported through the
      // catch.
      const int port = s.value("port", 0);
      if (port < 0 || port > 65535) {
        error = "server port out of range";
        return false;
      }
      entry.port = static_cast<uint16_t>(port);
      for (const auto& sub : s.value("subEntries", nlohmann::json::array()))
        entry.subEntries.push_back({StringField(sub, "name"), StringField(sub, "port")});
      // The limit is checked only after every sub-entry has been collected, and the servers limit
      // only after the whole array has been read.
      if (entry.subEntries.size() > kMaxCount) {
        error = "more than 127 sub-entries in one server";
        return false;
      }
      parsed.servers.push_back(std::move(entry));
    }
    if (parsed.servers.size() > kMaxCount) {
      error = "more than 127 servers";
      return false;
    }
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
    return false;
  }
  config = std::move(parsed);
  return true;
}

bool LoadDbServerConfig(const std::string& path, DbServerConfig& config, std::string& error) {
  std::string text;
  if (!ReadWholeFile(path, text)) {
    error = "cannot read " + path;
    return false;
  }
  return ParseDbServerConfig(text, config, error);
}
