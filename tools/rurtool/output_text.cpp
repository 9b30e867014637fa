/*
 * Prepares outside text for printing. TerminalText replaces C0, DEL and UTF-8-encoded C1 control
 * bytes with '?', and JsonText dumps indented JSON, replacing invalid UTF-8 instead of throwing.
 */
#include "output_text.h"

#include <nlohmann/json.hpp>

std::string TerminalText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      out += '?';
    } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      out += '?';  // U+0080-U+009F: the C1 controls, CSI among them
      // Skips the continuation byte, so each two-byte C1 sequence becomes a single '?'.
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string JsonText(const nlohmann::json& value) {
  return value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}
