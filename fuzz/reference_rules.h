// Slow, obvious readings of the text rules, written from the rules themselves and not from the
// code under test, so that a fuzz target can compare the two.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tunesafe::reference {

inline bool AllOf(const std::string& text, const char* allowed) {
  return !text.empty() && text.find_first_not_of(allowed) == std::string::npos;
}

inline std::string WithoutLeadingZeros(const std::string& digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

// A settings value as a signed 32-bit integer, or nothing when the text does not read as one:
// "0x"/"0X" at the start of a text longer than two characters stands for "$"; blanks; a sign;
// then "$", "x", "X", "0x" or "0X" and at most 32 bits of hexadecimal digits (the sign has no
// effect, the bits are taken as they are), or else decimal digits within the 32-bit range.
inline std::optional<std::int32_t> Integer(std::string text) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text = "$" + text.substr(2);
  }
  std::size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  std::string rest = text.substr(start);
  bool negative = false;
  if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) {
    negative = rest[0] == '-';
    rest = rest.substr(1);
  }
  for (const std::string prefix : {"0x", "0X", "$", "x", "X"}) {
    if (rest.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = rest.substr(prefix.size());
    if (!AllOf(digits, "0123456789abcdefABCDEF")) return std::nullopt;
    const std::string significant = WithoutLeadingZeros(digits);
    if (significant.size() > 8) return std::nullopt;
    return static_cast<std::int32_t>(std::stoul(significant, nullptr, 16));
  }
  if (!AllOf(rest, "0123456789")) return std::nullopt;
  const std::string significant = WithoutLeadingZeros(rest);
  if (significant.size() > 10) return std::nullopt;
  const long long magnitude = std::stoll(significant);
  const long long value = negative ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// The arguments of a command line by the platform's rule. The line is first cut into raw
// tokens: a double quote opens or closes a quoted stretch, and outside one, blanks and control
// characters (bytes up to 0x20) separate. Each token loses its quotes. A token made of
// quote pairs alone is skipped; any other token that comes out empty ends the list.
inline std::vector<std::string> Arguments(const std::string& line) {
  std::vector<std::string> tokens;
  bool quoted = false;
  bool in_token = false;
  for (const char c : line) {
    const bool separator = !quoted && static_cast<unsigned char>(c) <= 0x20;
    if (separator) {
      in_token = false;
      continue;
    }
    if (!in_token) tokens.emplace_back();
    in_token = true;
    tokens.back() += c;
    if (c == '"') quoted = !quoted;
  }
  std::vector<std::string> arguments;
  for (const std::string& token : tokens) {
    std::string content;
    for (const char c : token) {
      if (c != '"') content += c;
    }
    if (!content.empty()) {
      arguments.push_back(content);
      continue;
    }
    if (token.size() % 2 == 0) continue;  // "" or """": nothing but pairs
    break;
  }
  return arguments;
}

}  // namespace tunesafe::reference
