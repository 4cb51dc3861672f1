// Text conversions of the stand-in: the automation interface speaks UTF-16, the state file and
// the log UTF-8.
#pragma once

#include <string>

#include "platform/win32/wide_text.h"

namespace itunes_standin {

using tunesafe::Utf8FromWide;
using tunesafe::WideFromUtf8;

// `text` in lower case, for the comparisons iTunes makes without regard to case.
std::wstring Lowered(const std::wstring& text);

}  // namespace itunes_standin
