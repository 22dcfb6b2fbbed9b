#pragma once
// JSON text of the tool's reports, for other programs.

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

namespace pellora::pooltool {

// A JSON string of bytes: quotes, backslashes and control bytes escaped; other bytes as they
// are (pool text is in the PC character set, so ids and file names are what is written here).
inline std::string jsonString(std::string_view text) {
  std::string json = "\"";
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (code < 0x20 || code >= 0x7f) {
      std::array<char, 8> escape{};
      std::snprintf(escape.data(), escape.size(), "\\u%04x", code);
      json += escape.data();
    } else {
      json += c;
    }
  }
  return json + "\"";
}

}  // namespace pellora::pooltool
