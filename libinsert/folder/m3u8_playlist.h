// A playlist as an .m3u8 file: UTF-8 without a byte order mark, "#EXTM3U", then per entry
// "#EXTINF:<seconds>,<Artist> - <Title>" and the file's path relative to the playlist's folder.
// Lines end in CR LF, which every Windows player reads and so do the others; a line break
// inside a name would end its line, so breaks and other controls in names become spaces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace libinsert {

struct M3u8Entry {
  std::uint32_t seconds = 0;  // the length, rounded down; 0 is written as 0
  std::u16string artist;      // empty: "<Title>" alone
  std::u16string title;
  std::u16string relative_path;  // "..\Music\A\B\01 T.mp3"
};

std::string WriteM3u8(const std::vector<M3u8Entry>& entries);

// The path of `to_file` as seen from the folder `from_folder`, both below the same root and
// with `\` between their parts: from "Playlists" to "Music\A\B\01 T.mp3" is
// "..\Music\A\B\01 T.mp3". Folders in common are compared with ASCII letters folded, as the
// paths of one export differ at most in the case of letters.
std::u16string RelativePath(const std::u16string& from_folder, const std::u16string& to_file);

}  // namespace libinsert
