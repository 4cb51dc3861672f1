// The iPod's music database (iPod_Control\iTunes\iTunesDB or iTunesCDB) and its "Play Counts"
// file, the iPod shuffle's "iTunesStats" and the On-The-Go playlists, read into plain values.
// Portable: no Windows header, no file access; the caller hands in the bytes. Every length comes
// from the file and is checked against what is there: a damaged or hostile file gives what could be
// read before the damage, never a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace itdb {

// Seconds since 1904-01-01 00:00 in the iPod's local wall-clock time; 0 for "never".
using MacTime = std::uint32_t;

struct Track {
  std::uint32_t id = 0;             // the database's own track id (playlists refer to it)
  std::uint64_t persistent_id = 0;  // 0 where the record is too short to hold one
  std::u16string title;
  std::u16string artist;
  std::u16string album;
  std::u16string album_artist;
  std::u16string genre;
  std::u16string location;  // ":iPod_Control:Music:F00:ABCD.mp3"
  std::uint32_t track_number = 0;
  std::uint32_t length_ms = 0;
  std::uint32_t size = 0;
  std::uint32_t rating = 0;  // 0 to 100, 20 a star
  std::uint32_t play_count = 0;
  MacTime last_played = 0;
  std::uint32_t skip_count = 0;
  MacTime last_skipped = 0;
  // The history as the database itself holds it: what the last sync wrote (after a sync with
  // iTunes, the library's own counts), before "Play Counts" or "iTunesStats" added what the iPod
  // did since. The fields above hold both together.
  std::uint32_t synced_rating = 0;
  std::uint32_t synced_play_count = 0;
  MacTime synced_last_played = 0;
  std::uint32_t synced_skip_count = 0;
  MacTime synced_last_skipped = 0;

  // Every other value the iPod keeps: 0, false or empty where the record is too short for it
  // or does not carry it. Strings are kept as the device wrote them (see text_decode.h).
  std::u16string composer;
  std::u16string comment;
  std::u16string grouping;
  std::u16string show;        // TV shows
  std::u16string episode_id;  // TV shows: "S1E01" and the like
  std::u16string sort_title;
  std::u16string sort_artist;
  std::u16string sort_album;
  std::u16string sort_album_artist;
  std::u16string sort_composer;
  std::u16string sort_show;
  std::uint32_t media_type = 0;  // as the iPod keeps it: see KindOfMedia
  std::uint32_t season = 0;
  std::uint32_t episode = 0;
  bool compilation = false;
  std::uint32_t year = 0;
  std::uint32_t track_count = 0;  // the 15 of "9 of 15"
  std::uint32_t disc_number = 0;
  std::uint32_t disc_count = 0;
  std::uint32_t bookmark_ms = 0;  // where playback resumes; "Play Counts" may hold a newer one
  std::uint32_t bpm = 0;          // 0 to 65535
  bool skip_when_shuffling = false;
  bool remember_position = false;
  std::int32_t volume = 0;  // -255 to 255, the track's volume adjustment
  std::uint32_t start_ms = 0;
  std::uint32_t stop_ms = 0;     // 0: to the end
  std::uint32_t artwork_id = 0;  // the ArtworkDB picture ("mhii" id) of the track; 0: none
  // What iTunes' library file tells of the track besides.
  MacTime date_added = 0;         // when the track came into iTunes' library; 0: not known
  MacTime date_modified = 0;      // the file's last change as iTunes saw it; 0: not known
  std::uint32_t bit_rate = 0;     // kbit/s (128, 320…); 0: not known
  std::uint32_t sample_rate = 0;  // Hz (44100…); 0: not known
  bool unchecked = false;         // its box unticked in iTunes (skipped when playing through)
  std::uint32_t file_type = 0;    // four characters as one big-endian number: "MP3 " 0x4D503320
  std::u16string kind;            // the kind iTunes named it with: "MPEG audio file"…

  // Where the track's record (its "mhit" with its string records) lies in an uncompressed
  // database file, so that a copy of its values can be checked against the file; 0 and 0 when
  // the database was inflated.
  std::uint64_t record_offset = 0;
  std::uint32_t record_length = 0;
};

