// Reading the tool's command line as Tunesafe.exe builds it: `libinsert.exe "<full path>"` for
// a file, `libinsert.exe /playlists "<scan root>"` for the playlists after a run's last row.
#pragma once

#include <string>
#include <string_view>

namespace libinsert {

// Returns the text after the program token, without surrounding blanks and surrounding double
// quotes: `libinsert.exe "E:\a b.mp3"` gives `E:\a b.mp3`. An unquoted rest is taken whole,
// blanks included. Empty when there is no argument.
std::string PathArgument(std::string_view command_line);

struct ToolArguments {
  bool playlists = false;  // the /playlists switch came first
  std::string path;        // the file, or the scan root after /playlists
};

// The path argument, or the /playlists switch (any case) followed by a blank and the scan root.
ToolArguments ParseArguments(std::string_view command_line);

}  // namespace libinsert
