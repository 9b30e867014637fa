/*
 * Installs a hook that shows each message as a modal QMessageBox over the active window and maps
 * its buttons to the dialog result codes.
 */
#include "platform/qt_message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include "platform/message_box.h"

void InstallQtMessageBox() {
  SetMessageBoxHook([](const std::string& text, MsgButtons buttons) {
    // With no active window, the box has no parent.
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QStringLiteral("Zaderire Search View"));
    box.setText(QString::fromStdString(text));
    if (buttons == MsgButtons::YesNo) {
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(QMessageBox::Yes);
      // Any outcome other than Yes, including closing the box, gives IDNO.
      return box.exec() == QMessageBox::Yes ? int(IDYES) : int(IDNO);
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return int(IDOK);
  });
}
