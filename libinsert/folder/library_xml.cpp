/*
 * Turns a LibraryXml into the text of a property-list library file: top-level keys, a "Tracks"
 * dictionary keyed by track id, then a "Playlists" array that opens with a master "Library"
 * playlist of every track, followed by each listed playlist. PlistWriter appends tab-indented
 * lines to one caller-owned string, which WriteLibraryXml reserves once from a size estimate.
 * WriteTrack and WritePlaylist emit one dictionary each through that writer, mostly leaving out
 * values that are zero or empty. Local iPod times pass through the caller's LocalToUtc, and
 * AppendIsoDate formats the results. KindOfFile derives a track's kind text from its extension or
 * its four-character file type.
 */
#include "libinsert/folder/library_xml.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <utility>

#include "itdb/track_values.h"
#include "libinsert/folder/file_url.h"

namespace libinsert {
namespace {

// A key's place in the file: the indentation of its line.
constexpr int kTopLevel = 1;
// Levels follow the nesting: the top dict's keys sit at 1, each track's id key and its "<dict>" at
// 2, and that dict's keys at 3; a playlist's "<dict>" sits at 2 with its keys at 3, and each
// item's "<dict>" at 4 with its key at 5.
constexpr int kTrackLevel = 3;
constexpr int kPlaylistLevel = 3;
constexpr int kItemLevel = 5;

// Only A–Z are lowered; callers reject units above 0x7F first, so the narrowing cast keeps the
// value.
char LowerAscii(char16_t c) {
  return static_cast<char>(c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c);
}

// The returned view points into `*buffer`, so it is valid only while the caller's buffer lives.
// Example: "C:\Music\a.MP3" gives "mp3", while "C:\a.b\file" gives empty because its last dot
// comes before its last separator.
std::string_view Extension(std::u16string_view path, std::array<char, 8>* buffer) {
  const std::size_t dot = path.find_last_of(u'.');
  const std::size_t separator = path.find_last_of(u"\\/");
  if (dot == std::u16string_view::npos ||
      (separator != std::u16string_view::npos && dot < separator)) {
    return {};
  }
  const std::u16string_view ext = path.substr(dot + 1);
  // An extension longer than the buffer's 8 characters gives empty rather than a truncated one.
  if (ext.size() > buffer->size()) return {};
  for (std::size_t i = 0; i < ext.size(); ++i) {
    if (ext[i] > 0x7F) return {};
    (*buffer)[i] = LowerAscii(ext[i]);
  }
  return std::string_view(buffer->data(), ext.size());
}

// Unix seconds as "2012-05-01T10:00:00Z", appended to `out`.
void AppendIsoDate(std::int64_t unix_seconds, std::string* out) {
  // Days since 1970-01-01 to a civil date (the proleptic Gregorian calendar).
  std::int64_t days = unix_seconds / 86400;
  // Integer division truncates toward zero, so a negative time is moved back one day with a
  // positive remainder: -1 becomes day -1 and 86399 seconds, that is 1969-12-31T23:59:59Z.
  std::int64_t rest = unix_seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // Counts days from March 1 of year 0, so the leap day falls at the end of each counted year.
  // Traced for 0: z=719468, era=4, doe=135080, yoe=369, doy=306, mp=10, day=1, month=1, year=1970.
  const std::int64_t z = days + 719468;
  // Floors the division for negative z, so the era never rounds toward zero.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  char text[32];
  auto two = [](char* at, std::int64_t v) {
    at[0] = static_cast<char>('0' + v / 10);
    at[1] = static_cast<char>('0' + v % 10);
  };
  // The form has exactly four year digits, so a year outside 0–9999 writes the Unix epoch instead.
  if (year < 0 || year > 9999) {
    *out += "1970-01-01T00:00:00Z";  // beyond what the form holds; no iPod date comes near
    return;
  }
  text[0] = static_cast<char>('0' + year / 1000);
  text[1] = static_cast<char>('0' + year / 100 % 10);
  text[2] = static_cast<char>('0' + year / 10 % 10);
  text[3] = static_cast<char>('0' + year % 10);
  text[4] = '-';
  two(text + 5, month);
  text[7] = '-';
  two(text + 8, day);
  text[10] = 'T';
  two(text + 11, rest / 3600);
  text[13] = ':';
  two(text + 14, rest / 60 % 60);
  text[16] = ':';
  two(text + 17, rest % 60);
  text[19] = 'Z';
  out->append(text, 20);
}

// Writes the property list into one string, reserved once.
class PlistWriter {
 public:
  // Keeps a reference, so the string must outlive the writer; nothing is reserved here.
  explicit PlistWriter(std::string* out) : out_(*out) {}

