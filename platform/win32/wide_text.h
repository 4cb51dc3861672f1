// Conversions between the byte texts of a code page (the ANSI one, UTF-8) and the UTF-16 of the
// wide API and of COM.
#pragma once

#include <windows.h>

#include <string>

namespace tunesafe {

std::wstring WideFrom(UINT code_page, const std::string& text);
std::string BytesFrom(UINT code_page, const std::wstring& text);

inline std::wstring WideFromUtf8(const std::string& text) { return WideFrom(CP_UTF8, text); }
inline std::string Utf8FromWide(const std::wstring& text) { return BytesFrom(CP_UTF8, text); }

}  // namespace tunesafe
