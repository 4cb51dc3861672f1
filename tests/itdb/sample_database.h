// A small database with every kind of value the reader keeps, and how the tests compare tracks.
#pragma once

#include <ostream>
#include <string>
#include <tuple>

#include "itdb/itunes_db.h"
#include "tests/itdb/itdb_writer.h"

namespace itdb {

inline auto Fields(const Track& t) {
  return std::tie(t.id, t.persistent_id, t.title, t.artist, t.album, t.album_artist, t.genre,
                  t.location, t.track_number, t.length_ms, t.size, t.rating, t.play_count,
                  t.last_played, t.skip_count, t.last_skipped);
}
inline bool operator==(const Track& a, const Track& b) { return Fields(a) == Fields(b); }

inline bool operator==(const Playlist& a, const Playlist& b) {
  return std::tie(a.name, a.master, a.smart, a.podcast, a.track_ids) ==
         std::tie(b.name, b.master, b.smart, b.podcast, b.track_ids);
}

inline void PrintTo(const Track& t, std::ostream* os) {
  *os << "{id " << t.id << ", pid " << std::hex << t.persistent_id << std::dec << ", title \""
      << Utf8FromUtf16(t.title) << "\", artist \"" << Utf8FromUtf16(t.artist) << "\", album \""
      << Utf8FromUtf16(t.album) << "\", album artist \"" << Utf8FromUtf16(t.album_artist)
      << "\", genre \"" << Utf8FromUtf16(t.genre) << "\", location \"" << Utf8FromUtf16(t.location)
      << "\", track " << t.track_number << ", " << t.length_ms << " ms, " << t.size
      << " bytes, rating " << t.rating << ", plays " << t.play_count << " @" << t.last_played
      << ", skips " << t.skip_count << " @" << t.last_skipped << "}";
}

inline void PrintTo(const Playlist& p, std::ostream* os) {
  *os << "{\"" << Utf8FromUtf16(p.name) << "\"" << (p.master ? " master" : "")
      << (p.smart ? " smart" : "") << (p.podcast ? " podcast" : "") << ", tracks";
  for (auto id : p.track_ids) *os << " " << id;
  *os << "}";
}

// Three tracks (Japanese, a character beyond the BMP, fields left empty) and a playlist of each
// kind, with repeats kept in order.
inline Database SampleDatabase() {
  Database db;
  Track a;
  a.id = 186;
  a.persistent_id = 0xF99C9D1A363112D2ull;
  a.title = u"終わりへ向かう始まりの歌";
  a.artist = u"supercell";
  a.album = u"Today Is A Beautiful Day";
  a.album_artist = u"supercell";
  a.genre = u"J-Pop";
  a.location = u":iPod_Control:Music:F01:IQZL.m4a";
  a.track_number = 1;
  a.length_ms = 129124;
  a.size = 2865926;
  a.rating = 80;
  a.play_count = 12;
  a.last_played = 3400000000u;
  a.skip_count = 3;
  a.last_skipped = 3300000000u;
  Track b;
  b.id = 203;
  b.persistent_id = 0x0123456789ABCDEFull;
  b.title = u"Emoji \U0001F3B5 and é";
  b.location = u":iPod_Control:Music:f13:LONG NAME WITH SPACES.mp3";
  b.length_ms = 1000;
  b.size = 4096;
  Track c;
  c.id = 7;
  c.persistent_id = 1;
  c.title = u"ABCD";
  c.artist = u"Артист";
  c.genre = u"Ｒｏｃｋ";
  c.location = u":iPod_Control:Music:F00:ABCD.mp3";
  c.track_number = 12;
  c.rating = 100;
  c.play_count = 0xFFFFFFF0u;
  db.tracks = {a, b, c};
  db.playlists = {
      Playlist{u"iPod", true, false, false, {186, 203, 7}},
      Playlist{u"好きな曲", false, false, false, {7, 186, 7}},
      Playlist{u"Top Rated", false, true, false, {186}},
      Playlist{u"Podcasts", false, false, true, {}},
  };
  return db;
}

}  // namespace itdb