  void Line(int depth, std::string_view text) {
    out_.append(static_cast<std::size_t>(depth), '\t');
    out_ += text;
    out_ += '\n';
  }
  void Integer(int depth, std::string_view key, std::int64_t value) {
    Key(depth, key, "<integer>");
    AppendNumber(value);
    out_ += "</integer>\n";
  }
  // A count or number that is left out when it is 0 (not known).
  void Known(int depth, std::string_view key, std::int64_t value) {
    if (value != 0) Integer(depth, key, value);
  }
  void String(int depth, std::string_view key, std::u16string_view value) {
    Key(depth, key, "<string>");
    AppendEscaped(value);
    out_ += "</string>\n";
  }
  // An empty text leaves the key out entirely.
  void KnownString(int depth, std::string_view key, std::u16string_view value) {
    if (!value.empty()) String(depth, key, value);
  }
  // The caller's text needs no escaping: digits, letters.
  void Ascii(int depth, std::string_view key, std::string_view value) {
    Key(depth, key, "<string>");
    out_ += value;
    out_ += "</string>\n";
  }
  // A file URL needs no escaping: all but unreserved ASCII is percent-encoded.
  void Url(int depth, std::string_view key, std::u16string_view windows_path, bool folder) {
    Key(depth, key, "<string>");
    AppendFileUrl(windows_path, folder, &out_);
    out_ += "</string>\n";
  }
  void Date(int depth, std::string_view key, std::int64_t unix_seconds) {
    Key(depth, key, "<date>");
    AppendIsoDate(unix_seconds, &out_);
    out_ += "</date>\n";
  }
  // The value is a self-closing tag on the key's own line, which is why `then` carries the
  // newline.
  void Flag(int depth, std::string_view key, bool value) {
    Key(depth, key, value ? "<true/>\n" : "<false/>\n");
  }
  // Writes only a true flag; false leaves the key out.
  void True(int depth, std::string_view key, bool when) {
    if (when) Flag(depth, key, true);
  }
  // The key's line up to its value, which `then` begins.
  void Key(int depth, std::string_view key, std::string_view then = "\n") {
    out_.append(static_cast<std::size_t>(depth), '\t');
    out_ += "<key>";
    out_ += key;
    out_ += "</key>";
    out_ += then;
  }
  // Always 16 uppercase digits, most significant first and zero-padded: 0x1F gives
  // "000000000000001F".
  void Hex(int depth, std::string_view key, std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    char hex[16];
    for (int i = 15; i >= 0; --i, value >>= 4) hex[i] = kDigits[value & 0xF];
    Ascii(depth, key, std::string_view(hex, sizeof hex));
  }

 private:
  void AppendNumber(std::int64_t value) {
    // 24 characters hold any int64, whose longest form with its sign is 20.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out_.append(digits, result.ptr);
  }

  // UTF-16 as UTF-8, escaped; what XML 1.0 does not allow is left out.
  void AppendEscaped(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      std::uint32_t c = text[i];
      if (c < 0x80) {
        if (c == '&') {
          out_ += "&amp;";
        } else if (c == '<') {
          out_ += "&lt;";
        } else if (c == '>') {
          out_ += "&gt;";
        } else if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') {
          out_ += static_cast<char>(c);
        }
        continue;
      }
      // A high surrogate followed by a low one becomes one code point; a lone high or lone low
      // surrogate is dropped. Example: D83D DE00 gives 0x1F600, written as F0 9F 98 80.
      if (c >= 0xD800 && c < 0xE000) {
        const bool pair =
            c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
        if (!pair) continue;
        c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
      }
      // U+FFFE and U+FFFF are not XML characters, so they are dropped like the controls.
      if (c == 0xFFFE || c == 0xFFFF) continue;
      if (c < 0x800) {
        out_ += static_cast<char>(0xC0 | (c >> 6));
      } else {
        if (c < 0x10000) {
          out_ += static_cast<char>(0xE0 | (c >> 12));
        } else {
          out_ += static_cast<char>(0xF0 | (c >> 18));
          out_ += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        }
        out_ += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      }
      out_ += static_cast<char>(0x80 | (c & 0x3F));
    }
  }

