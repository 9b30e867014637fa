/*
 * Records every message box through a swapped-in hook and puts back the previous hook when
 * destroyed.
 */
#include "message_box_recorder.h"

MessageBoxRecorder::MessageBoxRecorder(int answerValue) : answer(answerValue) {
  // The lambda reads `answer` at each call, so a test may change the answer after construction.
  previous_ = SetMessageBoxHook([this](const std::string& text, MsgButtons b) {
    texts.push_back(text);
    buttons.push_back(b);
    return answer;
  });
}

MessageBoxRecorder::~MessageBoxRecorder() { SetMessageBoxHook(previous_); }
