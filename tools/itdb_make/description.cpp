/*
 * Reads a JSON description into a Description for the itdb writers: writer options, tracks,
 * playlists, play counts, iTunesStats entries, on-the-go lists and covers. Each object is first
 * checked against its known keys, so a misspelt field fails instead of being ignored. Each value
 * goes through a helper that returns a default when its key is absent and throws DescriptionError
 * with a path such as "tracks[2].rating" when the type or range is wrong. Dates become seconds
 * since 1904 through MacTimeFromText, and the first bad value ends the parse with nothing partial
 * returned.
 */
#include "tools/itdb_make/description.h"

#include <cstdio>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>

namespace itdb {
namespace {

using nlohmann::json;

// Being [[noreturn]] lets WideText, Date and the other helpers end a path after Fail without
// returning a value.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw DescriptionError(where + ": " + what);
}

void CheckKeys(const json& object, const std::string& where,
               std::initializer_list<const char*> known) {
  // Only unknown keys fail; missing ones are left to the readers' defaults, and a non-object, such
  // as a bare number in "tracks", fails here first.
  if (!object.is_object()) Fail(where, "must be an object");
  for (const auto& item : object.items()) {
    bool found = false;
    for (const char* key : known) found = found || item.key() == key;
    if (!found) Fail(where, "unknown field \"" + item.key() + "\"");
  }
}

std::uint64_t Number(const json& object, const char* key, const std::string& where,
                     std::uint64_t fallback, std::uint64_t max = 0xFFFFFFFFu) {
  if (!object.contains(key)) return fallback;
  const json& value = object.at(key);
  // Only non-negative JSON integers pass, so -1, 1.5, true and "5" fail. The default max keeps
  // values within 32 bits, so the callers' casts lose nothing; the fallback itself is not checked
  // against max.
  if (!value.is_number_unsigned() || value.get<std::uint64_t>() > max) {
    Fail(where + "." + key, "must be a whole number from 0 to " + std::to_string(max));
  }
  return value.get<std::uint64_t>();
}

std::int32_t SignedNumber(const json& object, const char* key, const std::string& where,
                          std::int32_t min, std::int32_t max) {
  if (!object.contains(key)) return 0;
  const json& value = object.at(key);
  // Any integer passes the type test and the range is compared in 64 bits, so -256 fails volume's
  // -255 to 255.
  if (!value.is_number_integer() || value.get<std::int64_t>() < min ||
      value.get<std::int64_t>() > max) {
    Fail(where + "." + key,
         "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
  }
  return static_cast<std::int32_t>(value.get<std::int64_t>());
}

bool Flag(const json& object, const char* key, const std::string& where) {
  if (!object.contains(key)) return false;
  // Only JSON true or false; 0 and 1 fail.
  if (!object.at(key).is_boolean()) Fail(where + "." + key, "must be true or false");
  return object.at(key).get<bool>();
}

std::string Text(const json& object, const char* key, const std::string& where) {
  // An absent key gives the same result as an empty string, so callers cannot tell the two apart.
  if (!object.contains(key)) return {};
  if (!object.at(key).is_string()) Fail(where + "." + key, "must be a string");
  return object.at(key).get<std::string>();
}

std::u16string WideText(const json& object, const char* key, const std::string& where) {
  try {
    // Utf16FromUtf8 throws std::invalid_argument on bad UTF-8, which becomes a DescriptionError
    // with the field's path; Text's own type error passes through untouched.
    return Utf16FromUtf8(Text(object, key, where));
  } catch (const std::invalid_argument&) {
    Fail(where + "." + key, "is not UTF-8");
  }
}

MacTime Date(const json& object, const char* key, const std::string& where) {
  try {
    // MacTimeFromText's messages carry no path, so the key's path goes in front, as in
    // "tracks[0].last_played: is not a date".
    return MacTimeFromText(Text(object, key, where));
  } catch (const DescriptionError& e) {
    Fail(where + "." + key, e.what());
  }
}

std::uint32_t VersionNumber(const std::string& text) {
  // The prefix needs at least one digit after it: "0x" alone takes the decimal path and fails at
  // 'x'. "0x4f" gives 79, as does "79".
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string digits = hex ? text.substr(2) : text;
  std::uint64_t value = 0;
  // At most 8 digits, and letters count as digits only after the 0x prefix.
  if (digits.empty() || digits.size() > 8)
    Fail("description.version", "must be a number such as \"0x4f\"");
  for (char c : digits) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) Fail("description.version", "must be a number such as \"0x4f\"");
    value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
  }
  if (value > 0xFFFFFFFFu) Fail("description.version", "is too large");
  return static_cast<std::uint32_t>(value);
}

