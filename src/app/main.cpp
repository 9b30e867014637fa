#include <QApplication>
#include <QCommandLineParser>

#include <cstring>
#include <memory>

#include "app/roreruv_app.h"

namespace {

// The client takes no arguments; --help and --version answer and exit, also
// where no display can be opened.
void AnswerCommandLine(const QCoreApplication& app) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Searches and plays back the recordings of the recording system.\n"
      "Reads Language.cfg and SearchLoginInfo.cfg in the working directory and the\n"
      "system's configuration on drive C (RORERUV_DRIVE_C, else /mnt/c)."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.process(app);
}

bool AsksForHelpOrVersion(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    for (const char* option : {"-h", "--help", "-?", "--help-all", "-v", "--version"})
      if (std::strcmp(argv[i], option) == 0) return true;
  return false;
}

void NameApplication() {
  QCoreApplication::setApplicationName(QStringLiteral("Roreruv"));
  QCoreApplication::setApplicationVersion(QStringLiteral(RORERUV_VERSION));
  // Where QSettings keeps what the operator chose (~/.config/Roreruv/).
  QCoreApplication::setOrganizationName(QStringLiteral("Roreruv"));
}

}  // namespace

int main(int argc, char** argv) {
  if (AsksForHelpOrVersion(argc, argv)) {
    QCoreApplication app(argc, argv);
    NameApplication();
    AnswerCommandLine(app);  // exits
    return 0;
  }
  QApplication app(argc, argv);
  NameApplication();
  AnswerCommandLine(app);  // an unknown option exits with a message
  CRoreruvApp theApp;
  return theApp.InitInstance();
}
