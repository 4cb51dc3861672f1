#include "libinsert/file_in_hand.h"

#include <windows.h>

#include "libinsert/file_access.h"
#include "libinsert/record_key.h"
#include "libinsert/wide_text.h"

namespace libinsert {
namespace {

// The form of a full path that the file functions take at any length: "\\?\" before a path
// of MAX_PATH characters or more ("\\?\UNC\" for a network path); shorter paths as they are.
std::wstring ExtendedLengthPath(const std::wstring& full_path) {
  constexpr size_t kShortLimit = 260;  // MAX_PATH
  if (full_path.size() < kShortLimit || full_path.rfind(L"\\\\?\\", 0) == 0) return full_path;
  if (full_path.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full_path.substr(2);
  return L"\\\\?\\" + full_path;
}

// A path of any length as the file functions take it, back in its plain form.
std::wstring WithoutExtendedPrefix(const std::wstring& path) {
  if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + path.substr(8);
  if (path.rfind(L"\\\\?\\", 0) == 0) return path.substr(4);
  return path;
}

// Paths of any length: the first call tells the size the full path needs. Empty when there is
// none.
std::wstring FullPathOf(const std::wstring& path) {
  const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return {};
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return {};
  full.resize(length);
  return full;
}

// The path with every 8.3 alias in it expanded; as it is when it names nothing.
std::wstring LongPathOf(const std::wstring& full) {
  const std::wstring extended = ExtendedLengthPath(full);
  const DWORD needed = GetLongPathNameW(extended.c_str(), nullptr, 0);
  if (needed == 0) return full;
  std::wstring long_path(needed, L'\0');
  const DWORD length = GetLongPathNameW(extended.c_str(), long_path.data(), needed);
  if (length == 0 || length >= needed) return full;
  long_path.resize(length);
  return WithoutExtendedPrefix(long_path);
}

// True when `path` names something below `root` ("E:\iPod_Control\x" below "E:"), letters
// compared without case.
bool IsBelow(const std::wstring& path, const std::wstring& root) {
  if (path.size() <= root.size() + 1) return false;
  const wchar_t separator = path[root.size()];
  return (separator == L'\\' || separator == L'/') &&
         FoldAscii(path.substr(0, root.size())) == FoldAscii(root);
}

}  // namespace

std::optional<FileInHand> FileInHandOf(const std::string& path) {
  if (path.empty()) return std::nullopt;
  const std::wstring full = FullPathOf(WideFromAnsi(path));
  if (full.empty()) return std::nullopt;
  FileInHand file;
  file.path = LongPathOf(full);
  file.extended_path = ExtendedLengthPath(file.path);
  // Nothing for a folder or a file that is not there.
  const std::optional<FileStamp> stamp = StampOf(file.extended_path);
  if (!stamp) return std::nullopt;
  file.size = stamp->size;
  file.name = FileName(file.path);
  file.base_name = BaseName(file.path);
  file.device = SplitDevicePath(file.path);
  file.location_key = KeyOfLocation(file.device ? file.device->below_root : file.path, file.size);
  return file;
}

bool PlaysInPlace(const FileInHand& file, const std::wstring& location) {
  if (file.device) return IsBelow(location, file.device->root);
  return FoldAscii(location) == FoldAscii(file.path);
}

}  // namespace libinsert
