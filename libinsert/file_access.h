// Reading and writing whole files, on the iPod and in the tool's own folders alike.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/win32/handle.h"

namespace libinsert {

// Owns a file handle from CreateFileW; closes it when it goes.
using FileHandle = tunesafe::UniqueHandle;

// Creates `folder` and the folders above it; true when it exists afterwards.
bool MakeFolders(const std::wstring& folder);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::wstring& path);

// Replaces `path` with `bytes` so that the tool ending at any moment leaves either the old
// file or the new one, never a part: written to a temporary name beside it, then renamed over
// it. The data is not forced to the disk (that costs tens of milliseconds to seconds per file
// on a busy disk): after a power cut the file may be empty, which its readers take as absent.
bool WriteFileAtomically(const std::wstring& path, const std::string& bytes);

// Adds `text` at the end of the file, which is made when missing; false when it cannot be.
bool AppendToFile(const std::wstring& path, const std::string& text);

// The file's size and last write time; nothing when it does not exist.
struct FileStamp {
  unsigned long long size = 0;
  unsigned long long write_time = 0;  // FILETIME ticks
  bool operator==(const FileStamp& other) const {
    return size == other.size && write_time == other.write_time;
  }
};
std::optional<FileStamp> StampOf(const std::wstring& path);

}  // namespace libinsert
