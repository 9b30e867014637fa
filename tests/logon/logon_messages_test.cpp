// The texts of a failed logon by result code and language.
#include "session/logon_messages.h"

#include <gtest/gtest.h>

namespace {

// The table pins each result code and language to its text: language 0 is English, languages 1 and
// 2 give their own text where one exists, and a code or language with no entry of its own, such as
// Japanese -4 or languages 3 and -1, falls back to the English text, while unknown codes like -7
// and 1 give the internal-error text.
TEST(LogonMessages, ResultTextsByLanguageWithEnglishFallback) {
  const struct {
    int result, language;
    const char* text;
  } cases[] = {
      {-1, 0, "Login information insufficient!"},
      {-2, 0, "Server address not resolved!"},
      {-3, 0, "Connection failure!"},
      {-4, 0, "Communication error!"},
      {-5, 0, "Login incorrect! Please check ID and password."},
      {-6, 0, "Camera list empty!"},
      {-7, 0, "Program internal error!"},
      {1, 0, "Program internal error!"},
      {-1, 1, "로그인 실패. 아이디와 암호를 다시 확인해 주세요."},
      {-3, 1, "서버에 연결할 수 없습니다."},
      {-4, 1, "잘못된 서버입니다."},
      {-6, 1, "등록된 카메라가 없습니다."},
      {-9, 1, "프로그램 내부적인 오류가 있습니다."},
      {-2, 2, "サ-バ-に接續できません。"},
      {-5, 2, "ログイン失敗。 IDとパスワ-ドを確認してもう一度試してください。"},
      {-4, 2, "Communication error!"},  // no Japanese text: English
      {-6, 2, "Camera list empty!"},
      {-9, 2, "Program internal error!"},
      {-5, 3, "Login incorrect! Please check ID and password."},
      {-4, -1, "Communication error!"},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(LogonResultMessage(c.result, c.language), c.text)
        << "result " << c.result << ", language " << c.language;
}

// The question names the server address followed directly by the port in parentheses.
TEST(LogonMessages, LogOffQuestionNamesServerAndPort) {
  EXPECT_EQ(LogOffQuestion("192.168.0.7", 18888),
            "Are you sure you want to log off from DB server: 192.168.0.7(18888)?");
}

}  // namespace