  std::string& out_;
};

// True when the track remembers its position, is an audiobook, or its file ends in m4b or aa.
bool Bookmarkable(const itdb::Track& t, std::string_view extension) {
  return t.remember_position || itdb::KindOfMedia(t.media_type) == itdb::MediaKind::kAudiobook ||
         extension == "m4b" || extension == "aa";
}

// Keys come in a fixed order, and `buffer` must stay in scope because `extension` points into it.
void WriteTrack(const XmlTrack& x, const LocalToUtc& to_utc, PlistWriter* w) {
  const itdb::Track& t = x.values;
  const int d = kTrackLevel;
  std::array<char, 8> buffer{};
  const std::string_view extension = Extension(x.location_path, &buffer);
  const itdb::MediaKind media = itdb::KindOfMedia(t.media_type);

  w->Integer(d, "Track ID", x.track_id);
  w->KnownString(d, "Name", t.title);
  w->KnownString(d, "Artist", t.artist);
  w->KnownString(d, "Album Artist", t.album_artist);
  w->KnownString(d, "Composer", t.composer);
  w->KnownString(d, "Album", t.album);
  w->KnownString(d, "Grouping", t.grouping);
  w->KnownString(d, "Genre", t.genre);
  // The kind stored with the export comes first, then the iPod's kind, then one derived from the
  // file; when nothing matches, no Kind key is written.
  if (!x.kind.empty()) {
    w->String(d, "Kind", x.kind);
  } else if (!t.kind.empty()) {
    w->String(d, "Kind", t.kind);
  } else {
    std::u16string wide_extension(extension.begin(), extension.end());
    w->KnownString(d, "Kind", KindOfFile(wide_extension, t.file_type));
  }
  // The exported file's own size wins; the iPod's size is used only when that is 0.
  w->Known(d, "Size", static_cast<std::int64_t>(x.file_size != 0 ? x.file_size : t.size));
  w->Known(d, "Total Time", t.length_ms);
  w->Known(d, "Start Time", t.start_ms);
  w->Known(d, "Stop Time", t.stop_ms);
  w->Known(d, "Disc Number", t.disc_number);
  w->Known(d, "Disc Count", t.disc_count);
  w->Known(d, "Track Number", t.track_number);
  w->Known(d, "Track Count", t.track_count);
  w->Known(d, "Year", t.year);
  w->Known(d, "BPM", t.bpm);
  if (t.date_modified != 0) w->Date(d, "Date Modified", to_utc(t.date_modified));
  // An iPod date is local and goes through `to_utc`; `date_added_utc` is already UTC and is
  // written as is.
  if (t.date_added != 0) {
    w->Date(d, "Date Added", to_utc(t.date_added));
  } else if (x.date_added_utc != 0) {
    w->Date(d, "Date Added", x.date_added_utc);
  }
  w->Known(d, "Bit Rate", t.bit_rate);
  w->Known(d, "Sample Rate", t.sample_rate);
  w->KnownString(d, "Comments", t.comment);
  w->Known(d, "Play Count", t.play_count);
  if (itdb::TimeOrNever(t.last_played) != 0) {
    // "Play Date" keeps the iPod's raw value, unconverted, alongside its UTC date.
    w->Integer(d, "Play Date", t.last_played);
    w->Date(d, "Play Date UTC", to_utc(t.last_played));
  }
  w->Known(d, "Skip Count", t.skip_count);
  if (itdb::TimeOrNever(t.last_skipped) != 0) w->Date(d, "Skip Date", to_utc(t.last_skipped));
  const bool bookmarkable = Bookmarkable(t, extension);
  // A bookmark is written only for a bookmarkable track, and only when nonzero.
  if (bookmarkable) w->Known(d, "Bookmark", t.bookmark_ms);
  w->True(d, "Bookmarkable", bookmarkable);
  // A rating above kMaxRating is clamped to it; 0 is left out.
  w->Known(d, "Rating", std::min(t.rating, itdb::kMaxRating));
  w->True(d, "Compilation", t.compilation);
  w->KnownString(d, "Series", t.show);
  w->Known(d, "Season", t.season);
  w->KnownString(d, "Episode", t.episode_id);
  w->Known(d, "Episode Order", t.episode);
  w->KnownString(d, "Sort Album", t.sort_album);
  w->KnownString(d, "Sort Album Artist", t.sort_album_artist);
  w->KnownString(d, "Sort Artist", t.sort_artist);
  w->KnownString(d, "Sort Composer", t.sort_composer);
  w->KnownString(d, "Sort Name", t.sort_title);
  w->KnownString(d, "Sort Series", t.sort_show);
  if (t.persistent_id != 0) w->Hex(d, "Persistent ID", t.persistent_id);
  w->True(d, "Disabled", t.unchecked);
  // Every track is written as a file track.
  w->Ascii(d, "Track Type", "File");
  w->True(d, "Podcast",
          media == itdb::MediaKind::kPodcast || media == itdb::MediaKind::kVideoPodcast);
  // Video covers movies, TV shows, music videos and video podcasts; an audio podcast is only
  // "Podcast".
  w->True(d, "Has Video",
          media == itdb::MediaKind::kMovie || media == itdb::MediaKind::kTvShow ||
              media == itdb::MediaKind::kMusicVideo || media == itdb::MediaKind::kVideoPodcast);
  w->True(d, "Movie", media == itdb::MediaKind::kMovie);
  w->True(d, "TV Show", media == itdb::MediaKind::kTvShow);
  w->True(d, "Music Video", media == itdb::MediaKind::kMusicVideo);
  if (!x.location_path.empty()) w->Url(d, "Location", x.location_path, false);
}

