/*
 * Lowers a copy of the text with CharLowerBuffW, skipping the call when it is empty.
 */
#include "tools/itunes_standin/text.h"

#include <windows.h>

namespace itunes_standin {

std::wstring Lowered(const std::wstring& text) {
  std::wstring lowered(text);
  if (!lowered.empty()) CharLowerBuffW(lowered.data(), static_cast<DWORD>(lowered.size()));
  return lowered;
}

}  // namespace itunes_standin
