// The export's own file work in the export root: folders made below it, a media file copied
// byte for byte through a temporary name, a library or playlist file replaced whole. Every
// path is a full path; the functions take it at any length (`\\?\`). A failure is told by what
// the file system said, so that the tool ends with the exit code of its reason.
#pragma once

#include <windows.h>

#include <string>

namespace libinsert {

// Why a write into the export root failed.
enum class WriteFailure {
  kNone,
  kNotWritable,   // no right, read-only medium, a folder that cannot be made
  kDiskFull,      // no room left
  kNameRefused,   // the file system refused the name or the path's length
  kTargetTaken,   // a file the export did not write already has the name
  kSourceFailed,  // the file to copy could not be read (the device went, a read error)
};

WriteFailure FailureOfError(DWORD error);

// The tool's exit code of a failure (core/tool_exit_codes.h): one of the export codes, or the
// import failure for a source that could not be read.
int ExitCodeOf(WriteFailure failure);

// `path` as the file functions take it at any length: "\\?\C:\..." ("\\?\UNC\..." for a
// network path). `path` is full and plain (no "." or ".." components, "\" separators).
std::wstring Extended(const std::wstring& path);

// Makes `folder` and every folder between it and the existing one above it.
WriteFailure MakeFolderPath(const std::wstring& folder);

// The temporary name a copy to `target` is written under before its rename: beside it, so that
// the rename stays on one volume; a tool ended mid-copy leaves only this name, which the next
// try removes.
std::wstring PartialNameOf(const std::wstring& target);

// Copies `source` to `target` byte for byte: to PartialNameOf(target) first, its size then
// checked against `size`, then renamed to `target` without replacing anything. A `target`
// already there is kTargetTaken and left as it is. Whatever fails, no partial file stays; a
// partial file an ended try left is replaced.
WriteFailure CopyVerified(const std::wstring& source, const std::wstring& target,
                          unsigned long long size);

// Replaces `path` with `bytes` through a temporary file renamed over it; a file that already
// holds exactly `bytes` is left untouched (its time kept). `*written` says whether it was
// written.
WriteFailure ReplaceWhole(const std::wstring& path, const std::string& bytes, bool* written);

}  // namespace libinsert