// What a track is, from its media type. The type is a set of bits (0x02 video, 0x04 podcast,
// 0x08 audiobook, 0x20 music video, 0x40 TV show); 0 means audio and video alike.
enum class MediaKind {
  kAudio,         // 0, 1 and anything not below
  kMovie,         // 0x02
  kPodcast,       // 0x04
  kVideoPodcast,  // 0x06
  kAudiobook,     // 0x08
  kMusicVideo,    // 0x20
  kTvShow,        // 0x40, 0x60
};
MediaKind KindOfMedia(std::uint32_t media_type);

struct Playlist {
  std::u16string name;
  bool master = false;                   // the hidden playlist that holds every track
  bool smart = false;                    // carries smart rules (string records of types 50 and 51)
  bool podcast = false;                  // the podcast flag
  std::vector<std::uint32_t> track_ids;  // in the iPod's order, repeats kept
  std::uint64_t persistent_id = 0;       // 0 where the record is too short to hold one
};

struct Database {
  std::uint64_t id = 0;       // the database's own 64-bit id, which tells one iPod from another
  std::vector<Track> tracks;  // in the database's order
  std::vector<Playlist> playlists;
};

enum class ReadResult {
  kComplete,  // every chunk read
  kPartial,   // damaged or truncated: what was read before the damage is kept
  kUnusable,  // not a database (wrong tag, too short, inflate failed before any track)
};

// Reads an iTunesDB, or an iTunesCDB (its header followed by one zlib stream), from `data`.
// Times at or before 1970-01-01 00:00 (the 2082844799 of real files among them) read as 0.
// A compressed database that inflates beyond kMaxInflatedDatabase (inflate.h) is damaged: the
// tracks within the bound are kept (kPartial), or there are none (kUnusable).
ReadResult ReadDatabase(const std::uint8_t* data, std::size_t size, Database* database);

// What became of a file of history from the iPod ("Play Counts", "iTunesStats"). Whatever the
// result, the database is changed only when it is kApplied or kCutShort.
enum class HistoryResult {
  kApplied,        // one entry for every track, each applied
  kCutShort,       // the file ends early: the whole entries before the end were applied
  kCountMismatch,  // its entry count is not the database's track count: nothing applied (it
                   // was written for another database, or the database was read partly)
  kUnusable,       // not such a file, or entries too short to hold their fields
};

// The rules both files are applied by, to tracks in the database's order: plays and skips since
// the last sync add to the database's counts, stopping at 4294967295; a last played or last
// skipped time replaces the database's unless it means "never"; a rating replaces unless it is
// 0 (older firmware writes 0 for every song not rated on the iPod, later firmware copies the
// database's); a bookmark replaces unless it is 0.
//
// "Play Counts" (header "mhdp"): entries of 0x0C bytes and more, each field read where the
// entry is long enough for it.
HistoryResult ApplyPlayCounts(const std::uint8_t* data, std::size_t size, Database* database);

// "iTunesStats" of the iPod shuffle, used when there is no "Play Counts": the 2nd generation's
// form (3-byte fields, no times) and the later one (4-byte fields), told apart by which of them
// the file's entries fit.
HistoryResult ApplyShuffleStats(const std::uint8_t* data, std::size_t size, Database* database);

// An On-The-Go playlist file ("OTGPlaylistInfo", "OTGPlaylistInfo_1"…; header "mhpo"): the ids
// of its tracks in its order, repeats kept, positions beyond the database's tracks left out.
// False when it is not such a file (`track_ids` then empty); a file cut short gives the entries
// before the cut.
bool ReadOnTheGoPlaylist(const std::uint8_t* data, std::size_t size, const Database& database,
                         std::vector<std::uint32_t>* track_ids);

// The automation interface's DATE (days since 1899-12-30, local time) that shows the same
// wall-clock time as `time` did on the iPod.
double OleDateFromMacTime(MacTime time);

// True when the database location ":iPod_Control:Music:F00:ABCD.mp3" names the file whose path
// below the device's root is `path_below_root` ("iPod_Control\Music\F00\ABCD.mp3"): ":" of the
// one against "\" of the other, letters compared without case.
bool LocationMatches(const std::u16string& location, const std::u16string& path_below_root);

}  // namespace itdb