std::uint64_t PersistentId(const std::string& text, const std::string& where) {
  // No prefix is accepted: up to 16 hexadecimal digits of either case, which fill 64 bits; "1A"
  // gives 26 and "0x1A" fails at 'x'.
  if (text.empty()) return 0;
  if (text.size() > 16) Fail(where, "must be at most 16 hexadecimal digits");
  std::uint64_t value = 0;
  for (char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) Fail(where, "must be hexadecimal digits");
    value = value * 16 + static_cast<std::uint64_t>(digit);
  }
  return value;
}

// "MP3 " as the record keeps it: 0x4D503320. Up to four ASCII characters, padded with spaces.
std::uint32_t FileType(const std::string& text, const std::string& where) {
  if (text.empty()) return 0;
  if (text.size() > 4) Fail(where, "must be at most 4 characters, such as \"MP3 \"");
  std::uint32_t value = 0;
  // The first character goes into the top byte and a short text is padded with spaces, so "MP3"
  // and "MP3 " both give 0x4D503320.
  for (std::size_t i = 0; i < 4; ++i) {
    const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
    // Only printable ASCII from 0x20 to 0x7E passes; a tab or any byte of a multi-byte UTF-8
    // character fails.
    if (c < 0x20 || c > 0x7E) Fail(where, "must be ASCII characters");
    value = (value << 8) | c;
  }
  return value;
}

