/*
 * Wraps QCommandLineParser with the client's four options and adds checks the parser does not
 * make: no positional arguments, at most one non-empty --workdir, and every --drive value a valid
 * drive assignment. The help text is the parser's own with a fixed usage line and an epilogue on
 * the working directory, drives and exit status.
 */
#include "app/command_line.h"

#include "platform/drive_assignment.h"

namespace {
const char kDescription[] =
    "Searches and plays back the recordings of a Zaderire CCTV recording system.";

const char kEpilogue[] =
    "\n"
    "Working directory:\n"
    "  The client keeps Language.cfg, SearchLoginInfo.cfg and Logo/logo.bmp in its\n"
    "  working directory. Started in a directory that holds any of them, it stays\n"
    "  there; otherwise it runs in $XDG_DATA_HOME/roreruv (~/.local/share/roreruv),\n"
    "  made on first start with the default Language.cfg and logo. --workdir DIR\n"
    "  chooses another directory, made and seeded the same way.\n"
    "\n"
    "Drives:\n"
    "  The recording system names its files by DOS paths (C:\\Zaderire.cfg,\n"
    "  C:\\ZaderireDB.cfg and the recording root in it). Drive letter X maps to the\n"
    "  directory in $RORERUV_DRIVE_X, else to /mnt/x; --drive X=DIR sets it.\n"
    "\n"
    "Exit status: 0 when the client was closed or the help shown, 1 when there is\n"
    "no display or the working directory cannot be used, 2 on a usage error.\n";
}  // namespace

CommandLine::CommandLine()
    : help_(QStringList{QStringLiteral("h"), QStringLiteral("?"), QStringLiteral("help")},
            QStringLiteral("Show this help and exit.")),
      version_(QStringList{QStringLiteral("v"), QStringLiteral("version")},
               QStringLiteral("Show the version and exit.")),
      workDir_(QStringLiteral("workdir"), QStringLiteral("Run in <dir> (made when missing)."), QStringLiteral("dir")),
      drive_(QStringLiteral("drive"), QStringLiteral("Map drive letter X to DIR, like RORERUV_DRIVE_X=DIR."),
             QStringLiteral("X=DIR")) {
  parser_.setApplicationDescription(QString::fromLatin1(kDescription));
  parser_.addOption(help_);
  parser_.addOption(version_);
  parser_.addOption(workDir_);
  parser_.addOption(drive_);
}

bool CommandLine::Parse(const QStringList& arguments) {
  // Cleared so that results never carry over between Parse calls on one object.
  drives_.clear();
  error_.clear();
  if (!parser_.parse(arguments)) {
    error_ = parser_.errorText();
    return false;
  }
  // Any positional argument is refused; only the first one is named in the error.
  if (!parser_.positionalArguments().isEmpty()) {
    error_ = QStringLiteral("Unexpected argument '%1'.").arg(parser_.positionalArguments().first());
    return false;
  }
  const QStringList workDirs = parser_.values(workDir_);
  // values() returns one entry per occurrence, so this catches a repeated --workdir as well as one
  // given an empty value.
  if (workDirs.size() > 1 || (workDirs.size() == 1 && workDirs.first().isEmpty())) {
    error_ = QStringLiteral("--workdir takes one non-empty directory.");
    return false;
  }
  // Each --drive occurrence is checked in order. The first one ParseDriveAssignment rejects ends
  // parsing, and its text is put in the error.
  for (const QString& value : parser_.values(drive_)) {
    char letter = 0;
    std::string dir;
    if (!ParseDriveAssignment(value.toStdString(), letter, dir)) {
      error_ = QStringLiteral("Bad drive mapping '%1': expected X=DIR with a drive letter X.").arg(value);
      return false;
    }
    drives_.emplace_back(letter, QString::fromStdString(dir));
  }
  return true;
}

bool CommandLine::HelpRequested() const { return parser_.isSet(help_); }

bool CommandLine::VersionRequested() const { return parser_.isSet(version_); }

QString CommandLine::WorkDir() const { return parser_.value(workDir_); }

QString CommandLine::HelpText() const {
  // The parser names the program by its path, or by a placeholder before a
  // QApplication exists: name it plainly.
  QString text = parser_.helpText();
  // Replaces the parser's first line, its usage line, with a fixed one. mid from the first newline
  // keeps everything after it.
  text = QStringLiteral("Usage: roreruv [options]") + text.mid(text.indexOf(QLatin1Char('\n')));
  return text + QString::fromLatin1(kEpilogue);
}

// RORERUV_VERSION is a string-literal macro from the build, joined to the prefix at compile time.
QString CommandLine::VersionText() { return QStringLiteral("Roreruv " RORERUV_VERSION); }
