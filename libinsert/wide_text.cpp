/*
 * Thin wrappers over the platform conversions, plus the hex formatting used for persistent-id
 * keys.
 */
#include "libinsert/wide_text.h"

#include <cstdio>

#include "platform/win32/wide_text.h"

namespace libinsert {

std::wstring WideFromAnsi(const std::string& text) { return tunesafe::WideFrom(CP_ACP, text); }

std::wstring WideFromUtf8(const std::string& text) { return tunesafe::WideFromUtf8(text); }

std::string Utf8(const std::wstring& text) { return tunesafe::Utf8FromWide(text); }

// Copies each UTF-16 unit into a wchar_t, which is also 16 bits on Windows, so no conversion takes
// place.
std::wstring Wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

std::string Hex16(std::uint64_t value) {
  // Holds 16 digits plus the terminating zero, so 255 gives "00000000000000ff".
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace libinsert
