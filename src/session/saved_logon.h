#pragma once
// The saved logon file: user name and password, each followed by a zero byte,
// zero-padded to whole 16-byte blocks and enciphered block by block with
// AES-128 under a key built into the program. Reading a saved logon always
// deletes the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Name of the file in the working directory.
inline constexpr const char* kSavedLogonFileName = "SearchLoginInfo.cfg";
// Largest file we write and the largest we accept when reading.
inline constexpr size_t kSavedLogonMaxSize = 2048;

// The fixed file key.
extern const uint8_t kSavedLogonKey[16];

// The plain content: user, 0, password, 0, zeros up to
// floor((u + p + 2) / 16) + 1 blocks.
std::vector<uint8_t> BuildSavedLogonPlain(const std::string& userName, const std::string& password);
// The plain content enciphered under `key`. Empty when it would exceed
// kSavedLogonMaxSize.
std::vector<uint8_t> EncipherSavedLogon(const std::string& userName, const std::string& password,
                                        const uint8_t key[16] = kSavedLogonKey);

// Deciphers the whole 16-byte blocks of `data` (a trailing partial block is
// ignored) and takes the user name (first whitespace-delimited token) and the
// password (first token from one byte past the user name's length). Never
// looks past the deciphered blocks. Returns the number of blocks; 0 leaves
// both strings untouched.
size_t DecipherSavedLogon(const uint8_t* data, size_t size, std::string& userName,
                          std::string& password, const uint8_t key[16] = kSavedLogonKey);

enum class SavedLogonStatus {
  kNoFile,          // the file does not exist or cannot be opened
  kReadFailed,      // empty, not a regular file, or a short read
  kNotDeciphered,   // read, but no whole block, or larger than kSavedLogonMaxSize
  kLoaded,          // user name and password taken from it
};

// Reads and deciphers the file at `path`, then deletes it whatever happened
// (when it existed). On kLoaded fills `userName` and `password`.
SavedLogonStatus LoadSavedLogon(const std::string& path, std::string& userName,
                                std::string& password);

// Writes the enciphered file at `path`, readable and writable by its owner
// only. Returns 1 on success, 0 when it could not be created or written (or
// the content would exceed kSavedLogonMaxSize; nothing is left behind then).
int StoreSavedLogon(const std::string& path, const std::string& userName,
                    const std::string& password);
