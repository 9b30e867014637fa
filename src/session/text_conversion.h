#pragma once
// Conversion of the DB server's UTF-8 texts to the client's text code set.
#include <cstddef>
#include <string>

// Longest text kept from the answer, in bytes after conversion.
constexpr size_t kMaxAnswerTextBytes = 255;

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// code points above U+10FFFF).
bool IsValidUtf8(const char* text, size_t length);

// The process's text code set: the code set of the current character-type
// locale, with the plain C locale (7-bit ASCII, a subset) taken as UTF-8.
const char* AnsiCodeSet();

// Converts the `length` bytes at `source` (the text before its 0 byte) for the
// client. Empty when length <= 0. Pure 7-bit text is copied as it is. Other
// text must be valid UTF-8 and is converted to AnsiCodeSet(); an invalid text
// or a character the code set cannot hold gives the empty text. The result is
// cut to at most kMaxAnswerTextBytes bytes on a character boundary.
void Utf8ToAnsi(std::string& target, const char* source, int length);

// As Utf8ToAnsi, converting to the named iconv code set.
void Utf8ToCodeSet(std::string& target, const char* source, int length, const char* codeSet);