// The master takes its name as plain ASCII through `name_utf8`; every other playlist's name is
// escaped from `name`.
void WritePlaylist(std::string_view name_utf8, std::u16string_view name, bool master,
                   std::uint32_t playlist_id, std::uint64_t persistent_id,
                   const std::vector<std::uint32_t>& track_ids, PlistWriter* w) {
  const int d = kPlaylistLevel;
  w->Line(d - 1, "<dict>");
  if (master) {
    w->Ascii(d, "Name", name_utf8);
    w->Flag(d, "Master", true);
  } else {
    w->String(d, "Name", name);
  }
  w->Integer(d, "Playlist ID", playlist_id);
  if (persistent_id != 0) w->Hex(d, "Playlist Persistent ID", persistent_id);
  // Only the master is marked as hidden; "All Items" is true for every playlist.
  if (master) w->Flag(d, "Visible", false);
  w->Flag(d, "All Items", true);
  // A playlist with no tracks gets no "Playlist Items" key at all, not an empty array.
  if (!track_ids.empty()) {
    w->Key(d, "Playlist Items");
    w->Line(d, "<array>");
    for (std::uint32_t id : track_ids) {
      w->Line(kItemLevel - 1, "<dict>");
      w->Integer(kItemLevel, "Track ID", id);
      w->Line(kItemLevel - 1, "</dict>");
    }
    w->Line(d, "</array>");
  }
  w->Line(d - 1, "</dict>");
}

}  // namespace

std::string IsoDate(std::int64_t unix_seconds) {
  std::string text;
  AppendIsoDate(unix_seconds, &text);
  return text;
}

// An extension given here may start with a dot, which is skipped. A non-ASCII unit returns empty
// at once, without trying the file type. An empty extension, one that is only a dot, or one longer
// than 8 characters falls back to the file type.
std::u16string KindOfFile(std::u16string_view extension, std::uint32_t file_type) {
  std::array<char, 8> buffer{};
  std::string_view ext;
  if (!extension.empty() && extension.size() <= buffer.size()) {
    std::size_t n = 0;
    for (char16_t c : extension) {
      if (c == u'.' && n == 0) continue;
      if (c > 0x7F) return {};
      buffer[n++] = LowerAscii(c);
    }
    ext = std::string_view(buffer.data(), n);
  }
  // The four bytes are read most significant first, with spaces and NULs skipped: 0x4D503320 gives
  // "mp3".
  if (ext.empty() && file_type != 0) {  // "MP3 " as 0x4D503320
    std::size_t n = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
      const char c = static_cast<char>((file_type >> shift) & 0xFF);
      if (c != ' ' && c != '\0') buffer[n++] = LowerAscii(static_cast<char16_t>(c));
    }
    ext = std::string_view(buffer.data(), n);
  }
  // Matched exactly against the lowered text; anything not listed gives an empty kind.
  static constexpr std::pair<std::string_view, std::u16string_view> kKinds[] = {
      {"mp3", u"MPEG audio file"},          {"m4a", u"AAC audio file"},
      {"aac", u"AAC audio file"},           {"m4b", u"AAC audio file"},
      {"m4p", u"Protected AAC audio file"}, {"aa", u"Audible file"},
      {"wav", u"WAV audio file"},           {"aif", u"AIFF audio file"},
      {"aiff", u"AIFF audio file"},         {"m4v", u"MPEG-4 video file"},
      {"mp4", u"MPEG-4 video file"},        {"mov", u"QuickTime movie file"}};
  for (const auto& [known, kind] : kKinds) {
    if (ext == known) return std::u16string(kind);
  }
  return {};
}

