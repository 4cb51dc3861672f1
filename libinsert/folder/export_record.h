// What the folder target remembers of each iPod it exported, kept in the tool's store (never in
// the export folder), one record per iPod: each track it copied (where the copy went, its size,
// whether a copy was begun and not confirmed, and the track's values as last exported, history
// included) and the iPod's playlists. Serialised as JSON. From the records of every iPod
// exported into one root come that root's "iTunes Library.xml" and its playlist files.
// Portable: no file access; the caller reads and writes the record's bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "itdb/itunes_db.h"
#include "libinsert/folder/library_xml.h"

namespace libinsert {

struct ExportedTrack {
  // The iPod track's record key (record_key.h): "pid <16 hex digits>" for a track with a
  // persistent id, else "loc <size> <path>".
  std::string key;
  std::u16string relative_path;   // the copy below the export root: "Music\A\B\01 T.mp3"
  std::uint64_t size = 0;         // the copy's size in bytes
  bool copying = false;           // set before the copy begins, cleared once it is verified
  std::int64_t exported_utc = 0;  // when it was first exported (Unix seconds)
  std::u16string kind;            // the library file's Kind ("MPEG audio file"…)
  itdb::Track values;             // as last exported: every value the library file writes
};

struct ExportedPlaylist {
  std::u16string name;
  std::uint64_t persistent_id = 0;
  std::vector<std::string> track_keys;  // in the iPod's order, repeats kept
};

struct ExportRecord {
  std::string ipod_key;               // IpodKeyOf(the database's id), or the caller's fallback
  std::u16string ipod_name;           // how the user knows the iPod (its master playlist's name)
  std::vector<ExportedTrack> tracks;  // in the order they were first exported
  std::vector<ExportedPlaylist> playlists;

  // The track of `key`; nullptr when there is none. A walk through the tracks: a caller that
  // looks up every track keeps its own map.
  ExportedTrack* Find(std::string_view key);
  const ExportedTrack* Find(std::string_view key) const;
};

// "db <16 lower-case hex digits>" of the database's 64-bit id.
std::string IpodKeyOf(std::uint64_t database_id);

// The record in `json_text`. False for a damaged record (not JSON, a field of the wrong type, a
// track without a key, a key twice): `error` then says what is wrong and `record` is left as it
// was, for the caller to keep the file aside and begin anew. Never throws.
bool ParseExportRecord(std::string_view json_text, ExportRecord* record, std::string* error);

// The record as JSON text (UTF-8), which ParseExportRecord reads back.
std::string SerializeExportRecord(const ExportRecord& record);

// One track's entry alone, in the same form as in the record, for a caller that keeps one small
// file per track (reading a whole 40,000-track record for each file handed over would cost more
// than the copy). Parsing follows ParseExportRecord's rules; its places begin with "track".
bool ParseExportedTrack(std::string_view json_text, ExportedTrack* track, std::string* error);
std::string SerializeExportedTrack(const ExportedTrack& track);

// One library file's input from the records of every iPod exported into `export_root` (an
// absolute Windows path). Each track once: a key in two iPods' records (one track synced to
// both) comes once, with the copy of the iPod whose key sorts first, the counts the larger of
// both, the dates the later, and the rating and place of the iPod that played it last. A track
// still being copied, or without a copy, is left out; one without a persistent id gets one made
// of its key (the same on every run). Track IDs come from the keys alone, so a track keeps its
// ID when others come or go; playlists keep only the entries whose tracks are in, and an empty
// one is left out.
LibraryXml BuildLibraryXml(const std::vector<ExportRecord>& all_ipods_in_this_root,
                           const std::u16string& export_root, std::uint64_t library_persistent_id,
                           const std::string& application_version);

// An .m3u8 file to write: its path below the export root and its bytes.
struct PlaylistFile {
  std::u16string relative_path;  // "Playlists\<name>.m3u8"
  std::string bytes;
};

// Every playlist of every record as "Playlists\<name>.m3u8" (the name made safe as a file
// name; a second playlist of the same name, from another iPod or the same, gets
// "<name> (<iPod name>)" and then a number), entries relative to the Playlists folder, in
// order with repeats. Tracks not exported and empty playlists are left out.
std::vector<PlaylistFile> BuildPlaylistFiles(
    const std::vector<ExportRecord>& all_ipods_in_this_root);

}  // namespace libinsert
