#include <QApplication>
#include <QFile>
#include <cstdio>
#include <memory>

#include "app/client_work_dir.h"
#include "app/command_line.h"
#include "app/no_display_guard.h"
#include "app/roreruv_app.h"
#include "platform/drive_assignment.h"

namespace {

QStringList ArgumentsOf(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

// --help and --version; -1 when neither was asked for.
int AnswerHelpOrVersion(const CommandLine& commandLine) {
  if (commandLine.HelpRequested()) {
    std::fputs(qPrintable(commandLine.HelpText()), stdout);
    return 0;
  }
  if (commandLine.VersionRequested()) {
    std::printf("%s\n", qPrintable(CommandLine::VersionText()));
    return 0;
  }
  return -1;
}

void NameApplication() {
  QCoreApplication::setApplicationName(QStringLiteral("Roreruv"));
  QCoreApplication::setApplicationVersion(QStringLiteral(RORERUV_VERSION));
  // Where QSettings keeps what the operator chose (~/.config/Roreruv/).
  QCoreApplication::setOrganizationName(QStringLiteral("Roreruv"));
}

}  // namespace

int main(int argc, char** argv) {
  NameApplication();
  // The help and the version answer before a window system is needed. A
  // command line this cannot parse may hold Qt's own options (-platform ...),
  // so it is judged again once the QApplication has taken those.
  {
    CommandLine early;
    if (early.Parse(ArgumentsOf(argc, argv))) {
      const int answered = AnswerHelpOrVersion(early);
      if (answered >= 0) return answered;
    }
  }

  std::unique_ptr<QApplication> app;
  {
    NoDisplayGuard guard;
    app = std::make_unique<QApplication>(argc, argv);
  }
  // The desktop entry this client belongs to (window grouping on Wayland).
  QGuiApplication::setDesktopFileName(QStringLiteral("org.roreruv.roreruv"));

  CommandLine commandLine;
  if (!commandLine.Parse(QApplication::arguments())) {
    std::fprintf(stderr, "roreruv: %s\nTry 'roreruv --help'.\n", qPrintable(commandLine.ErrorText()));
    return 2;
  }
  const int answered = AnswerHelpOrVersion(commandLine);
  if (answered >= 0) return answered;

  for (const auto& [letter, dir] : commandLine.Drives()) SetDriveMapping(letter, QFile::encodeName(dir).toStdString());
  QString error;
  if (!EnterClientWorkDir(commandLine.WorkDir(), error)) {
    std::fprintf(stderr, "roreruv: %s\n", qPrintable(error));
    return 1;
  }
  if (!error.isEmpty()) std::fprintf(stderr, "roreruv: %s; staying in the current directory\n", qPrintable(error));

  CRoreruvApp theApp;
  return theApp.InitInstance();
}
