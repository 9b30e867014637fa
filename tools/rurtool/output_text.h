#pragma once
// What rurtool prints comes partly from outside: names of files and
// directories (any bytes, e.g. a camera named in a legacy code page) and texts
// from a DB server. These make such text safe to print.
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// `text` with every control character (C0, DEL, and C1 as UTF-8) replaced by
// '?', so a name or a server text cannot send escape sequences to the
// terminal or break a line or a tab-separated field. Other bytes stay.
std::string TerminalText(std::string_view text);

// `value` as indented JSON; bytes that are not UTF-8 become U+FFFD instead of
// aborting the dump.
std::string JsonText(const nlohmann::json& value);
