#include "libinsert/itunes/itunes_version.h"

#include <cwctype>

#include "libinsert/itunes/automation.h"

namespace libinsert {
namespace {

// The first persistent ids came with 7.7.
constexpr long kFirstMajor = 7;
constexpr long kFirstMinor = 7;

// The number at `*at` of `text`, moving past it; -1 when there is none.
long NumberAt(const std::wstring& text, size_t* at) {
  long number = -1;
  while (*at < text.size() && std::iswdigit(text[*at]) && number < 100000) {
    number = (number < 0 ? 0 : number * 10) + (text[*at] - L'0');
    ++*at;
  }
  return number;
}

}  // namespace

bool GivesPersistentIds(const std::wstring& version) {
  size_t at = 0;
  const long major = NumberAt(version, &at);
  if (major < 0) return false;
  long minor = 0;
  if (at < version.size()) {
    if (version[at] != L'.') return false;
    ++at;
    minor = NumberAt(version, &at);
    if (minor < 0) return false;
  }
  return major > kFirstMajor || (major == kFirstMajor && minor >= kFirstMinor);
}

std::wstring VersionOf(IDispatch* application) { return GetText(application, L"Version"); }

}  // namespace libinsert
