// Text conversions of the stand-in: the automation interface speaks UTF-16, the state file and
// the log UTF-8.
#pragma once

#include <string>

namespace itunes_standin {

std::string Utf8FromWide(const std::wstring& text);
std::wstring WideFromUtf8(const std::string& text);

// `text` in lower case, for the comparisons iTunes makes without regard to case.
std::wstring Lowered(const std::wstring& text);

}  // namespace itunes_standin
