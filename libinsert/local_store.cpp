/*
 * A LocalStore is a folder path; OfUser finds LOCALAPPDATA, adds Tunesafe and creates the folder.
 * Every operation builds its path with PathOf and does nothing when the folder is empty. Write
 * creates any subfolders first, and KeepAside renames a damaged file to the first free numbered
 * name and logs it.
 */
#include "libinsert/local_store.h"

#include "libinsert/file_access.h"
#include "libinsert/wide_text.h"
#include "platform/win32/com_owners.h"

// clang-format off
#include <windows.h>
#include <shlobj.h>
#include <knownfolders.h>
// clang-format on

namespace libinsert {
namespace {

std::wstring LocalAppData() {
  wchar_t buffer[MAX_PATH];
  // The call returns 0 when the variable is unset, and the size it needs when the buffer is too
  // small; either case falls back to the known folder.
  const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", buffer, MAX_PATH);
  if (length > 0 && length < MAX_PATH) return std::wstring(buffer, length);
  tunesafe::CoTaskMem<PWSTR> known;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, known.Put()))) return {};
  return known.Get();
}

}  // namespace

LocalStore LocalStore::OfUser() {
  const std::wstring base = LocalAppData();
  if (base.empty()) return LocalStore();
  const std::wstring folder = base + L"\\Tunesafe";
  // A folder that cannot be made gives a store that is not Usable.
  return LocalStore(MakeFolders(folder) ? folder : std::wstring());
}

LocalStore::LocalStore(std::wstring folder) : folder_(std::move(folder)) {}

std::wstring LocalStore::PathOf(const std::wstring& name) const { return folder_ + L"\\" + name; }

std::optional<std::string> LocalStore::Read(const std::wstring& name) const {
  if (!Usable()) return std::nullopt;
  return ReadWholeFile(PathOf(name));
}

bool LocalStore::Write(const std::wstring& name, const std::string& bytes) const {
  if (!Usable()) return false;
  const std::wstring path = PathOf(name);
  // The folder is everything before the last backslash: for "imported\ab\ab01" that is the store's
  // imported\ab. PathOf always adds a backslash, so one is always found.
  return MakeFolders(path.substr(0, path.find_last_of(L'\\'))) && WriteFileAtomically(path, bytes);
}

bool LocalStore::Remove(const std::wstring& name) const {
  if (!Usable()) return false;
  const std::wstring path = PathOf(name);
  // GetLastError is read only when DeleteFileW failed; a missing file or folder counts as removed.
  return DeleteFileW(path.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND ||
         GetLastError() == ERROR_PATH_NOT_FOUND;
}

bool LocalStore::KeepAside(const std::wstring& name, const std::wstring& what) const {
  if (!Usable()) return false;
  const std::wstring path = PathOf(name);
  // Tries .damaged-1 to .damaged-999. With flags 0 the move does not replace an existing file, so
  // a taken name fails with an exists error and the next n is tried; any other error stops.
  for (int n = 1; n < 1000; ++n) {
    const std::wstring aside = path + L".damaged-" + std::to_wstring(n);
    if (MoveFileExW(path.c_str(), aside.c_str(), 0)) {
      Log(path + L": " + what + L"; kept aside as " + aside);
      return true;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  Log(path + L": " + what + L"; could not be kept aside");
  return false;
}

void LocalStore::Log(const std::wstring& line) const {
  // Each line is written as UTF-8 ending in CRLF.
  if (Usable()) AppendToFile(PathOf(L"libinsert.log"), Utf8(line) + "\r\n");
}

}  // namespace libinsert
