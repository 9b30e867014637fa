/*
 * Maps logon result codes to operator texts through a fixed table, with one fallback entry for any
 * code the table lacks, and builds the log-off question.
 */
#include "session/logon_messages.h"

namespace {

struct ResultTexts {
  int result;
  const char* english;
  const char* korean;    // null: English
  const char* japanese;  // null: English
};

constexpr const char* kKoreanCheckId = "로그인 실패. 아이디와 암호를 다시 확인해 주세요.";
constexpr const char* kJapaneseCheckId =
    "ログイン失敗。 IDとパスワ-ドを確認してもう一度試してください。";
constexpr const char* kKoreanNoServer = "서버에 연결할 수 없습니다.";
constexpr const char* kJapaneseNoServer = "サ-バ-に接續できません。";

// Covers codes -1 to -6; an entry with a null localised text falls back to its English text in
// LogonResultMessage.
constexpr ResultTexts kResultTexts[] = {
    {-1, "Login information insufficient!", kKoreanCheckId, kJapaneseCheckId},
    {-2, "Server address not resolved!", kKoreanNoServer, kJapaneseNoServer},
    {-3, "Connection failure!", kKoreanNoServer, kJapaneseNoServer},
    {-4, "Communication error!", "잘못된 서버입니다.", nullptr},
    {-5, "Login incorrect! Please check ID and password.", kKoreanCheckId, kJapaneseCheckId},
    {-6, "Camera list empty!", "등록된 카메라가 없습니다.", nullptr},
};
constexpr ResultTexts kOtherResult = {0, "Program internal error!",
                                      "프로그램 내부적인 오류가 있습니다.", nullptr};

}  // namespace

const char* LogonResultMessage(int result, int language) {
  const ResultTexts* texts = &kOtherResult;
  // A linear search over the six entries; an unknown code such as 0 or -7 keeps kOtherResult.
  for (const ResultTexts& t : kResultTexts)
    if (t.result == result) texts = &t;
  // Language 1 picks Korean, 2 Japanese, anything else English. For example, result -4 with
  // language 2 has no Japanese text, so "Communication error!" is returned.
  const char* localised = language == 1 ? texts->korean : language == 2 ? texts->japanese : nullptr;
  return localised ? localised : texts->english;
}

std::string LogOffQuestion(const std::string& address, int port) {
  return "Are you sure you want to log off from DB server: " + address + "(" +
         std::to_string(port) + ")?";
}
