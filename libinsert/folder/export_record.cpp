/*
 * Converts export records and single track entries to and from JSON, and builds one export root's
 * library-file input and playlist files from the records of every iPod exported there. Reading
 * goes through ParseWith, which parses the text and runs ReadRecord or ReadTrack; these throw
 * Damage naming the place of the bad field (such as "record.tracks[3].size"), and ParseWith turns
 * that into false with the message. Writing uses the same field tables as reading (kStrings,
 * kNumbers, kFlags), so a field added to a table is both written and read back. Both builders
 * first put the records in iPod-key order, so which copy of a shared track is used, and which
 * playlist name gets a suffix, depend on the keys alone and not on the order the caller passes.
 */
#include "libinsert/folder/export_record.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "itdb/text_decode.h"
#include "libinsert/folder/ascii_case.h"
#include "libinsert/folder/file_url.h"
#include "libinsert/folder/m3u8_playlist.h"
#include "libinsert/folder/media_layout.h"

namespace libinsert {
namespace {

using nlohmann::json;

// The record's form: what each field of a track's values is called in the JSON.
constexpr std::pair<const char*, std::u16string itdb::Track::*> kStrings[] = {
    {"title", &itdb::Track::title},
    {"artist", &itdb::Track::artist},
    {"album", &itdb::Track::album},
    {"album_artist", &itdb::Track::album_artist},
    {"genre", &itdb::Track::genre},
    {"location", &itdb::Track::location},
    {"composer", &itdb::Track::composer},
    {"comment", &itdb::Track::comment},
    {"grouping", &itdb::Track::grouping},
    {"show", &itdb::Track::show},
    {"episode_id", &itdb::Track::episode_id},
    {"sort_title", &itdb::Track::sort_title},
    {"sort_artist", &itdb::Track::sort_artist},
    {"sort_album", &itdb::Track::sort_album},
    {"sort_album_artist", &itdb::Track::sort_album_artist},
    {"sort_composer", &itdb::Track::sort_composer},
    {"sort_show", &itdb::Track::sort_show},
    {"kind", &itdb::Track::kind},
};
// Every numeric field is a 32-bit unsigned value: ReadValues accepts 0 to 0xFFFFFFFF for each and
// ValuesJson writes only the non-zero ones.
constexpr std::pair<const char*, std::uint32_t itdb::Track::*> kNumbers[] = {
    {"id", &itdb::Track::id},
    {"track_number", &itdb::Track::track_number},
    {"length_ms", &itdb::Track::length_ms},
    {"size", &itdb::Track::size},
    {"rating", &itdb::Track::rating},
    {"play_count", &itdb::Track::play_count},
    {"last_played", &itdb::Track::last_played},
    {"skip_count", &itdb::Track::skip_count},
    {"last_skipped", &itdb::Track::last_skipped},
    {"media_type", &itdb::Track::media_type},
    {"season", &itdb::Track::season},
    {"episode", &itdb::Track::episode},
    {"year", &itdb::Track::year},
    {"track_count", &itdb::Track::track_count},
    {"disc_number", &itdb::Track::disc_number},
    {"disc_count", &itdb::Track::disc_count},
    {"bookmark_ms", &itdb::Track::bookmark_ms},
    {"bpm", &itdb::Track::bpm},
    {"start_ms", &itdb::Track::start_ms},
    {"stop_ms", &itdb::Track::stop_ms},
    {"artwork_id", &itdb::Track::artwork_id},
    {"date_added", &itdb::Track::date_added},
    {"date_modified", &itdb::Track::date_modified},
    {"bit_rate", &itdb::Track::bit_rate},
    {"sample_rate", &itdb::Track::sample_rate},
    {"file_type", &itdb::Track::file_type},
};
// Flags are written only when true, so a flag missing from the JSON reads as false.
constexpr std::pair<const char*, bool itdb::Track::*> kFlags[] = {
    {"compilation", &itdb::Track::compilation},
    {"skip_when_shuffling", &itdb::Track::skip_when_shuffling},
    {"remember_position", &itdb::Track::remember_position},
    {"unchecked", &itdb::Track::unchecked},
};

// A fault in the record, with the place it was found.
struct Damage {
  // The message, place first: "record.tracks[2].key is empty".
  std::string what;
};

// Always exactly 16 lower-case digits, zero-padded; the lowest nibble goes into the last place and
// the value shifts right 4 bits each step, so 0x1A gives "000000000000001a".
std::string Hex(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex(16, '0');
  for (int i = 15; i >= 0; --i, value >>= 4)
    hex[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
  return hex;
}

// Accepts 1 to 16 hex digits of either case and nothing else: "0x1a" stops at the 'x', so stop !=
// end and it is Damage; a 17th digit is refused even when it is a leading zero.
std::uint64_t FromHex(const std::string& text, const std::string& where) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, fault] = std::from_chars(text.data(), end, value, 16);
  if (text.empty() || text.size() > 16 || fault != std::errc() || stop != end) {
    throw Damage{where + " is not 1 to 16 hex digits"};
  }
  return value;
}

// The member `key` of `object`, or Damage naming "<where>.<key> is missing"; each typed reader
// below goes through this first.
const json& Field(const json& object, const char* key, const std::string& where) {
  const auto it = object.find(key);
  if (it == object.end()) throw Damage{where + "." + key + " is missing"};
  return *it;
}

std::string Text(const json& object, const char* key, const std::string& where) {
  const json& value = Field(object, key, where);
  if (!value.is_string()) throw Damage{where + "." + key + " is not a string"};
  return value.get<std::string>();
}

std::u16string WideText(const json& object, const char* key, const std::string& where) {
  const std::string text = Text(object, key, where);
  return itdb::DecodeUtf8(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::uint64_t Unsigned(const json& object, const char* key, const std::string& where,
                       std::uint64_t max) {
  const json& value = Field(object, key, where);
  if (!value.is_number_unsigned() || value.get<std::uint64_t>() > max) {
    throw Damage{where + "." + key + " is not a whole number from 0 to " + std::to_string(max)};
  }
  return value.get<std::uint64_t>();
}

bool Flag(const json& object, const char* key, const std::string& where) {
  const json& value = Field(object, key, where);
  if (!value.is_boolean()) throw Damage{where + "." + key + " is not true or false"};
  return value.get<bool>();
}

const json& Array(const json& object, const char* key, const std::string& where) {
  const json& value = Field(object, key, where);
  if (!value.is_array()) throw Damage{where + "." + key + " is not a list"};
  return value;
}

void RequireObject(const json& value, const std::string& where) {
  if (!value.is_object()) throw Damage{where + " is not an object"};
}

// Strings as UTF-8 (U+FFFD for a lone surrogate, which no name the export makes holds).
std::string Utf8(const std::u16string& text) { return Utf8OfUtf16(text); }

// A track's values: only those that are known (not 0, empty or false), as the library file
// writes only those; a value left out reads as 0, empty or false.
json ValuesJson(const itdb::Track& t) {
  // Any value left at 0, empty or false is left out of the JSON here and restored by ReadValues
  // when its key is missing.
  json values = json::object();
  // Written as a Hex string and read back by FromHex.
  if (t.persistent_id != 0) values["persistent_id"] = Hex(t.persistent_id);
  for (const auto& [key, member] : kStrings) {
    if (!(t.*member).empty()) values[key] = Utf8(t.*member);
  }
  for (const auto& [key, member] : kNumbers) {
    if (t.*member != 0) values[key] = t.*member;
  }
  for (const auto& [key, member] : kFlags) {
    if (t.*member) values[key] = true;
  }
  // The one signed value: written when non-zero and read back only within -255 to 255.
  if (t.volume != 0) values["volume"] = t.volume;
  return values;
}

itdb::Track ReadValues(const json& values, const std::string& where) {
  RequireObject(values, where);
  itdb::Track t;
  // A missing key leaves the member as a default-made Track holds it; a key that is there must
  // have the right type, or the whole record is Damage.
  auto has = [&values](const char* key) { return values.find(key) != values.end(); };
  if (has("persistent_id")) {
    t.persistent_id = FromHex(Text(values, "persistent_id", where), where + ".persistent_id");
  }
  for (const auto& [key, member] : kStrings) {
    if (has(key)) t.*member = WideText(values, key, where);
  }
  for (const auto& [key, member] : kNumbers) {
    // The cast keeps the value whole, since Unsigned has already refused anything above
    // 0xFFFFFFFF.
    if (has(key)) t.*member = static_cast<std::uint32_t>(Unsigned(values, key, where, 0xFFFFFFFFu));
  }
  for (const auto& [key, member] : kFlags) {
    if (has(key)) t.*member = Flag(values, key, where);
  }
  if (has("volume")) {
    const json& volume = values.at("volume");
    // is_number_integer holds for signed and unsigned numbers alike, so 200 (stored by the parser
    // as unsigned) and -200 both pass, and 256 or 1.5 do not.
    if (!volume.is_number_integer() || volume.get<std::int64_t>() < -255 ||
        volume.get<std::int64_t>() > 255) {
      throw Damage{where + ".volume is not a whole number from -255 to 255"};
    }
    t.volume = static_cast<std::int32_t>(volume.get<std::int64_t>());
  }
  return t;
}

// Every field of an entry must be present; only the key must also be non-empty, since it is what
// tracks and playlists are matched by.
ExportedTrack ReadTrack(const json& item, const std::string& at) {
  RequireObject(item, at);
  ExportedTrack track;
  track.key = Text(item, "key", at);
  if (track.key.empty()) throw Damage{at + ".key is empty"};
  track.relative_path = WideText(item, "path", at);
  // The size takes the whole unsigned 64-bit range.
  track.size = Unsigned(item, "size", at, ~std::uint64_t{0});
  track.copying = Flag(item, "copying", at);
  // Bounded to the largest int64, so the cast never turns a large number negative.
  track.exported_utc =
      static_cast<std::int64_t>(Unsigned(item, "exported", at, 0x7FFFFFFFFFFFFFFFull));
  track.kind = WideText(item, "kind", at);
  track.values = ReadValues(Field(item, "values", at), at + ".values");
  return track;
}

json TrackJson(const ExportedTrack& track) {
  json item = json::object();
  item["key"] = track.key;
  item["path"] = Utf8(track.relative_path);
  item["size"] = track.size;
  item["copying"] = track.copying;
  // The reader takes only unsigned numbers, so a negative time is written as 0: -5 becomes 0,
  // which reads back as 0.
  item["exported"] = static_cast<std::uint64_t>(std::max<std::int64_t>(track.exported_utc, 0));
  item["kind"] = Utf8(track.kind);
  item["values"] = ValuesJson(track.values);
  return item;
}

// `value` as compact text: a key is the caller's text, and bytes that are not UTF-8 are
// written as U+FFFD, never thrown.
std::string Dump(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Runs `read` on the JSON of `json_text`; false with `error` set when it is not JSON or `read`
// finds it damaged.
template <typename Read>
bool ParseWith(std::string_view json_text, std::string* error, Read read) {
  try {
    // With exceptions off, a syntax error gives a discarded value instead of a throw; type errors
    // from get() inside `read` are caught as std::exception below.
    const json root = json::parse(json_text.begin(), json_text.end(), nullptr, false);
    if (root.is_discarded()) {
      *error = "the record is not JSON";
      return false;
    }
    // `read` assigns its output only after ReadRecord or ReadTrack has returned whole, so on any
    // throw the caller's record or track is untouched.
    read(root);
    return true;
  } catch (const Damage& damage) {
    *error = damage.what;
  } catch (const std::exception& e) {
    *error = std::string("the record could not be read: ") + e.what();
  }
  return false;
}

// Requires a non-empty iPod key, a name, and the tracks and playlists lists; playlist members must
// be strings but are not checked against the record's tracks, and a playlist's persistent_id must
// be present but may be 0.
ExportRecord ReadRecord(const json& root) {
  const std::string where = "record";
  RequireObject(root, where);
  ExportRecord record;
  record.ipod_key = Text(root, "ipod", where);
  if (record.ipod_key.empty()) throw Damage{"record.ipod is empty"};
  record.ipod_name = WideText(root, "ipod_name", where);
  std::unordered_set<std::string> keys;
  const json& tracks = Array(root, "tracks", where);
  record.tracks.reserve(tracks.size());
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    const std::string at = where + ".tracks[" + std::to_string(i) + "]";
    ExportedTrack track = ReadTrack(tracks[i], at);
    // Keys are unique within one record: if tracks[5] repeats the key of tracks[1], the error is
    // "record.tracks[5].key is there twice".
    if (!keys.insert(track.key).second) throw Damage{at + ".key is there twice"};
    record.tracks.push_back(std::move(track));
  }
  const json& playlists = Array(root, "playlists", where);
  for (std::size_t i = 0; i < playlists.size(); ++i) {
    const std::string at = where + ".playlists[" + std::to_string(i) + "]";
    const json& item = playlists[i];
    RequireObject(item, at);
    ExportedPlaylist playlist;
    playlist.name = WideText(item, "name", at);
    playlist.persistent_id = FromHex(Text(item, "persistent_id", at), at + ".persistent_id");
    const json& members = Array(item, "tracks", at);
    for (std::size_t k = 0; k < members.size(); ++k) {
      if (!members[k].is_string()) {
        throw Damage{at + ".tracks[" + std::to_string(k) + "] is not a track key"};
      }
      playlist.track_keys.push_back(members[k].get<std::string>());
    }
    record.playlists.push_back(std::move(playlist));
  }
  return record;
}

// FNV-1a: the same text gives the same number on every run and machine.
std::uint64_t HashOf(std::string_view text) {
  // The 64-bit FNV offset basis and prime; unlike std::hash, the result is fixed for a given text.
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001B3ull;
  }
  return hash;
}

// The records in the order of their iPods' keys, so that the files do not depend on the
// order the caller found them in.
std::vector<const ExportRecord*> InKeyOrder(const std::vector<ExportRecord>& records) {
  std::vector<const ExportRecord*> ordered;
  for (const ExportRecord& r : records) ordered.push_back(&r);
  // stable_sort keeps two records with the same iPod key in the caller's order.
  std::stable_sort(
      ordered.begin(), ordered.end(),
      [](const ExportRecord* a, const ExportRecord* b) { return a->ipod_key < b->ipod_key; });
  return ordered;
}

// Every exported track of the root once, by key: the copy first recorded.
std::unordered_map<std::string, const ExportedTrack*> ExportedByKey(
    const std::vector<const ExportRecord*>& records) {
  // emplace keeps the first entry for a key; with the records in key order, that is the copy of
  // the iPod whose key sorts first. Tracks still being copied, or without a copy, are skipped.
  std::unordered_map<std::string, const ExportedTrack*> by_key;
  for (const ExportRecord* record : records) {
    for (const ExportedTrack& track : record->tracks) {
      if (track.copying || track.relative_path.empty()) continue;
      by_key.emplace(track.key, &track);
    }
  }
  return by_key;
}

// What a second iPod knows of the same track adds to the first's: the larger counts, the
// later dates; the rating and bookmark of the one played last.
void Merge(const itdb::Track& other, itdb::Track* t) {
  // The rating and bookmark of `other` replace t's only when `other` was played later and has a
  // non-zero value: t played at 100 with rating 60, other at 200 with rating 80, gives 80.
  if (other.last_played > t->last_played) {
    if (other.rating != 0) t->rating = other.rating;
    if (other.bookmark_ms != 0) t->bookmark_ms = other.bookmark_ms;
  }
  // Counts and times take the larger of the two, whichever iPod each comes from.
  t->play_count = std::max(t->play_count, other.play_count);
  t->skip_count = std::max(t->skip_count, other.skip_count);
  t->last_played = std::max(t->last_played, other.last_played);
  t->last_skipped = std::max(t->last_skipped, other.last_skipped);
  // A track still unrated after the step above takes the other's rating, even when the other was
  // played earlier.
  if (t->rating == 0) t->rating = other.rating;
  // date_added keeps the earlier non-zero value: t 300 and other 500 keeps 300; t 0 and other 500
  // gives 500; t 300 and other 0 keeps 300.
  if (t->date_added == 0 || (other.date_added != 0 && other.date_added < t->date_added)) {
    t->date_added = other.date_added;
  }
}

// Exactly one separator between the two parts: "D:\Ex" with "Music\a.mp3" gives
// "D:\Ex\Music\a.mp3", "D:\Ex\" adds none, and an empty root gives the relative path alone.
std::u16string JoinPath(const std::u16string& root, const std::u16string& relative) {
  if (root.empty()) return relative;
  if (root.back() == u'\\' || root.back() == u'/') return root + relative;
  return root + u"\\" + relative;
}

}  // namespace

// A linear walk; the first track with the key is returned.
ExportedTrack* ExportRecord::Find(std::string_view key) {
  for (ExportedTrack& track : tracks) {
    if (track.key == key) return &track;
  }
  return nullptr;
}

const ExportedTrack* ExportRecord::Find(std::string_view key) const {
  // Shares the walk with the non-const Find, which changes nothing.
  return const_cast<ExportRecord*>(this)->Find(key);
}

std::string IpodKeyOf(std::uint64_t database_id) { return "db " + Hex(database_id); }

bool ParseExportRecord(std::string_view json_text, ExportRecord* record, std::string* error) {
  return ParseWith(json_text, error, [record](const json& root) { *record = ReadRecord(root); });
}

bool ParseExportedTrack(std::string_view json_text, ExportedTrack* track, std::string* error) {
  return ParseWith(json_text, error,
                   [track](const json& root) { *track = ReadTrack(root, "track"); });
}

std::string SerializeExportedTrack(const ExportedTrack& track) { return Dump(TrackJson(track)); }

std::string SerializeExportRecord(const ExportRecord& record) {
  json root = json::object();
  root["ipod"] = record.ipod_key;
  root["ipod_name"] = Utf8(record.ipod_name);
  json tracks = json::array();
  for (const ExportedTrack& track : record.tracks) tracks.push_back(TrackJson(track));
  root["tracks"] = std::move(tracks);
  json playlists = json::array();
  for (const ExportedPlaylist& playlist : record.playlists) {
    json item = json::object();
    item["name"] = Utf8(playlist.name);
    item["persistent_id"] = Hex(playlist.persistent_id);
    item["tracks"] = playlist.track_keys;
    playlists.push_back(std::move(item));
  }
  root["playlists"] = std::move(playlists);
  return Dump(root);
}

LibraryXml BuildLibraryXml(const std::vector<ExportRecord>& all_ipods_in_this_root,
                           const std::u16string& export_root, std::uint64_t library_persistent_id,
                           const std::string& application_version) {
  const std::vector<const ExportRecord*> records = InKeyOrder(all_ipods_in_this_root);
  LibraryXml library;
  library.music_folder = export_root;
  library.library_persistent_id = library_persistent_id;
  library.application_version = application_version;

  std::size_t count = 0;
  for (const ExportRecord* record : records) count += record->tracks.size();
  library.tracks.reserve(count);
  // The string_views point at keys inside the caller's records, which outlive this function's use
  // of them.
  std::unordered_map<std::string_view, std::size_t> place;  // key → index in library.tracks
  place.reserve(count);
  std::vector<const std::string*> keys;
  keys.reserve(count);
  for (const ExportRecord* record : records) {
    for (const ExportedTrack& track : record->tracks) {
      if (track.copying || track.relative_path.empty()) continue;
      // The first copy of a key fixes its place and path; each later copy only merges its values
      // into it.
      const auto [it, added] = place.emplace(track.key, library.tracks.size());
      if (!added) {
        Merge(track.values, &library.tracks[it->second].values);
        continue;
      }
      XmlTrack x;
      x.values = track.values;
      // A track without a persistent id gets the hash of its key, so it gets the same id on every
      // run.
      if (x.values.persistent_id == 0) x.values.persistent_id = HashOf(track.key);
      x.location_path = JoinPath(export_root, track.relative_path);
      x.file_size = track.size;
      x.kind = track.kind;
      x.date_added_utc = track.exported_utc;
      library.tracks.push_back(std::move(x));
      // `keys` runs parallel to library.tracks: keys[i] is the key of library.tracks[i].
      keys.push_back(&track.key);
    }
  }

  // Track IDs from the keys: a track keeps its ID whatever else comes or goes. Two keys that
  // fall on one ID are told apart in the keys' order.
  constexpr std::uint32_t kIdRange = 0x3FFFFFFF;
  std::vector<std::size_t> by_key(keys.size());
  for (std::size_t i = 0; i < by_key.size(); ++i) by_key[i] = i;
  // Sorting the indices by key makes the result of a collision depend on the keys alone, not on
  // which record a track came from.
  std::sort(by_key.begin(), by_key.end(),
            [&keys](std::size_t a, std::size_t b) { return *keys[a] < *keys[b]; });
  std::unordered_set<std::uint32_t> taken;
  taken.reserve(keys.size() * 2);
  for (std::size_t i : by_key) {
    // IDs fall in 1 to 0x3FFFFFFF; a taken ID moves to the next, wrapping 0x3FFFFFFF round to 1,
    // so two keys hashing to one ID get it and the next free one, in key order.
    std::uint32_t id = static_cast<std::uint32_t>(HashOf(*keys[i]) % kIdRange) + 1;
    while (!taken.insert(id).second) id = id % kIdRange + 1;
    library.tracks[i].track_id = id;
  }

  for (const ExportRecord* record : records) {
    for (const ExportedPlaylist& playlist : record->playlists) {
      XmlPlaylist x;
      x.name = playlist.name;
      // A playlist without a persistent id gets the hash of its iPod's key and its name, the same
      // on every run while neither changes.
      x.persistent_id = playlist.persistent_id != 0
                            ? playlist.persistent_id
                            : HashOf(record->ipod_key + "\n" + Utf8(playlist.name));
      for (const std::string& key : playlist.track_keys) {
        const auto it = place.find(key);
        // Entries whose tracks were left out of the library are dropped; repeats are kept.
        if (it != place.end()) x.track_ids.push_back(library.tracks[it->second].track_id);
      }
      if (!x.track_ids.empty()) library.playlists.push_back(std::move(x));
    }
  }
  return library;
}

// Takes tracks through ExportedByKey, so every iPod's playlist points at the one copy the library
// file also uses.
std::vector<PlaylistFile> BuildPlaylistFiles(
    const std::vector<ExportRecord>& all_ipods_in_this_root) {
  static const std::u16string kFolder = u"Playlists";
  const std::vector<const ExportRecord*> records = InKeyOrder(all_ipods_in_this_root);
  const auto by_key = ExportedByKey(records);
  std::vector<PlaylistFile> files;
  // Names are compared with A to Z folded, as Windows would find "Mix.m3u8" and "MIX.m3u8" to be
  // one file.
  std::set<std::u16string> names;  // taken, letters folded
  for (const ExportRecord* record : records) {
    for (const ExportedPlaylist& playlist : record->playlists) {
      std::vector<M3u8Entry> entries;
      for (const std::string& key : playlist.track_keys) {
        const auto it = by_key.find(key);
        if (it == by_key.end()) continue;
        const ExportedTrack& track = *it->second;
        // Length in whole seconds, truncated: 185,900 ms gives 185.
        entries.push_back({track.values.length_ms / 1000, track.values.artist, track.values.title,
                           RelativePath(kFolder, track.relative_path)});
      }
      if (entries.empty()) continue;
      const std::u16string name = playlist.name.empty() ? u"Untitled Playlist" : playlist.name;
      std::u16string path = kFolder + u"\\" + SafeComponent(name) + u".m3u8";
      // A name already taken first gets the iPod's name added, when the iPod has one: "Mix" from
      // an iPod named "Car" becomes "Mix (Car).m3u8".
      if (names.count(FoldedAscii(path)) != 0 && !record->ipod_name.empty()) {
        path = kFolder + u"\\" + SafeComponent(name + u" (" + record->ipod_name + u")") + u".m3u8";
      }
      const std::u16string plain = path;
      // If that is taken as well, NumberedPath is tried with n = 2, 3, … on that path until the
      // folded result is free.
      for (int n = 2; names.count(FoldedAscii(path)) != 0; ++n) path = NumberedPath(plain, n);
      names.insert(FoldedAscii(path));
      files.push_back({path, WriteM3u8(entries)});
    }
  }
  return files;
}

}  // namespace libinsert
