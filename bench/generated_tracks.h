// The tracks of the benchmarks' generated 40,000-track iPods: Japanese and Latin names of
// realistic length, history, a location on the device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "itdb/itunes_db.h"

namespace tunesafe::bench {

// A text of `length` characters drawn from `alphabet`, varied by `seed`.
inline std::u16string Words(std::uint32_t seed, std::size_t length,
                            const std::u16string& alphabet) {
  std::u16string text;
  for (std::size_t i = 0; i < length; ++i) {
    seed = seed * 1103515245u + 12345u;
    text.push_back((seed >> 16) % 7 == 0 ? u' ' : alphabet[(seed >> 16) % alphabet.size()]);
  }
  return text;
}

// Four letters made of `i`: "ABCD".
inline std::u16string Name(std::size_t i) {
  std::u16string name;
  for (int k = 0; k < 4; ++k, i /= 26) name.push_back(static_cast<char16_t>(u'A' + i % 26));
  return name;
}

// The `i`-th track (from 0): twelve to an album, in folders F00 to F49.
inline itdb::Track GeneratedTrack(std::size_t i) {
  const std::u16string kana = u"あいうえおかきくけこさしすせそたちつてとなにぬねの夢歌空花光音";
  const std::u16string latin = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const auto seed = static_cast<std::uint32_t>(i);
  itdb::Track t;
  t.id = static_cast<std::uint32_t>(100 + i);
  t.persistent_id = 0x5BD430D100000000ull + i;
  t.title = Words(seed, 24, i % 2 ? kana : latin) + u" (Remastered 2011)";
  t.artist = Words(seed / 12, 16, i % 3 ? latin : kana);
  t.album = Words(seed / 12 + 7, 28, i % 2 ? latin : kana);
  t.album_artist = t.artist;
  t.genre = i % 4 ? u"J-Pop" : u"Classical";
  t.location = u":iPod_Control:Music:F" + std::u16string(1, u'0' + i % 5) +
               std::u16string(1, u'0' + i / 5 % 10) + u":" + Name(i) + u".m4a";
  t.track_number = static_cast<std::uint32_t>(i % 12 + 1);
  t.length_ms = 180000 + static_cast<std::uint32_t>(i);
  t.size = 6000000 + static_cast<std::uint32_t>(i);
  t.rating = static_cast<std::uint32_t>(i % 6 * 20);
  t.play_count = static_cast<std::uint32_t>(i % 40);
  t.last_played = 3400000000u + static_cast<std::uint32_t>(i);
  return t;
}

// An ASCII text as UTF-16.
inline std::u16string Ascii16(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

// The `i`-th media file below a benchmark device's root, its name starting with `letter`:
// "iPod_Control\Music\F07\E0057.mp3".
inline std::string DeviceFileName(int i, char letter) {
  char name[64];
  std::snprintf(name, sizeof name, "iPod_Control\\Music\\F%02d\\%c%04d.mp3", i % 50, letter, i);
  return name;
}

// The database's track of the file `below_root` of `size` bytes, the `i`-th of a device whose
// persistent ids start at `first_persistent_id`: plain names, a rating and plays.
inline itdb::Track DeviceTrack(std::uint32_t i, const std::string& below_root, std::uint32_t size,
                               std::uint64_t first_persistent_id) {
  itdb::Track track;
  track.id = i + 1;
  track.persistent_id = first_persistent_id + i;
  track.title = Ascii16("Title " + std::to_string(i));
  track.artist = Ascii16("Artist " + std::to_string(i % 700));
  track.album = Ascii16("Album " + std::to_string(i % 3000));
  track.genre = u"Pop";
  track.track_number = i % 14 + 1;
  track.length_ms = 180000 + i % 60000;
  track.size = size;
  track.rating = 20 * (i % 6);
  track.play_count = i % 40;
  track.last_played = 3700000000u + i;
  std::u16string location = u":";
  for (char c : below_root) location += c == '\\' ? u':' : char16_t(c);
  track.location = location;
  return track;
}

}  // namespace tunesafe::bench
