#pragma once
// Installs itself as the message box hook for its lifetime, keeps every text
// shown and answers with `answer`.
#include <string>
#include <vector>

#include "platform/message_box.h"

class MessageBoxRecorder {
 public:
  explicit MessageBoxRecorder(int answer = IDOK);
  ~MessageBoxRecorder();
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  std::vector<std::string> texts;
  std::vector<MsgButtons> buttons;
  int answer;

 private:
  MessageBoxHook previous_;
};
