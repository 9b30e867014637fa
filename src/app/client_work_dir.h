#pragma once
// Moves the client into the directory it keeps its files in (see
// platform/work_directory.h): the --workdir directory, the current directory
// when it holds the client's files, or the per-user directory, seeded from the
// installed share/roreruv. Call after the QApplication exists and after the
// drive mappings are set (relative ones are anchored first).
#include <QString>

// False with `error` when the directory cannot be made or entered; a failure
// of the per-user directory alone is a warning (in `error`) and the client
// stays where it was started.
bool EnterClientWorkDir(const QString& requested, QString& error);

// The installed defaults: share/roreruv beside the executable's bin, else the
// configured install prefix's; empty when neither exists.
QString InstalledDataDir();
