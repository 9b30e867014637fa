#pragma once
// The one way the program shows a message box. The program installs a hook
// that opens a Qt message box; tests install a recorder that keeps the texts
// and gives a chosen answer. Without a hook the text goes to stderr and the
// answer is OK (or No for a question).
#include <functional>
#include <string>

enum class MsgButtons { Ok, YesNo };
enum DialogResult : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

using MessageBoxHook = std::function<int(const std::string& text, MsgButtons buttons)>;

// Shows `text` (UTF-8) and returns IDOK, IDYES or IDNO.
int ShowMessageBox(const std::string& text, MsgButtons buttons = MsgButtons::Ok);
// Installs a hook and returns the previous one (empty for none).
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);