Track ReadTrack(const json& item, const std::string& where, std::uint32_t fallback_id) {
  CheckKeys(item, where,
            {"id",
             "persistent_id",
             "title",
             "artist",
             "album",
             "album_artist",
             "genre",
             "location",
             "track_number",
             "length_ms",
             "size",
             "rating",
             "play_count",
             "last_played",
             "skip_count",
             "last_skipped",
             "media_type",
             "season",
             "episode",
             "compilation",
             "year",
             "track_count",
             "disc_number",
             "disc_count",
             "bookmark_ms",
             "bpm",
             "skip_when_shuffling",
             "remember_position",
             "volume",
             "start_ms",
             "stop_ms",
             "artwork_id",
             "composer",
             "comment",
             "grouping",
             "show",
             "episode_id",
             "sort_title",
             "sort_artist",
             "sort_album",
             "sort_album_artist",
             "sort_composer",
             "sort_show",
             "date_added",
             "date_modified",
             "bit_rate",
             "sample_rate",
             "unchecked",
             "file_type",
             "kind"});
  // Fields are read in the order below, so when several are wrong the first in this order is the
  // one reported, whatever their order in the JSON.
  Track t;
  // fallback_id is the track's 1-based position, so tracks without an id are numbered 1, 2, 3;
  // this file does not check ids for repeats.
  t.id = static_cast<std::uint32_t>(Number(item, "id", where, fallback_id));
  t.persistent_id = PersistentId(Text(item, "persistent_id", where), where + ".persistent_id");
  t.title = WideText(item, "title", where);
  t.artist = WideText(item, "artist", where);
  t.album = WideText(item, "album", where);
  t.album_artist = WideText(item, "album_artist", where);
  t.genre = WideText(item, "genre", where);
  t.location = WideText(item, "location", where);
  t.track_number = static_cast<std::uint32_t>(Number(item, "track_number", where, 0));
  t.length_ms = static_cast<std::uint32_t>(Number(item, "length_ms", where, 0));
  t.size = static_cast<std::uint32_t>(Number(item, "size", where, 0));
  t.rating = static_cast<std::uint32_t>(Number(item, "rating", where, 0, 100));
  t.play_count = static_cast<std::uint32_t>(Number(item, "play_count", where, 0));
  t.last_played = Date(item, "last_played", where);
  t.skip_count = static_cast<std::uint32_t>(Number(item, "skip_count", where, 0));
  t.last_skipped = Date(item, "last_skipped", where);
  // Every field read through this helper defaults to 0 and may use the whole 32-bit range, unless
  // a smaller max is passed, as for bpm and sample_rate (0xFFFF).
  auto number = [&](const char* key, std::uint64_t max = 0xFFFFFFFFu) {
    return static_cast<std::uint32_t>(Number(item, key, where, 0, max));
  };
  t.media_type = number("media_type");
  t.season = number("season");
  t.episode = number("episode");
  t.compilation = Flag(item, "compilation", where);
  t.year = number("year");
  t.track_count = number("track_count");
  t.disc_number = number("disc_number");
  t.disc_count = number("disc_count");
  t.bookmark_ms = number("bookmark_ms");
  t.bpm = number("bpm", 0xFFFF);
  t.skip_when_shuffling = Flag(item, "skip_when_shuffling", where);
  t.remember_position = Flag(item, "remember_position", where);
  t.volume = SignedNumber(item, "volume", where, -255, 255);
  t.start_ms = number("start_ms");
  t.stop_ms = number("stop_ms");
  t.artwork_id = number("artwork_id");
  t.date_added = Date(item, "date_added", where);
  t.date_modified = Date(item, "date_modified", where);
  t.bit_rate = number("bit_rate");
  t.sample_rate = number("sample_rate", 0xFFFF);
  t.unchecked = Flag(item, "unchecked", where);
  t.file_type = FileType(Text(item, "file_type", where), where + ".file_type");
  const std::pair<const char*, std::u16string*> strings[] = {
      {"composer", &t.composer},
      {"comment", &t.comment},
      {"grouping", &t.grouping},
      {"show", &t.show},
      {"episode_id", &t.episode_id},
      {"sort_title", &t.sort_title},
      {"sort_artist", &t.sort_artist},
      {"sort_album", &t.sort_album},
      {"sort_album_artist", &t.sort_album_artist},
      {"sort_composer", &t.sort_composer},
      {"sort_show", &t.sort_show},
      {"kind", &t.kind}};
  for (const auto& [key, text] : strings) *text = WideText(item, key, where);
  return t;
}

Playlist ReadPlaylist(const json& item, const std::string& where) {
  CheckKeys(item, where, {"name", "persistent_id", "master", "smart", "podcast", "tracks"});
  Playlist p;
  p.persistent_id = PersistentId(Text(item, "persistent_id", where), where + ".persistent_id");
  p.name = WideText(item, "name", where);
  p.master = Flag(item, "master", where);
  p.smart = Flag(item, "smart", where);
  p.podcast = Flag(item, "podcast", where);
  if (item.contains("tracks")) {
    const json& ids = item.at("tracks");
    if (!ids.is_array()) Fail(where + ".tracks", "must be a list of track ids");
    for (std::size_t i = 0; i < ids.size(); ++i) {
      // Each bare id is wrapped in a one-key object so Number's checks apply, giving messages such
      // as "playlists[0].tracks[3].id: must be a whole number from 0 to 4294967295"; ids are not
      // matched against the tracks.
      p.track_ids.push_back(static_cast<std::uint32_t>(
          Number(json{{"id", ids[i]}}, "id", where + ".tracks[" + std::to_string(i) + "]", 0)));
    }
  }
  return p;
}

