#pragma once
// Installs the program's message-box hook: a modal QMessageBox titled
// "Zaderire Search View" with OK, or Yes and No.
void InstallQtMessageBox();
