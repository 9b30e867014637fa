#pragma once
// Watches the construction of the QApplication. When no window system can be
// reached Qt ends the process with an abort and a page of advice; while a
// guard lives, that becomes one line on stderr and exit code 1. The other
// messages Qt gives meanwhile are held back and passed on when the guard goes,
// so a start that works prints what it always printed.
#include <QtGlobal>

class NoDisplayGuard {
 public:
  NoDisplayGuard();
  ~NoDisplayGuard();
  NoDisplayGuard(const NoDisplayGuard&) = delete;
  NoDisplayGuard& operator=(const NoDisplayGuard&) = delete;

  // What the client prints when it has no display.
  static const char* Message();
};
