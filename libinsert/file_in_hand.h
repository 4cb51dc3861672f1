// The file the tool was handed, worked out once from the command line's path: where it is, how
// iTunes and the iPod's database know it, how big it is and which key the import record gives
// it when the database does not name it. The database lookup, the record and the import take
// these facts as they are.
#pragma once

#include <optional>
#include <string>

#include "libinsert/device_path.h"

namespace libinsert {

struct FileInHand {
  std::wstring path;           // full, every 8.3 alias expanded: as iTunes and the database know it
  std::wstring extended_path;  // `path` as the file functions take it at any length
  std::wstring name;           // "ABCD.mp3"
  std::wstring base_name;      // "ABCD": what iTunes names a track whose file has no title
  unsigned long long size = 0;
  std::optional<DevicePath> device;  // where it sits on an iPod; nothing when on none
  // Its key in the import record when the database does not name it: its path below the
  // device's root (its full path when on no device) and its size.
  std::string location_key;
};

// The file named by `path` as the command line gives it (ANSI code page; relative or full; of
// any length; 8.3 aliases taken by their long names: iTunes runs with its own current folder
// and knows names outside the code page by their long form). Nothing when it names no file.
std::optional<FileInHand> FileInHandOf(const std::string& path);

// True when a track iTunes plays from `location` plays the file where it lies: from anywhere on
// its device (the song would go with the iPod), or from the file itself when on no device.
bool PlaysInPlace(const FileInHand& file, const std::wstring& location);

}  // namespace libinsert
