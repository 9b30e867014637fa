// fuzz_seeds DIR: writes the seed inputs of every fuzz target, built from the
// same fixtures as the tests, as DIR/<target>/<n>. scripts/fuzz.sh starts
// each target from them.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dbserver_config.h"
#include "dbserver_protocol.h"

namespace {

using Seed = std::vector<uint8_t>;

Seed Text(const std::string& s) { return Seed(s.begin(), s.end()); }

Seed Le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

Seed Cat(std::initializer_list<Seed> parts) {
  Seed out;
  for (const Seed& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Version word, root area of 1024 bytes, four values.
Seed SystemConfig(uint32_t version, const std::string& root, size_t keep = SIZE_MAX) {
  Seed area(1024, 0);
  std::memcpy(area.data(), root.data(), std::min(root.size(), area.size()));
  Seed out = Cat({Le32(version), area, Le32(1), Le32(2), Le32(240), Le32(160)});
  if (keep < out.size()) out.resize(keep);
  return out;
}

// A logon answer body as the stand-in server builds it for a small site.
Seed AnswerBody() {
  DbServerConfig config;
  std::string error;
  ParseDbServerConfig(R"({"header": "Zaderire DB", "users": [{"user": "admin", "password": "admin1234"}],
    "servers": [{"text1": "Entry one", "serverName": "Harbour Gate", "address": "127.0.0.1", "port": 9100,
                 "text3": "", "text4": "",
                 "subEntries": [{"name": "Quay Cam", "port": ""}, {"name": "Yard Cam", "port": "9101"}]},
                {"text1": "둘", "serverName": "북문 Nord", "address": "10.1.2.3", "port": 9200,
                 "text3": "x", "text4": "y", "subEntries": [{"name": "카메라 1", "port": "9201"}]}]})",
                      config, error);
  const uint8_t nonce[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  return BuildAnswerBody(config, nonce, DbServerFaults{});
}

// The saved logon target's odd first byte: the rest is the deciphered content.
Seed PlainSavedLogon(const std::string& user, const std::string& password) {
  Seed plain(1, 1);
  const Seed text = Cat({Text(user), Seed(1, 0), Text(password), Seed(1, 0)});
  plain.insert(plain.end(), text.begin(), text.end());
  plain.resize(1 + (text.size() / 16 + 1) * 16, 0);
  return plain;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
    std::fprintf(stderr, "usage: fuzz_seeds DIR\nwrites DIR/<fuzz target>/<n> for every fuzz target\n");
    return argc == 2 ? 0 : 2;
  }
  const std::string dir = argv[1];
  const Seed whole = Le32(0xFFFFFFFFu);  // the patching targets: keep the base input whole
  const std::vector<std::pair<std::string, std::vector<Seed>>> seeds = {
      {"recording_fuzz", {whole, Cat({whole, Le32(128 + 4 * 30), Seed{0}})}},
      // jpeg_decode_fuzz: the first byte's low bit picks the progressive base.
      {"jpeg_decode_fuzz", {Seed{0}, Seed{1}, Cat({whole, Seed{2, 0, 0xC2}})}},
      {"logon_fuzz", {AnswerBody(), Text("카메라 1"), Seed{}}},
      {"language_config_fuzz", {Text("Korean\n"), Text("  japanese"), Text("English"), Text("\n\n  ")}},
      {"system_config_fuzz",
       {SystemConfig(2, "D:\\Recordings"), SystemConfig(2, std::string(1024, 'R')), SystemConfig(1, "C:\\Old"),
        SystemConfig(2, "E:\\Rec", 4 + 1024 + 4), Seed{2, 0}}},
      {"db_server_config_fuzz",
       {Text("10.0.0.7 18889\n"), Text("dbhost.example 2000"), Text("abcd 18889"), Text("10.0.0.7 -5"),
        Text(std::string(200, 'h') + " 1")}},
      {"saved_logon_fuzz",
       {PlainSavedLogon("admin", "admin1234"), PlainSavedLogon("operator", std::string(40, 'p')),
        Cat({Seed{0}, Seed(32, 0x5A)})}},
  };
  for (const auto& [target, list] : seeds) {
    std::filesystem::create_directories(dir + "/" + target);
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string path = dir + "/" + target + "/" + std::to_string(i);
      FILE* f = std::fopen(path.c_str(), "wb");
      if (!f || std::fwrite(list[i].data(), 1, list[i].size(), f) != list[i].size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", path.c_str());
        return 1;
      }
    }
  }
  return 0;
}