PlayCount ReadPlayCount(const json& item, const std::string& where) {
  CheckKeys(item, where,
            {"plays", "last_played", "rating", "skips", "last_skipped", "bookmark_ms"});
  PlayCount c;
  c.plays = static_cast<std::uint32_t>(Number(item, "plays", where, 0));
  c.last_played = Date(item, "last_played", where);
  c.rating = static_cast<std::uint32_t>(Number(item, "rating", where, 0, 100));
  c.skips = static_cast<std::uint32_t>(Number(item, "skips", where, 0));
  c.last_skipped = Date(item, "last_skipped", where);
  c.bookmark_ms = static_cast<std::uint32_t>(Number(item, "bookmark_ms", where, 0));
  return c;
}

ShuffleStat ReadShuffleStat(const json& item, const std::string& where, StatsLayout layout) {
  CheckKeys(item, where, {"plays", "skips", "bookmark_ms", "last_played", "last_skipped"});
  const bool second = layout == StatsLayout::kSecondGeneration;
  // The 2nd generation's fields are 3 bytes long, and it keeps no times.
  const std::uint64_t max = second ? 0xFFFFFFu : 0xFFFFFFFFu;
  ShuffleStat s;
  s.plays = static_cast<std::uint32_t>(Number(item, "plays", where, 0, max));
  s.skips = static_cast<std::uint32_t>(Number(item, "skips", where, 0, max));
  s.bookmark_ms = static_cast<std::uint32_t>(Number(item, "bookmark_ms", where, 0, max));
  for (const char* key : {"last_played", "last_skipped"}) {
    // These keys are refused only when present, not read and dropped; when absent, Date returns 0
    // for both.
    if (second && item.contains(key)) {
      Fail(where + "." + key, "is not kept by the 2nd generation's iTunesStats");
    }
  }
  s.last_played = Date(item, "last_played", where);
  s.last_skipped = Date(item, "last_skipped", where);
  return s;
}

// A cover: {"id": 100, "song_id": "<hex>", "colour": "#RRGGBB", "device": "classic"}.
ArtworkEntry ReadArtwork(const json& item, const std::string& where) {
  CheckKeys(item, where, {"id", "song_id", "colour", "device"});
  ArtworkEntry cover;
  // An id of 0 leaves numbering to WriteArtwork, which uses 100 plus the cover's index.
  cover.id = static_cast<std::uint32_t>(Number(item, "id", where, 0, 0xFFFFFFFFu));
  cover.song_id = PersistentId(Text(item, "song_id", where), where + ".song_id");
  const std::string colour = Text(item, "colour", where);
  // Colour is required, since an absent key reads as an empty text and fails this test. "#FF8000"
  // gives red 255, green 128 and blue 0 through the shifts below, each uint8 cast keeping one
  // byte.
  if (colour.size() != 7 || colour[0] != '#' ||
      colour.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
    Fail(where + ".colour", "must be \"#RRGGBB\"");
  }
  const unsigned long rgb = std::stoul(colour.substr(1), nullptr, 16);
  // An 8 x 8 picture, which WriteArtwork scales to each format's size.
  cover.picture = SolidPicture(8, 8, static_cast<std::uint8_t>(rgb >> 16),
                               static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb));
  // Absent means classic; a device given as an empty text falls through to the failure below.
  const std::string device = item.contains("device") ? Text(item, "device", where) : "classic";
  if (device == "classic") {
    cover.formats = ClassicArtworkFormats();
  } else if (device == "video") {
    cover.formats = VideoArtworkFormats();
  } else if (device == "nano") {
    cover.formats = NanoArtworkFormats();
  } else if (device == "photo") {
    cover.formats = PhotoArtworkFormats();
  } else {
    Fail(where + ".device", "must be \"classic\", \"video\", \"nano\" or \"photo\"");
  }
  return cover;
}

