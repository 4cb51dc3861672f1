// A Windows path as the file URL of iTunes' library file: "C:\Users\a b\Music\x#1.mp3" is
// "file://localhost/C:/Users/a%20b/Music/x%231.mp3". The path's UTF-8 bytes are
// percent-encoded (upper-case hex) except unreserved ASCII (A-Z a-z 0-9 - . _ ~), the
// separators (written `/`) and the drive's `:`. A long-path prefix `\\?\` is left out; a
// network path "\\server\share\x" becomes "file://server/share/x".
#pragma once

#include <string>
#include <string_view>

namespace libinsert {

// `folder`: the URL of a folder, ending in `/` (iTunes' "Music Folder").
std::string FileUrlOf(const std::u16string& windows_path, bool folder = false);

// The same, appended to `url`.
void AppendFileUrl(std::u16string_view windows_path, bool folder, std::string* url);

// UTF-16 (surrogate pairs joined; a lone surrogate as U+FFFD) as UTF-8.
std::string Utf8OfUtf16(std::u16string_view text);

}  // namespace libinsert
