// Owns a Win32 file handle.
#pragma once

#include <windows.h>

namespace itunes_standin {

// Closes the handle when it goes out of scope, and copying is deleted so that one owner closes it.
// INVALID_HANDLE_VALUE, which CreateFileW returns on failure, counts as not open.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  HANDLE Get() const { return handle_; }
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

}  // namespace itunes_standin
