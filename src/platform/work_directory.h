#pragma once
// Where the client runs. It keeps its language file, saved logon and logo
// relative to its working directory; a site that starts it in a directory
// holding them keeps that, and a client started from a desktop menu (in the
// home directory) gets a directory of its own per user, seeded with the
// installed defaults.
#include <string>
#include <vector>

// $XDG_DATA_HOME/roreruv when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/roreruv; empty when neither gives one. Either argument
// may be null.
std::string PerUserWorkDirectory(const char* xdgDataHome, const char* home);

// `requested` (from --workdir) when it is not empty; else `current` when it
// holds any of `markers` (paths relative to it); else `perUser`, or `current`
// when `perUser` is empty.
std::string ChooseWorkDirectory(const std::string& requested, const std::string& current,
                                const std::vector<std::string>& markers, const std::string& perUser);

// Makes `dir` with its parents when missing and copies each of `defaults`
// (paths relative to `dataDir`) that `dir` lacks from `dataDir`, keeping the
// relative path; files already there are never touched. A default missing from
// `dataDir` is skipped. A copy appears whole or not at all. False, with
// `error`, when `dir` cannot be made or is no directory, or a copy fails.
bool PrepareWorkDirectory(const std::string& dir, const std::string& dataDir,
                          const std::vector<std::string>& defaults, std::string& error);
