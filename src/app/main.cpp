#include <QApplication>

#include "app/roreruv_app.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Roreruv"));
  // Where QSettings keeps what the operator chose (~/.config/Roreruv/).
  QApplication::setOrganizationName(QStringLiteral("Roreruv"));
  CRoreruvApp theApp;
  return theApp.InitInstance();
}
