// iTunes' library file, "iTunes Library.xml": the property list other players and library tools
// import a library from, written as iTunes writes it (tabs, a key and its value on one line,
// dates in UTC as 2012-05-01T10:00:00Z). Portable: the caller writes the bytes to the file.
//
// A value that is not known is left out, never written as 0, empty or a date of 1904 or 1970:
// a play date, skip date, date added or date modified of 0 ("never"), a rating of 0, counts and
// numbers of 0. Text is escaped (`&amp; &lt; &gt;`), characters XML 1.0 does not allow (most
// controls, lone surrogates, U+FFFE and U+FFFF) are left out, and UTF-16 is written as UTF-8
// with surrogate pairs joined. A track without a persistent id has no "Persistent ID"; "Album
// Rating" is never written, as the iPod's record does not keep one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "itdb/itunes_db.h"

namespace libinsert {

struct XmlTrack {
  std::uint32_t track_id = 0;    // the key in "Tracks" and in the playlists; from 1
  itdb::Track values;            // what the iPod knows, history as it is now
  std::u16string location_path;  // the copy's absolute Windows path ("C:\...\01 T.mp3")
  std::uint64_t file_size = 0;   // the copy's size; 0: the database's
  std::u16string kind;           // "MPEG audio file"…; empty: the database's, else from the name
  std::int64_t date_added_utc = 0;  // used when the iPod has no date added (0: none)
};

struct XmlPlaylist {
  std::u16string name;
  std::uint64_t persistent_id = 0;
  std::vector<std::uint32_t> track_ids;  // XML Track IDs, in order, repeats kept
};

struct LibraryXml {
  std::u16string music_folder;  // the export root, a Windows path
  std::uint64_t library_persistent_id = 0;
  std::string application_version;  // "12.13.9.1"…
  std::vector<XmlTrack> tracks;
  // The iPod's playlists; the master "Library" holding every track is written first by the
  // writer itself.
  std::vector<XmlPlaylist> playlists;
};

// The iPod's wall-clock seconds since 1904 as Unix seconds in UTC: the folder target passes the
// machine's time zone, the tests a fixed one.
using LocalToUtc = std::function<std::int64_t(itdb::MacTime)>;

// The whole file. `now_utc` is its "Date".
std::string WriteLibraryXml(const LibraryXml& library, const LocalToUtc& to_utc,
                            std::int64_t now_utc);

// The kind iTunes names a file by from its extension ("mp3" → "MPEG audio file"), for a track
// whose database names none; the database's file type ("MP3 ") where the extension says
// nothing. Empty when neither is known.
std::u16string KindOfFile(std::u16string_view extension, std::uint32_t file_type);

// Unix seconds as "2012-05-01T10:00:00Z".
std::string IsoDate(std::int64_t unix_seconds);

}  // namespace libinsert
