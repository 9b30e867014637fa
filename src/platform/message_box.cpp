/*
 * Sends every message box through one replaceable hook guarded by a mutex.
 */
#include "platform/message_box.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex g_hookMutex;
MessageBoxHook g_hook;
}  // namespace

int ShowMessageBox(const std::string& text, MsgButtons buttons) {
  MessageBoxHook hook;
  {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    // The hook is copied under the lock and called outside it, so a modal hook, or one that
    // installs another hook, does not deadlock.
    hook = g_hook;
  }
  if (hook) return hook(text, buttons);
  std::fprintf(stderr, "message: %s\n", text.c_str());
  return buttons == MsgButtons::YesNo ? IDNO : IDOK;
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  std::swap(g_hook, hook);
  return hook;
}
