// A small database with every kind of value the reader keeps, and how the tests compare tracks.
#pragma once

#include <ostream>
#include <string>
#include <tuple>

#include "itdb/itunes_db.h"
#include "tools/itdb_make/itdb_writer.h"

namespace itdb {

// Ties the first group of Track fields by reference; the template serves both const and non-const
// tracks. Together with MoreFields, these tuples define what a track comparison checks, so a field
// left out of both goes unchecked by every test.
template <typename SomeTrack>  // Track or const Track
auto Fields(SomeTrack& t) {
  return std::tie(t.id, t.persistent_id, t.title, t.artist, t.album, t.album_artist, t.genre,
                  t.location, t.track_number, t.length_ms, t.size, t.rating, t.play_count,
                  t.last_played, t.skip_count, t.last_skipped);
}
// Ties the remaining Track fields, from the extra strings through the media, counts and dates to
// kind.
inline auto MoreFields(const Track& t) {
  return std::tie(t.composer, t.comment, t.grouping, t.show, t.episode_id, t.sort_title,
                  t.sort_artist, t.sort_album, t.sort_album_artist, t.sort_composer, t.sort_show,
                  t.media_type, t.season, t.episode, t.compilation, t.year, t.track_count,
                  t.disc_number, t.disc_count, t.bookmark_ms, t.bpm, t.skip_when_shuffling,
                  t.remember_position, t.volume, t.start_ms, t.stop_ms, t.artwork_id, t.date_added,
                  t.date_modified, t.bit_rate, t.sample_rate, t.unchecked, t.file_type, t.kind);
}
// Tracks are equal only when both tuples match member for member, which lets EXPECT_EQ compare
// whole tracks and vectors of tracks.
inline bool operator==(const Track& a, const Track& b) {
  return Fields(a) == Fields(b) && MoreFields(a) == MoreFields(b);
}

// Compares the name, the three flags, the track ids in order and with repeats, and the persistent
// id.
inline bool operator==(const Playlist& a, const Playlist& b) {
  return std::tie(a.name, a.master, a.smart, a.podcast, a.track_ids, a.persistent_id) ==
         std::tie(b.name, b.master, b.smart, b.podcast, b.track_ids, b.persistent_id);
}

// Called by gtest when a comparison fails, so a mismatch shows every field, with strings as UTF-8.
// Each std::hex is followed by std::dec, so the numbers after the ids and the file type print in
// decimal again.
inline void PrintTo(const Track& t, std::ostream* os) {
  *os << "{id " << t.id << ", pid " << std::hex << t.persistent_id << std::dec << ", title \""
      << Utf8FromUtf16(t.title) << "\", artist \"" << Utf8FromUtf16(t.artist) << "\", album \""
      << Utf8FromUtf16(t.album) << "\", album artist \"" << Utf8FromUtf16(t.album_artist)
      << "\", genre \"" << Utf8FromUtf16(t.genre) << "\", location \"" << Utf8FromUtf16(t.location)
      << "\", track " << t.track_number << ", " << t.length_ms << " ms, " << t.size
      << " bytes, rating " << t.rating << ", plays " << t.play_count << " @" << t.last_played
      << ", skips " << t.skip_count << " @" << t.last_skipped << ", composer \""
      << Utf8FromUtf16(t.composer) << "\", comment \"" << Utf8FromUtf16(t.comment)
      << "\", grouping \"" << Utf8FromUtf16(t.grouping) << "\", show \"" << Utf8FromUtf16(t.show)
      << "\", episode id \"" << Utf8FromUtf16(t.episode_id) << "\", sort \""
      << Utf8FromUtf16(t.sort_title) << "\" \"" << Utf8FromUtf16(t.sort_artist) << "\" \""
      << Utf8FromUtf16(t.sort_album) << "\" \"" << Utf8FromUtf16(t.sort_album_artist) << "\" \""
      << Utf8FromUtf16(t.sort_composer) << "\" \"" << Utf8FromUtf16(t.sort_show) << "\", media "
      << t.media_type << ", season " << t.season << ", episode " << t.episode
      << (t.compilation ? ", compilation" : "") << ", year " << t.year << ", of " << t.track_count
      << ", disc " << t.disc_number << "/" << t.disc_count << ", bookmark " << t.bookmark_ms
      << ", bpm " << t.bpm << (t.skip_when_shuffling ? ", skip when shuffling" : "")
      << (t.remember_position ? ", remember position" : "") << ", volume " << t.volume << ", start "
      << t.start_ms << ", stop " << t.stop_ms << ", artwork " << t.artwork_id << ", added "
      << t.date_added << ", modified " << t.date_modified << ", " << t.bit_rate << " kbit/s, "
      << t.sample_rate << " Hz" << (t.unchecked ? ", unchecked" : "") << ", type " << std::hex
      << t.file_type << std::dec << ", kind \"" << Utf8FromUtf16(t.kind) << "\"}";
}

// Prints the name, the set flags and the track ids; the persistent id is compared but not printed.
inline void PrintTo(const Playlist& p, std::ostream* os) {
  *os << "{\"" << Utf8FromUtf16(p.name) << "\"" << (p.master ? " master" : "")
      << (p.smart ? " smart" : "") << (p.podcast ? " podcast" : "") << ", tracks";
  // Each id gets a leading space, so an empty playlist prints as "tracks}".
  for (auto id : p.track_ids) *os << " " << id;
  *os << "}";
}

// Three tracks (Japanese, a character beyond the BMP, every field set on one or another, fields
// left empty) and a playlist of each
// kind, with repeats kept in order.
inline Database SampleDatabase() {
  // Fields not set below keep their Track defaults, so each track also carries empty and zero
  // values through the writer and reader.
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
  // A rating within the reader's 0..100 bound, so it reads back unchanged.
  a.rating = 80;
  a.play_count = 12;
  a.last_played = 3400000000u;
  a.skip_count = 3;
  a.last_skipped = 3300000000u;
  a.composer = u"ryo";
  a.comment = u"コメント";
  a.grouping = u"Group";
  a.sort_title = u"おわりへむかうはじまりのうた";
  a.sort_artist = u"supercell";
  a.sort_album = u"Today Is A Beautiful Day";
  a.sort_album_artist = u"supercell";
  a.sort_composer = u"ryo";
  a.media_type = 1;
  a.compilation = true;
  a.year = 2011;
  a.track_count = 13;
  a.disc_number = 1;
  a.disc_count = 2;
  a.bpm = 172;
  // The lowest volume the reader keeps unchanged.
  a.volume = -255;
  a.start_ms = 1500;
  a.stop_ms = 128000;
  a.artwork_id = 0x64;
  a.date_added = 3435502743u;
  a.date_modified = 3414443372u;
  a.bit_rate = 256;
  a.sample_rate = 44100;
  a.file_type = 0x4D344120u;  // "M4A "
  a.kind = u"AAC audio file";
  Track b;
  b.id = 203;
  b.persistent_id = 0x0123456789ABCDEFull;
  b.title = u"Emoji \U0001F3B5 and é";
  // A lowercase folder name and spaces in the file name.
  b.location = u":iPod_Control:Music:f13:LONG NAME WITH SPACES.mp3";
  b.length_ms = 1000;
  b.size = 4096;
  b.show = u"The Show";
  b.episode_id = u"S02E05";
  b.sort_show = u"Show";
  // The TV show media type, paired with the show, season and episode fields.
  b.media_type = 0x60;
  b.season = 2;
  b.episode = 5;
  b.bookmark_ms = 600000;
  b.skip_when_shuffling = true;
  b.remember_position = true;
  // The highest volume the reader keeps unchanged.
  b.volume = 255;
  b.sample_rate = 96000;  // beyond what the fixed-point field holds
  b.unchecked = true;
  b.kind = u"MPEG-4 video file";
  Track c;
  c.id = 7;
  c.persistent_id = 1;
  c.title = u"ABCD";
  c.artist = u"Артист";
  // Full-width letters.
  c.genre = u"Ｒｏｃｋ";
  c.location = u":iPod_Control:Music:F00:ABCD.mp3";
  c.track_number = 12;
  c.rating = 100;
  // A play count near the 32-bit maximum.
  c.play_count = 0xFFFFFFF0u;
  db.id = 0x1122334455667788ull;
  db.tracks = {a, b, c};
  // The first playlist is the master and holds every track; the second repeats track 7 out of id
  // order and sets a persistent id; the third is smart; the fourth is a podcast list with no
  // tracks.
  db.playlists = {
      Playlist{u"iPod", true, false, false, {186, 203, 7}},
      Playlist{u"好きな曲", false, false, false, {7, 186, 7}, 0x0123456789ABCDEFull},
      Playlist{u"Top Rated", false, true, false, {186}},
      Playlist{u"Podcasts", false, false, true, {}},
  };
  return db;
}

}  // namespace itdb
