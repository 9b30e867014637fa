/*
 * Picks the client's working directory and changes into it. Drive mappings are anchored first.
 * ChooseWorkDirectory decides among the requested, current and per-user directories.
 * PrepareWorkDirectory seeds the chosen one from the installed data before chdir.
 */
#include "app/client_work_dir.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <filesystem>

#include "config/system_config.h"
#include "platform/drive_assignment.h"
#include "platform/work_directory.h"
#include "session/saved_logon.h"

namespace {
const char kLogoPath[] = "Logo/logo.bmp";
}  // namespace

QString InstalledDataDir() {
  // Looks first for share/roreruv relative to the executable's own directory, so a relocated
  // install finds its own data.
  const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/roreruv"));
  if (QFileInfo(beside).isDir()) return QDir::cleanPath(beside);
  const QString configured = QStringLiteral(RORERUV_DATA_DIR);
  if (QFileInfo(configured).isDir()) return configured;
  return {};
}

bool EnterClientWorkDir(const QString& requested, QString& error) {
  AnchorDriveMappings();
  std::error_code ec;
  const std::string current = std::filesystem::current_path(ec).string();
  const std::string perUser = PerUserWorkDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  const std::string dir = ChooseWorkDirectory(QFile::encodeName(requested).toStdString(), current,
                                              {kLanguageConfigPath, kSavedLogonFileName, kLogoPath}, perUser);
  // Nothing is prepared when no directory was asked for and the current one is kept.
  if (dir == current && requested.isEmpty()) return true;

  std::string why;
  const bool ready = PrepareWorkDirectory(dir, QFile::encodeName(InstalledDataDir()).toStdString(),
                                          {kLanguageConfigPath, kLogoPath}, why);
  if (ready && ::chdir(dir.c_str()) == 0) return true;
  if (ready) why = "cannot enter " + dir;
  error = QString::fromLocal8Bit(why.c_str());
  // A failure is fatal only for an explicit --workdir. Otherwise the text stays in `error` as a
  // warning and the client stays where it was.
  return requested.isEmpty();
}
