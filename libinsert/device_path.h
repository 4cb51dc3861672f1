// Where a file sits on the iPod: the device's root is the folder that holds "iPod_Control"
// (found without regard to case), and the database names files by their path below it.
#pragma once

#include <optional>
#include <string>

namespace libinsert {

struct DevicePath {
  std::wstring root;        // "E:" or "E:\devices\pod", without a closing "\"
  std::wstring below_root;  // "iPod_Control\Music\F00\ABCD.mp3"; "iPod_Control" for the root
};

// Splits a full path at its first folder named "iPod_Control". Nothing when there is none.
std::optional<DevicePath> SplitDevicePath(const std::wstring& full_path);

// The file name without its folder: "ABCD.mp3" of "E:\iPod_Control\F00\ABCD.mp3".
std::wstring FileName(const std::wstring& path);

// The file name without its folder and extension: "ABCD" of "E:\iPod_Control\F00\ABCD.mp3".
std::wstring BaseName(const std::wstring& path);

// Letters A to Z folded to lower case; other characters stay.
std::wstring FoldAscii(std::wstring text);

}  // namespace libinsert
