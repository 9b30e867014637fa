#pragma once
// The texts the operator sees for a failed logon, by result code and language
// (0 English, 1 Korean, 2 Japanese; other languages and missing texts fall
// back to English). UTF-8.
#include <string>

const char* LogonResultMessage(int result, int language);

// "Are you sure you want to log off from DB server: <address>(<port>)?"
std::string LogOffQuestion(const std::string& address, int port);
