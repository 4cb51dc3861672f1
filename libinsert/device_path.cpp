/*
 * Splits paths on an iPod at the folder named iPod_Control and takes file names apart. Letter case
 * is folded only for finding the folder; the returned parts keep the path's own case.
 */
#include "libinsert/device_path.h"

namespace libinsert {

std::wstring FoldAscii(std::wstring text) {
  for (wchar_t& c : text) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  return text;
}

std::optional<DevicePath> SplitDevicePath(const std::wstring& full_path) {
  static const std::wstring kControl = L"ipod_control";
  const std::wstring folded = FoldAscii(full_path);
  // Each match is tried in turn. A hit inside a longer name, as in "xipod_control" or
  // "ipod_controls", is skipped, and so is one at index 0, which would leave no root.
  for (size_t at = folded.find(kControl); at != std::wstring::npos;
       at = folded.find(kControl, at + 1)) {
    const size_t end = at + kControl.size();
    const bool starts_component = at > 0 && (folded[at - 1] == L'\\' || folded[at - 1] == L'/');
    const bool ends_component = end == folded.size() || folded[end] == L'\\' || folded[end] == L'/';
    if (!starts_component || !ends_component) continue;
    std::wstring below = full_path.substr(at);
    while (!below.empty() && (below.back() == L'\\' || below.back() == L'/')) below.pop_back();
    for (wchar_t& c : below) {
      if (c == L'/') c = L'\\';
    }
    // at - 1 drops the separator before the folder: "E:\iPod_Control\Music\" gives root "E:" and
    // below_root "iPod_Control\Music".
    return DevicePath{full_path.substr(0, at - 1), below};
  }
  return std::nullopt;
}

std::wstring FileName(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/:");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring BaseName(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/:");
  std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind(L'.');
  // dot > 0 keeps a name like ".hidden" whole rather than leaving it empty.
  if (dot != std::wstring::npos && dot > 0) name.resize(dot);
  return name;
}

}  // namespace libinsert