const json& List(const json& root, const char* key) {
  // A static empty array lets absent lists loop zero times while the returned reference outlives
  // the call.
  static const json kEmpty = json::array();
  if (!root.contains(key)) return kEmpty;
  // The path is the key alone, as in "artwork: must be a list".
  if (!root.at(key).is_array()) Fail(key, "must be a list");
  return root.at(key);
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // The year is shifted to begin in March so a leap day falls at its end: January and February
  // count with the previous year.
  y -= m <= 2;
  // Eras of 400 years hold 146097 days each; subtracting 399 rounds negative years down instead of
  // toward zero.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the year counted from March 1: March 1 gives 0 and January 1 gives 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the day count from the era's March 1 start to 1970-01-01, so 1970-01-01 gives 0 and
  // 1904-01-01 gives -24107.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

}  // namespace

MacTime MacTimeFromText(const std::string& text) {
  if (text.empty()) return 0;
  unsigned y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char tail = 0;
  // Exactly 19 characters with the separators at fixed places; a result of 6 means %c found
  // nothing after the seconds.
  if (text.size() != 19 ||
      std::sscanf(text.c_str(), "%4u-%2u-%2uT%2u:%2u:%2u%c", &y, &mo, &d, &h, &mi, &s, &tail) !=
          6 ||
      text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
    throw DescriptionError("must be a date \"YYYY-MM-DDTHH:MM:SS\" or \"\"");
  }
  // February allows 29 here; the leap test below refuses the 29th in other years, such as 1900,
  // which divides by 100 but not by 400.
  static const unsigned kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || (mo == 2 && d == 29 && !leap) || h > 23 ||
      mi > 59 || s > 59) {
    throw DescriptionError("is not a date");
  }
  // Seconds since 1904-01-01T00:00:00, so "1904-01-01T00:01:00" gives 60.
  const std::int64_t seconds =
      (DaysFromCivil(y, mo, d) - DaysFromCivil(1904, 1, 1)) * 86400 + h * 3600 + mi * 60 + s;
  // The epoch itself gives 0 and is refused, so a real date never equals the 0 that an empty text
  // returns; the top is the largest 32-bit count.
  if (seconds <= 0 || seconds > std::numeric_limits<std::uint32_t>::max()) {
    throw DescriptionError("must lie after 1904-01-01 and before 2040-02-06");
  }
  return static_cast<MacTime>(seconds);
}