// The string's estimate is only a reservation; the text grows past it when needed.
std::string WriteLibraryXml(const LibraryXml& library, const LocalToUtc& to_utc,
                            std::int64_t now_utc) {
  // The file's size, closely: each track's keys and numbers, its text (up to 3 bytes a UTF-16
  // unit) and its URL (up to 9), and about 70 bytes a playlist entry.
  std::size_t size = 4096;
  for (const XmlTrack& track : library.tracks) {
    const itdb::Track& t = track.values;
    std::size_t units = track.kind.size() + t.kind.size();
    for (const std::u16string* text :
         {&t.title, &t.artist, &t.album_artist, &t.composer, &t.album, &t.grouping, &t.genre,
          &t.comment, &t.show, &t.episode_id, &t.sort_album, &t.sort_album_artist, &t.sort_artist,
          &t.sort_composer, &t.sort_title, &t.sort_show}) {
      units += text->size();
    }
    // About 1400 bytes cover a track's fixed keys and numbers. Example: one track with a 10-unit
    // title and no location gives 4096 + 1400 + 30, plus 70 for its master entry, 5596 in all.
    size += 1400 + units * 3 + track.location_path.size() * 9;
  }
  for (const XmlPlaylist& p : library.playlists) size += 256 + p.track_ids.size() * 70;
  size += library.tracks.size() * 70;  // the master playlist
  std::string out;
  out.reserve(size);
  PlistWriter w(&out);
  w.Line(0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  w.Line(0,
         "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">");
  w.Line(0, "<plist version=\"1.0\">");
  w.Line(0, "<dict>");
  const int d = kTopLevel;
  w.Integer(d, "Major Version", 1);
  w.Integer(d, "Minor Version", 1);
  w.Date(d, "Date", now_utc);
  w.Ascii(d, "Application Version", library.application_version);
  w.Integer(d, "Features", 5);
  w.Flag(d, "Show Content Ratings", true);
  if (!library.music_folder.empty()) {
    w.Url(d, "Music Folder", library.music_folder, true);
  }
  w.Hex(d, "Library Persistent ID", library.library_persistent_id);
  w.Key(d, "Tracks");
  w.Line(d, "<dict>");
  std::uint32_t largest_id = 0;
  for (const XmlTrack& track : library.tracks) {
    char digits[16];
    // Sixteen characters hold any 32-bit id, which has at most 10 digits.
    const auto end = std::to_chars(digits, digits + sizeof digits, track.track_id).ptr;
    w.Key(kTrackLevel - 1, std::string_view(digits, static_cast<std::size_t>(end - digits)));
    w.Line(kTrackLevel - 1, "<dict>");
    WriteTrack(track, to_utc, &w);
    w.Line(kTrackLevel - 1, "</dict>");
    largest_id = std::max(largest_id, track.track_id);
  }
  w.Line(d, "</dict>");
  w.Key(d, "Playlists");
  w.Line(d, "<array>");
  std::vector<std::uint32_t> every_track;
  every_track.reserve(library.tracks.size());
  for (const XmlTrack& track : library.tracks) every_track.push_back(track.track_id);
  // Playlist ids start above every track id, so none equals one. Example: tracks 5 and 9 give the
  // master 10 and the first playlist 11.
  std::uint32_t playlist_id = largest_id + 1;
  // The master's persistent id: the library's own, changed so that the two differ.
  const std::uint64_t master_id = library.library_persistent_id ^ 0x0000000000000001ull;
  // The master lists every track in the order of `library.tracks`.
  WritePlaylist("Library", u"", true, playlist_id++, master_id, every_track, &w);
  for (const XmlPlaylist& p : library.playlists) {
    WritePlaylist({}, p.name, false, playlist_id++, p.persistent_id, p.track_ids, &w);
  }
  w.Line(d, "</array>");
  w.Line(0, "</dict>");
  w.Line(0, "</plist>");
  return out;
}

}  // namespace libinsert
