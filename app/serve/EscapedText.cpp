/*
 * Escapes text byte by byte, and shortens long text for logs by cutting it before escaping.
 */
#include "app/serve/EscapedText.hpp"

#include <cstdio>

namespace tarmac {

std::string EscapedText(std::string_view text) {
  std::string quoted;
  // Unsigned, so bytes from 0x80 up are not taken for control characters and UTF-8 passes
  // unchanged.
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\t':
        quoted += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\x%02x", c);
          quoted += escape;
        } else {
          quoted += static_cast<char>(c);
        }
    }
  }
  return quoted;
}

std::string LogText(std::string_view text, std::size_t most) {
  if (text.size() <= most) return EscapedText(text);
  // Cutting first never splits an escape, but 200 newlines still come out as 400 characters.
  return EscapedText(text.substr(0, most)) + "... (" + std::to_string(text.size() - most) +
         " more bytes)";
}

}  // namespace tarmac
