// itdb_make: lays out an iPod's music database from a JSON description.
//
//   itdb_make <description.json> <device iPod_Control\iTunes folder>
//
// Writes iTunesDB into the folder (made if missing), or iTunesCDB when "compressed" is true;
// "Play Counts" when the description has "play_counts", "iTunesStats" when it has
// "itunes_stats", and one On-The-Go playlist file per list in "on_the_go" ("OTGPlaylistInfo",
// "OTGPlaylistInfo_1"…). Prints nothing on success (exit 0); a bad description or an
// unwritable folder gives one line on stderr naming the fault (exit 1); wrong arguments give
// the usage (exit 2).
//
// The description (UTF-8; every field may be left out, the values shown are the defaults):
//   {"version": "0x4f",                 database header's version field, decimal or 0x-hex
//    "compressed": false,               iTunesCDB: the header, then one zlib stream
//    "database_header_length": 244,     0x68 (104) to 0xF4 (244) and more
//    "track_record_length": 624,        160, 388, 584 or 624 as the versions wrote them; a
//                                       field the record is too short for is not written
//    "string_encoding": "utf16",        or "utf8"
//    "podcast_list": false,             also write the playlists' type-3 section
//    "tracks": [{"id": 1,               default: its place in the list, from 1
//                "persistent_id": "0123456789ABCDEF",   up to 16 hex digits, "" for none
//                "title": "", "artist": "", "album": "", "album_artist": "", "genre": "",
//                "composer": "", "comment": "", "grouping": "",
//                "show": "", "episode_id": "",          TV shows
//                "sort_title": "", "sort_artist": "", "sort_album": "",
//                "sort_album_artist": "", "sort_composer": "", "sort_show": "",
//                "location": ":iPod_Control:Music:F00:ABCD.mp3",
//                "track_number": 0, "track_count": 0, "disc_number": 0, "disc_count": 0,
//                "year": 0, "compilation": false, "length_ms": 0, "size": 0,
//                "rating": 0,           0 to 100, 20 a star
//                "play_count": 0, "last_played": "YYYY-MM-DDTHH:MM:SS",
//                "skip_count": 0, "last_skipped": "",
//                "media_type": 0,       1 audio, 2 movie, 4 podcast, 6 video podcast,
//                                       8 audiobook, 32 music video, 64 or 96 TV show
//                "season": 0, "episode": 0,
//                "bookmark_ms": 0, "remember_position": false, "skip_when_shuffling": false,
//                "bpm": 0,              0 to 65535
//                "volume": 0,           -255 to 255
//                "start_ms": 0, "stop_ms": 0,
//                "artwork_id": 0,       the ArtworkDB picture's id, 0 for none
//                "date_added": "", "date_modified": "",
//                "bit_rate": 0,         kbit/s
//                "sample_rate": 0,      Hz, up to 65535
//                "unchecked": false,    its box unticked in iTunes
//                "file_type": "",       four characters: "MP3 ", "M4A "…
//                "kind": ""}],          the kind iTunes names: "MPEG audio file"…
//    "database_id": "5BD430D12DE34C96",  the database's own id: it tells one iPod from another
//    "playlists": [{"name": "", "persistent_id": "", "master": false, "smart": false,
//                   "podcast": false, "tracks": [1, 2]}],
//    "play_counts": [{"plays": 0, "last_played": "", "rating": 0, "skips": 0,
//                     "last_skipped": "", "bookmark_ms": 0}],  one entry per track, in order
//    "play_counts_entry_length": 28,    0x0C, 0x10, 0x14, 0x1C or more bytes an entry
//    "itunes_stats": [{"plays": 0, "skips": 0, "bookmark_ms": 0,
//                      "last_played": "", "last_skipped": ""}],  one entry per track
//    "itunes_stats_layout": 3,          2: the 2nd generation iPod shuffle's (3-byte fields,
//                                       no times), 3: the later one (4-byte fields)
//    "itunes_stats_entry_length": 32,   at least 18 (layout 2) or 32 (layout 3)
//    "on_the_go": [[0, 2]],             playlists made on the iPod: the tracks' places in
//                                       "tracks", from 0
//    "artwork": [{"id": 100, "song_id": "", "colour": "#RRGGBB", "device": "classic"}]}
//                                       covers in iPod_Control\Artwork (ArtworkDB and its
//                                       F*_1.ithmb files), one colour each, in the sizes the
//                                       device keeps ("classic", "video", "nano" or "photo");
//                                       a track names its cover by "artwork_id"
// Dates are the iPod's local wall-clock time; "" is "never". Empty strings are not written.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>

#include "tools/itdb_make/description.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

int Run(const std::string& description_path, const std::filesystem::path& folder) {
  std::ifstream in(description_path, std::ios::binary);
  if (!in) {
    std::cerr << "itdb_make: cannot read " << description_path << "\n";
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  itdb::Description description;
  try {
    description = itdb::ParseDescription(text);
  } catch (const itdb::DescriptionError& e) {
    std::cerr << "itdb_make: " << description_path << ": " << e.what() << "\n";
    return 1;
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const char* name = description.options.compressed ? "iTunesCDB" : "iTunesDB";
  if (!WriteFile(folder / name, itdb::WriteDatabase(description.database, description.options))) {
    std::cerr << "itdb_make: cannot write " << (folder / name).string() << "\n";
    return 1;
  }
  if (description.has_play_counts &&
      !WriteFile(
          folder / "Play Counts",
          itdb::WritePlayCounts(description.play_counts, description.play_count_entry_length))) {
    std::cerr << "itdb_make: cannot write " << (folder / "Play Counts").string() << "\n";
    return 1;
  }
  if (description.has_itunes_stats &&
      !WriteFile(folder / "iTunesStats",
                 itdb::WriteShuffleStats(description.itunes_stats, description.itunes_stats_layout,
                                         description.itunes_stats_entry_length))) {
    std::cerr << "itdb_make: cannot write " << (folder / "iTunesStats").string() << "\n";
    return 1;
  }
  if (!description.artwork.empty()) {
    // The covers live beside the database's folder: iPod_Control\Artwork.
    const std::filesystem::path artwork = folder.parent_path() / "Artwork";
    std::filesystem::create_directories(artwork, error);
    std::string database;
    std::map<std::string, std::string> ithmb_files;
    itdb::WriteArtwork(description.artwork, &database, &ithmb_files);
    ithmb_files["ArtworkDB"] = database;
    for (const auto& [name, bytes] : ithmb_files) {
      if (!WriteFile(artwork / name, bytes)) {
        std::cerr << "itdb_make: cannot write " << (artwork / name).string() << "\n";
        return 1;
      }
    }
  }
  for (std::size_t i = 0; i < description.on_the_go.size(); ++i) {
    const std::filesystem::path path = folder / itdb::OnTheGoFileName(i);
    if (!WriteFile(path, itdb::WriteOnTheGoPlaylist(description.on_the_go[i]))) {
      std::cerr << "itdb_make: cannot write " << path.string() << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: itdb_make <description.json> <device iPod_Control\\iTunes folder>\n";
    return 2;
  }
  return Run(argv[1], argv[2]);
}
