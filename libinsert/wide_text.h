// Conversions between the texts the tool meets: Shift-JIS command lines, UTF-16 for the
// automation interface and the database, UTF-8 in its own files.
#pragma once

#include <cstdint>
#include <string>

namespace libinsert {

std::wstring WideFromAnsi(const std::string& text);
std::wstring WideFromUtf8(const std::string& text);
std::string Utf8(const std::wstring& text);
std::wstring Wide(const std::u16string& text);

// 16 lower-case hex digits.
std::string Hex16(std::uint64_t value);

}  // namespace libinsert
