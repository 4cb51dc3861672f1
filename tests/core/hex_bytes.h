// Writes bytes as two-digit lower-case hex numbers with a blank between them ("83 5c 95 5c"),
// the form in which the text tests state each text's expected Shift-JIS bytes.
#pragma once

#include <cstdio>
#include <string>

namespace tunesafe::testing {

struct TextBytes {
  const char* name;
  const char* text;
  const char* hex;
};

inline std::string HexBytes(const std::string& bytes) {
  std::string hex;
  for (const unsigned char byte : bytes) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02x", byte);
    if (!hex.empty()) hex += ' ';
    hex += digits;
  }
  return hex;
}

}  // namespace tunesafe::testing
