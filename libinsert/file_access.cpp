/*
 * Thin Win32 wrappers for whole-file reads and writes, appends, folder creation and size-and-time
 * stamps. They report failure by false or an empty optional and never throw.
 */
#include "libinsert/file_access.h"

namespace libinsert {

bool MakeFolders(const std::wstring& folder) {
  if (folder.empty()) return false;
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  // An existing path succeeds only when it is a folder; a file of that name gives false.
  if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const size_t slash = folder.find_last_of(L"\\/");
  // Parents are made first, recursively; slash > 2 stops at a drive such as "E:\". The parent's
  // result is not checked, since CreateDirectoryW fails anyway when the parent is missing.
  if (slash != std::wstring::npos && slash > 2) MakeFolders(folder.substr(0, slash));
  return CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

std::optional<std::string> ReadWholeFile(const std::wstring& path) {
  const FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) return std::nullopt;
  LARGE_INTEGER size;
  // Sizes above 0x7fffffff are refused, so the whole length fits the DWORD of a single ReadFile
  // call.
  if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart > 0x7fffffff) return std::nullopt;
  std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  // An empty file needs no read, and a short read counts as failure.
  if (!bytes.empty() &&
      (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
       read != bytes.size())) {
    return std::nullopt;
  }
  return bytes;
}

bool WriteFileAtomically(const std::wstring& path, const std::string& bytes) {
  // The process id in the temporary name keeps two runs writing the same file off one temporary
  // file.
  const std::wstring temporary = path + L".tmp" + std::to_wstring(GetCurrentProcessId());
  {
    // The handle closes at the end of this block, before the rename, because the file is opened
    // without sharing.
    const FileHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) return false;
    DWORD written = 0;
    const bool complete =
        WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size();
    if (!complete) {
      DeleteFileW(temporary.c_str());
      return false;
    }
  }
  if (MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    return true;
  }
  // A failed rename leaves the old file in place and removes the temporary one.
  DeleteFileW(temporary.c_str());
  return false;
}

bool AppendToFile(const std::wstring& path, const std::string& text) {
  // FILE_APPEND_DATA alone sends every write to the end; shared write access lets other processes
  // append at the same time.
  const FileHandle file(CreateFileW(path.c_str(), FILE_APPEND_DATA,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) return false;
  DWORD written = 0;
  return WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
         written == text.size();
}

std::optional<FileStamp> StampOf(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return std::nullopt;
  }
  FileStamp stamp;
  stamp.size = (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  stamp.write_time = (static_cast<unsigned long long>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                     data.ftLastWriteTime.dwLowDateTime;
  return stamp;
}

}  // namespace libinsert