Description ParseDescription(const std::string& json_text) {
  json root;
  try {
    root = json::parse(json_text);
  } catch (const json::parse_error& e) {
    throw DescriptionError(std::string("not JSON: ") + e.what());
  }
  CheckKeys(root, "description",
            {"version", "compressed", "track_record_length", "string_encoding",
             "database_header_length", "podcast_list", "database_id", "tracks", "playlists",
             "play_counts", "play_counts_entry_length", "itunes_stats", "itunes_stats_layout",
             "itunes_stats_entry_length", "on_the_go", "artwork"});
  Description out;
  WriterOptions& o = out.options;
  // Without "version" the option keeps WriterOptions' own default.
  if (root.contains("version")) o.version = VersionNumber(Text(root, "version", "description"));
  o.compressed = Flag(root, "compressed", "description");
  o.grouped_list = Flag(root, "podcast_list", "description");
  // Defaults are 624 and 0xF4 (244), both capped at 4096; the minimums of 12 and 24 are checked
  // after the caps.
  o.track_record_length =
      static_cast<std::uint32_t>(Number(root, "track_record_length", "description", 624, 4096));
  o.database_header_length =
      static_cast<std::uint32_t>(Number(root, "database_header_length", "description", 0xF4, 4096));
  if (o.track_record_length < 12 || o.database_header_length < 24) {
    Fail("description", "track_record_length is at least 12, database_header_length at least 24");
  }
  if (o.compressed && o.database_header_length <= 0xA8) {
    Fail("description.compressed", "needs a database_header_length above 0xA8 (168)");
  }
  const std::string encoding = Text(root, "string_encoding", "description");
  if (encoding != "" && encoding != "utf8" && encoding != "utf16") {
    Fail("description.string_encoding", "must be \"utf8\" or \"utf16\"");
  }
  // Absent, empty and "utf16" all give UTF-16 strings; only "utf8" sets the flag.
  o.utf8 = encoding == "utf8";
  out.database.id =
      PersistentId(Text(root, "database_id", "description"), "description.database_id");

  const json& tracks = List(root, "tracks");
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    out.database.tracks.push_back(ReadTrack(tracks[i], "tracks[" + std::to_string(i) + "]",
                                            static_cast<std::uint32_t>(i + 1)));
  }
  const json& playlists = List(root, "playlists");
  for (std::size_t i = 0; i < playlists.size(); ++i) {
    out.database.playlists.push_back(
        ReadPlaylist(playlists[i], "playlists[" + std::to_string(i) + "]"));
  }
  // Records whether the key is present at all, so "play_counts": [] differs from no key even
  // though both give no entries.
  out.has_play_counts = root.contains("play_counts");
  const json& counts = List(root, "play_counts");
  for (std::size_t i = 0; i < counts.size(); ++i) {
    out.play_counts.push_back(ReadPlayCount(counts[i], "play_counts[" + std::to_string(i) + "]"));
  }
  out.play_count_entry_length = static_cast<std::uint32_t>(
      Number(root, "play_counts_entry_length", "description", 0x1C, 4096));
  if (out.play_count_entry_length < 8) {
    Fail("description.play_counts_entry_length", "must be at least 8");
  }

  // The layout is read before the stats entries so each entry is checked against it whatever the
  // key order in the JSON; the default entry length is the layout's minimum, 18 for layout 2 and
  // 32 for 3.
  const std::uint64_t layout = Number(root, "itunes_stats_layout", "description", 3);
  if (layout != 2 && layout != 3) {
    Fail("description.itunes_stats_layout", "must be 2 (2nd generation) or 3 (later)");
  }
  out.itunes_stats_layout = layout == 2 ? StatsLayout::kSecondGeneration : StatsLayout::kLater;
  const std::uint32_t min_entry = layout == 2 ? 18 : 32;
  out.itunes_stats_entry_length = static_cast<std::uint32_t>(
      Number(root, "itunes_stats_entry_length", "description", min_entry, 4096));
  if (out.itunes_stats_entry_length < min_entry) {
    Fail("description.itunes_stats_entry_length",
         "must be at least " + std::to_string(min_entry) + " for this layout");
  }
  out.has_itunes_stats = root.contains("itunes_stats");
  const json& stats = List(root, "itunes_stats");
  for (std::size_t i = 0; i < stats.size(); ++i) {
    out.itunes_stats.push_back(ReadShuffleStat(stats[i], "itunes_stats[" + std::to_string(i) + "]",
                                               out.itunes_stats_layout));
  }

  const json& on_the_go = List(root, "on_the_go");
  for (std::size_t i = 0; i < on_the_go.size(); ++i) {
    const std::string where = "on_the_go[" + std::to_string(i) + "]";
    // Each inner list must itself be an array; an empty one gives an empty on-the-go list.
    if (!on_the_go[i].is_array()) Fail(where, "must be a list of track positions");
    std::vector<std::uint32_t> positions;
    for (std::size_t j = 0; j < on_the_go[i].size(); ++j) {
      // Wrapped like playlist ids, so a bad value is reported as "on_the_go[1][2].position";
      // positions are not checked against the track list.
      positions.push_back(
          static_cast<std::uint32_t>(Number(json{{"position", on_the_go[i][j]}}, "position",
                                            where + "[" + std::to_string(j) + "]", 0)));
    }
    out.on_the_go.push_back(std::move(positions));
  }
  const json& artwork = List(root, "artwork");
  for (std::size_t i = 0; i < artwork.size(); ++i) {
    out.artwork.push_back(ReadArtwork(artwork[i], "artwork[" + std::to_string(i) + "]"));
  }
  return out;
}

}  // namespace itdb
