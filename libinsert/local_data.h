// The tool's own files in the user's local application data (%LOCALAPPDATA%\Tunesafe): the
// database index cache, the record of imported tracks and of the playlists it made.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/win32/handle.h"

namespace libinsert {

// Owns a file handle from CreateFileW; closes it when it goes.
using FileHandle = tunesafe::UniqueHandle;

// %LOCALAPPDATA%\Tunesafe, created when missing. LOCALAPPDATA is read from the environment
// first (tests give each scenario its own), then from the known folder. Empty when neither
// gives a usable folder.
std::wstring DataFolder();

// Creates `folder` and the folders above it; true when it exists afterwards.
bool MakeFolders(const std::wstring& folder);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::wstring& path);

// Replaces `path` with `bytes` so that the tool ending at any moment leaves either the old
// file or the new one, never a part: written to a temporary name beside it, then renamed over
// it. The data is not forced to the disk (that costs tens of milliseconds to seconds per file
// on a busy disk): after a power cut the file may be empty, which its readers take as absent.
bool WriteFileAtomically(const std::wstring& path, const std::string& bytes);

// Adds a line to the tool's log, %LOCALAPPDATA%\Tunesafe\libinsert.log: what it could not use
// of the iPod's files, for whoever looks into a restore. A log that cannot be written is left.
void AppendToLog(const std::wstring& line);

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
