#pragma once
// The client's command line: --help, --version, --workdir DIR and
// --drive X=DIR (repeatable). Parsing needs no QApplication, so the help and
// the version answer without a window system.
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class CommandLine {
 public:
  CommandLine();

  // Parses `arguments` (the first is the program). False on a usage error,
  // with ErrorText() saying what is wrong.
  bool Parse(const QStringList& arguments);

  bool HelpRequested() const;
  bool VersionRequested() const;
  // The --workdir directory; empty when not given.
  QString WorkDir() const;
  // The --drive mappings in command-line order, letters upper-case.
  const std::vector<std::pair<char, QString>>& Drives() const { return drives_; }

  QString ErrorText() const { return error_; }
  // The whole --help text.
  QString HelpText() const;
  // "Roreruv VERSION"
  static QString VersionText();

 private:
  QCommandLineParser parser_;
  QCommandLineOption help_;
  QCommandLineOption version_;
  QCommandLineOption workDir_;
  QCommandLineOption drive_;
  std::vector<std::pair<char, QString>> drives_;
  QString error_;
};
