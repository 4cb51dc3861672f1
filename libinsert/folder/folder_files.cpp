/*
 * Windows file helpers for the folder export. FailureOfError and ExitCodeOf sort Win32 error codes
 * into WriteFailure and then into tool exit codes. Extended adds the `\\?\` prefix to every path
 * the helpers touch, so long names work. CopyVerified and ReplaceWhole each write to a sibling
 * temporary name and then rename it, so the final name never holds a half-written file. Only
 * CopyVerified's final rename can pass kTargetTaken up to its caller; every other failure of that
 * kind is reported as kNotWritable.
 */
#include "libinsert/folder/folder_files.h"

#include <optional>

#include "core/tool_exit_codes.h"
#include "libinsert/file_access.h"

namespace libinsert {
namespace {

constexpr wchar_t kExtendedPrefix[] = L"\\\\?\\";

bool Exists(const std::wstring& path) {
  // Any existing entry counts, whether it is a file or a folder.
  return GetFileAttributesW(Extended(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

// Any code not listed counts as kNotWritable.
WriteFailure FailureOfError(DWORD error) {
  switch (error) {
    case ERROR_SUCCESS:
      return WriteFailure::kNone;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return WriteFailure::kDiskFull;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_PARAMETER:
      return WriteFailure::kNameRefused;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return WriteFailure::kTargetTaken;
    default:
      return WriteFailure::kNotWritable;
  }
}

// kTargetTaken has no case of its own and falls into kToolExitExportNotWritable.
int ExitCodeOf(WriteFailure failure) {
  switch (failure) {
    case WriteFailure::kNone:
      return tunesafe::kToolExitAdded;
    case WriteFailure::kDiskFull:
      return tunesafe::kToolExitExportDiskFull;
    case WriteFailure::kNameRefused:
      return tunesafe::kToolExitExportNameRefused;
    case WriteFailure::kSourceFailed:
      return tunesafe::kToolExitImportFailed;
    default:
      return tunesafe::kToolExitExportNotWritable;
  }
}

std::wstring Extended(const std::wstring& path) {
  // A path that already has the prefix is returned unchanged, so calling this twice is harmless.
  // Example: "\\srv\share\x" becomes "\\?\UNC\srv\share\x", and "C:\a" becomes "\\?\C:\a".
  if (path.rfind(kExtendedPrefix, 0) == 0) return path;
  if (path.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + path.substr(2);
  return kExtendedPrefix + path;
}

WriteFailure MakeFolderPath(const std::wstring& folder) {
  const DWORD attributes = GetFileAttributesW(Extended(folder).c_str());
  // Something at this name that is not a folder cannot be used as one.
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? WriteFailure::kNone
                                                        : WriteFailure::kNotWritable;
  }
  const size_t slash = folder.find_last_of(L'\\');
  // A drive or share that is not there cannot be made.
  if (slash == std::wstring::npos || slash < 3) return WriteFailure::kNotWritable;
  // Missing ancestors are made first, top down, and the first failure is returned unchanged.
  if (const WriteFailure above = MakeFolderPath(folder.substr(0, slash));
      above != WriteFailure::kNone) {
    return above;
  }
  if (CreateDirectoryW(Extended(folder).c_str(), nullptr)) return WriteFailure::kNone;
  const DWORD error = GetLastError();
  // Another process may have made the folder between the check above and this call; that counts as
  // success only if the name now exists.
  if (error == ERROR_ALREADY_EXISTS && Exists(folder)) return WriteFailure::kNone;
  const WriteFailure failure = FailureOfError(error);
  // A name taken here means something other than a folder sits in the way.
  return failure == WriteFailure::kTargetTaken ? WriteFailure::kNotWritable : failure;
}

// Again in folder_export deletes this same name when a track's record still says "copying".
std::wstring PartialNameOf(const std::wstring& target) { return target + L".tunesafe-part"; }

WriteFailure CopyVerified(const std::wstring& source, const std::wstring& target,
                          unsigned long long size) {
  const std::wstring partial = Extended(PartialNameOf(target));
  // The temporary name is the export's own: what an ended try left there is replaced.
  if (!CopyFileW(Extended(source).c_str(), partial.c_str(), FALSE)) {
    const DWORD error = GetLastError();
    // Removes whatever part of the copy was written before the failure.
    DeleteFileW(partial.c_str());
    // Whether the source could not be read or the copy could not be written: a source that is
    // still there and readable points at the target side.
    const FileHandle readable(CreateFileW(Extended(source).c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // If the source cannot be opened, the failure is blamed on the source whatever error the copy
    // gave.
    if (!readable.IsValid()) return WriteFailure::kSourceFailed;
    const WriteFailure failure = FailureOfError(error);
    return failure == WriteFailure::kTargetTaken ? WriteFailure::kNotWritable : failure;
  }
  WIN32_FILE_ATTRIBUTE_DATA copied;
  // A copy whose size differs from `size` is treated as a source that could not be read whole.
  if (!GetFileAttributesExW(partial.c_str(), GetFileExInfoStandard, &copied) ||
      ((static_cast<unsigned long long>(copied.nFileSizeHigh) << 32) | copied.nFileSizeLow) !=
          size) {
    DeleteFileW(partial.c_str());
    return WriteFailure::kSourceFailed;
  }
  // The copy keeps the iPod file's attributes: a read-only one would stay so in the folder.
  if ((copied.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
    SetFileAttributesW(partial.c_str(), copied.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
  }
  // Never over a file that is there: not replacing, the rename fails when the name is taken.
  if (!MoveFileExW(partial.c_str(), Extended(target).c_str(), 0)) {
    const DWORD error = GetLastError();
    DeleteFileW(partial.c_str());
    // Not folded, so a name taken since the checks comes back as kTargetTaken; CopyTo in
    // folder_export reacts by trying the next numbered name.
    return FailureOfError(error);
  }
  return WriteFailure::kNone;
}

// The file is skipped when it already holds exactly `bytes`. In that case `*written` stays false,
// so the caller can tell an unchanged file from a rewritten one.
WriteFailure ReplaceWhole(const std::wstring& path, const std::string& bytes, bool* written) {
  *written = false;
  const std::wstring extended = Extended(path);
  if (const std::optional<FileStamp> stamp = StampOf(extended);
      stamp && stamp->size == bytes.size()) {
    if (const std::optional<std::string> present = ReadWholeFile(extended);
        present && *present == bytes) {
      return WriteFailure::kNone;
    }
  }
  const std::wstring temporary = extended + L".tunesafe-new";
  {
    // CREATE_ALWAYS truncates a temporary left behind by an earlier try that ended.
    const FileHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) {
      const WriteFailure failure = FailureOfError(GetLastError());
      return failure == WriteFailure::kTargetTaken ? WriteFailure::kNotWritable : failure;
    }
    DWORD done = 0;
    if (!WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) ||
        done != bytes.size()) {
      const DWORD error = GetLastError();
      DeleteFileW(temporary.c_str());
      // A short write that set no error code is counted as a full disk.
      const WriteFailure failure = FailureOfError(error == ERROR_SUCCESS ? ERROR_DISK_FULL : error);
      return failure == WriteFailure::kTargetTaken ? WriteFailure::kNotWritable : failure;
    }
  }
  // The handle has already been closed at the end of the block. MOVEFILE_REPLACE_EXISTING lets the
  // new file take the old one's name, unlike CopyVerified's rename.
  if (!MoveFileExW(temporary.c_str(), extended.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    const DWORD error = GetLastError();
    DeleteFileW(temporary.c_str());
    const WriteFailure failure = FailureOfError(error);
    return failure == WriteFailure::kTargetTaken ? WriteFailure::kNotWritable : failure;
  }
  *written = true;
  return WriteFailure::kNone;
}

}  // namespace libinsert
