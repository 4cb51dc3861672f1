/*
 * Both conversions use the two-call pattern. A first call with no buffer returns the length
 * needed, and a second call fills a string of exactly that size.
 */
#include "platform/win32/wide_text.h"

namespace tunesafe {

std::wstring WideFrom(UINT code_page, const std::string& text) {
  const int size = static_cast<int>(text.size());
  // Passing the explicit size means no terminating zero is counted. A length of 0, from empty
  // input or a failed conversion, gives an empty string.
  const int length = MultiByteToWideChar(code_page, 0, text.data(), size, nullptr, 0);
  std::wstring wide(length, L'\0');
  MultiByteToWideChar(code_page, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string BytesFrom(UINT code_page, const std::wstring& text) {
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(code_page, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string bytes(length, '\0');
  WideCharToMultiByte(code_page, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

}  // namespace tunesafe
