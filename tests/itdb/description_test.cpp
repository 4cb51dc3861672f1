#include "tools/itdb_make/description.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "tests/itdb/sample_database.h"

namespace itdb {
namespace {

TEST(DescriptionTest, LaysOutWhatItDescribes) {
  const Description d = ParseDescription(R"({
    "version": "0x13", "compressed": true, "string_encoding": "utf8",
    "track_record_length": 388, "podcast_list": true,
    "tracks": [{"id": 9, "persistent_id": "0123456789abcdef", "title": "終わり",
                "artist": "a", "album": "b", "album_artist": "c", "genre": "d",
                "location": ":iPod_Control:Music:F00:ABCD.mp3", "track_number": 4,
                "length_ms": 5, "size": 6, "rating": 60, "play_count": 7,
                "last_played": "1970-01-02T00:00:01", "skip_count": 8, "last_skipped": "",
                "media_type": 96, "season": 3, "episode": 4, "compilation": true, "year": 2009,
                "track_count": 12, "disc_number": 1, "disc_count": 2, "bookmark_ms": 1000,
                "bpm": 65535, "skip_when_shuffling": true, "remember_position": true,
                "volume": -255, "start_ms": 10, "stop_ms": 20, "artwork_id": 100,
                "composer": "e", "comment": "f", "grouping": "g", "show": "h",
                "episode_id": "i", "sort_title": "j", "sort_artist": "k", "sort_album": "l",
                "sort_album_artist": "m", "sort_composer": "n", "sort_show": "o",
                "date_added": "2012-11-11T18:19:03", "date_modified": "2012-03-13T00:29:32",
                "bit_rate": 320, "sample_rate": 48000, "unchecked": true, "file_type": "MP3",
                "kind": "MPEG audio file"},
               {"title": "second"}],
    "playlists": [{"name": "iPod", "master": true, "tracks": [9, 2, 9]},
                  {"name": "P", "smart": true, "podcast": true}],
    "play_counts": [{"plays": 1, "last_played": "2010-01-01T12:00:00", "rating": 20,
                     "skips": 2, "last_skipped": "2040-02-06T06:28:15", "bookmark_ms": 9}],
    "play_counts_entry_length": 16,
    "itunes_stats": [{"plays": 3, "skips": 4, "bookmark_ms": 5}, {}],
    "itunes_stats_layout": 2, "itunes_stats_entry_length": 20,
    "on_the_go": [[1, 0, 1], []]})");
  Track first;
  first.id = 9;
  first.persistent_id = 0x0123456789ABCDEFull;
  first.title = u"終わり";
  first.artist = u"a";
  first.album = u"b";
  first.album_artist = u"c";
  first.genre = u"d";
  first.location = u":iPod_Control:Music:F00:ABCD.mp3";
  first.track_number = 4;
  first.length_ms = 5;
  first.size = 6;
  first.rating = 60;
  first.play_count = 7;
  first.last_played = 2082844800u + 86400u + 1u;  // 1970-01-01 is 2082844800
  first.skip_count = 8;
  first.media_type = 96;
  first.season = 3;
  first.episode = 4;
  first.compilation = true;
  first.year = 2009;
  first.track_count = 12;
  first.disc_number = 1;
  first.disc_count = 2;
  first.bookmark_ms = 1000;
  first.bpm = 65535;
  first.skip_when_shuffling = true;
  first.remember_position = true;
  first.volume = -255;
  first.start_ms = 10;
  first.stop_ms = 20;
  first.artwork_id = 100;
  first.composer = u"e";
  first.comment = u"f";
  first.grouping = u"g";
  first.show = u"h";
  first.episode_id = u"i";
  first.sort_title = u"j";
  first.sort_artist = u"k";
  first.sort_album = u"l";
  first.sort_album_artist = u"m";
  first.sort_composer = u"n";
  first.sort_show = u"o";
  first.date_added = 3435502743u;
  first.date_modified = 3414443372u;
  first.bit_rate = 320;
  first.sample_rate = 48000;
  first.unchecked = true;
  first.file_type = 0x4D503320u;  // "MP3 ", padded with a space
  first.kind = u"MPEG audio file";
  Track second;
  second.id = 2;  // its place in the list
  second.title = u"second";
  ASSERT_EQ(d.database.tracks.size(), 2u);
  EXPECT_EQ(d.database.tracks[0], first);
  EXPECT_EQ(d.database.tracks[1], second);
  EXPECT_EQ(d.database.playlists, (std::vector<Playlist>{{u"iPod", true, false, false, {9, 2, 9}},
                                                         {u"P", false, true, true, {}}}));
  EXPECT_EQ(d.options.version, 0x13u);
  EXPECT_TRUE(d.options.compressed && d.options.utf8 && d.options.grouped_list);
  EXPECT_EQ(d.options.track_record_length, 388u);
  ASSERT_TRUE(d.has_play_counts);
  ASSERT_EQ(d.play_counts.size(), 1u);
  EXPECT_EQ(d.play_counts[0].last_played, (40179u - 1462u) * 86400u + 43200u);
  EXPECT_EQ(d.play_counts[0].last_skipped, 0xFFFFFFFFu);
  EXPECT_EQ(d.play_counts[0].bookmark_ms, 9u);
  EXPECT_EQ(d.play_count_entry_length, 16u);
  ASSERT_TRUE(d.has_itunes_stats);
  ASSERT_EQ(d.itunes_stats.size(), 2u);
  EXPECT_EQ(
      std::tie(d.itunes_stats[0].plays, d.itunes_stats[0].skips, d.itunes_stats[0].bookmark_ms),
      std::make_tuple(3u, 4u, 5u));
  EXPECT_EQ(d.itunes_stats_layout, StatsLayout::kSecondGeneration);
  EXPECT_EQ(d.itunes_stats_entry_length, 20u);
  EXPECT_EQ(d.on_the_go, (std::vector<std::vector<std::uint32_t>>{{1, 0, 1}, {}}));

  Database read;
  const std::string bytes = WriteDatabase(d.database, d.options);
  ASSERT_EQ(ReadDatabase(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &read),
            ReadResult::kComplete);
  EXPECT_EQ(read.tracks, d.database.tracks);
}

class BadDescriptionTest : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(BadDescriptionTest, NamesTheFieldAtFault) {
  try {
    ParseDescription(GetParam().first);
    FAIL() << "accepted " << GetParam().first;
  } catch (const DescriptionError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().second);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BadDescriptionTest,
    ::testing::Values(
        std::make_pair(R"([])", "description: must be an object"),
        std::make_pair(R"({"track": []})", "description: unknown field \"track\""),
        std::make_pair(R"({"tracks": [{"titel": ""}]})", "tracks[0]: unknown field \"titel\""),
        std::make_pair(R"({"tracks": [{}, {"rating": 101}]})",
                       "tracks[1].rating: must be a whole number from 0 to 100"),
        std::make_pair(R"({"tracks": [{"size": -1}]})",
                       "tracks[0].size: must be a whole number from 0 to 4294967295"),
        std::make_pair(R"({"tracks": [{"title": 5}]})", "tracks[0].title: must be a string"),
        std::make_pair(R"({"tracks": [{"persistent_id": "12G"}]})",
                       "tracks[0].persistent_id: must be hexadecimal digits"),
        std::make_pair(R"({"tracks": [{"last_played": "2010-02-30T00:00:00"}]})",
                       "tracks[0].last_played: is not a date"),
        std::make_pair(R"({"tracks": [{"last_played": "2010-01-01 00:00:00"}]})",
                       "tracks[0].last_played: must be a date \"YYYY-MM-DDTHH:MM:SS\" or \"\""),
        std::make_pair(R"({"play_counts": [{"last_skipped": "1903-12-31T23:59:59"}]})",
                       "play_counts[0].last_skipped: must lie after 1904-01-01 and before "
                       "2040-02-06"),
        std::make_pair(R"({"playlists": [{"tracks": [1, "2"]}]})",
                       "playlists[0].tracks[1].id: must be a whole number from 0 to 4294967295"),
        std::make_pair(R"({"compressed": true, "database_header_length": 104})",
                       "description.compressed: needs a database_header_length above 0xA8 (168)"),
        std::make_pair(R"({"string_encoding": "latin1"})",
                       "description.string_encoding: must be \"utf8\" or \"utf16\""),
        std::make_pair(R"({"version": "4f"})",
                       "description.version: must be a number such as \"0x4f\""),
        std::make_pair(R"({"tracks": [{"volume": 256}]})",
                       "tracks[0].volume: must be a whole number from -255 to 255"),
        std::make_pair(R"({"tracks": [{"bpm": 65536}]})",
                       "tracks[0].bpm: must be a whole number from 0 to 65535"),
        std::make_pair(R"({"tracks": [{"compilation": 1}]})",
                       "tracks[0].compilation: must be true or false"),
        std::make_pair(R"({"tracks": [{"sort_show": 1}]})",
                       "tracks[0].sort_show: must be a string"),
        std::make_pair(R"({"tracks": [{"file_type": "MPEG"}, {"file_type": "MPEG3"}]})",
                       "tracks[1].file_type: must be at most 4 characters, such as \"MP3 \""),
        std::make_pair(R"({"tracks": [{"sample_rate": 65536}]})",
                       "tracks[0].sample_rate: must be a whole number from 0 to 65535"),
        std::make_pair(R"({"tracks": [{"date_added": "2012-11-11"}]})",
                       "tracks[0].date_added: must be a date \"YYYY-MM-DDTHH:MM:SS\" or \"\""),
        std::make_pair(R"({"itunes_stats_layout": 4})",
                       "description.itunes_stats_layout: must be 2 (2nd generation) or 3 (later)"),
        std::make_pair(
            R"({"itunes_stats_entry_length": 31})",
            "description.itunes_stats_entry_length: must be at least 32 for this layout"),
        std::make_pair(R"({"itunes_stats_layout": 2, "itunes_stats": [{"last_played": ""}]})",
                       "itunes_stats[0].last_played: is not kept by the 2nd generation's "
                       "iTunesStats"),
        std::make_pair(R"({"itunes_stats_layout": 2, "itunes_stats": [{"plays": 16777216}]})",
                       "itunes_stats[0].plays: must be a whole number from 0 to 16777215"),
        std::make_pair(R"({"on_the_go": [[0], 1]})",
                       "on_the_go[1]: must be a list of track positions"),
        std::make_pair(R"({"on_the_go": [[-1]]})",
                       "on_the_go[0][0].position: must be a whole number from 0 to 4294967295"),
        std::make_pair(R"({"artwork": [{"colour": "red"}]})",
                       "artwork[0].colour: must be \"#RRGGBB\""),
        std::make_pair(R"({"artwork": [{"colour": "#102030", "device": "zune"}]})",
                       "artwork[0].device: must be \"classic\", \"video\", \"nano\" or "
                       "\"photo\"")));

// A described cover is laid out as the device keeps it: found by the track's link, its
// largest size the classic's 320x320, in its colour.
TEST(DescriptionTest, LaysOutCovers) {
  const Description d = ParseDescription(
      R"({"artwork": [{"id": 7, "song_id": "A1", "colour": "#F80000", "device": "classic"}]})");
  std::string artwork_db;
  std::map<std::string, std::string> ithmb;
  WriteArtwork(d.artwork, &artwork_db, &ithmb);
  ArtworkDb db;
  ASSERT_EQ(ReadArtworkDb(reinterpret_cast<const std::uint8_t*>(artwork_db.data()),
                          artwork_db.size(), &db),
            ReadResult::kComplete);
  const ArtworkItem* item = FindArtwork(db, 7, 0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->song_id, 0xA1u);
  const ArtworkImage* image = LargestImage(*item);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 320u);
  const std::string& file = ithmb.at(image->ithmb_name);
  Picture picture;
  ASSERT_TRUE(DecodeRgb565(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(),
                           *image, &picture));
  EXPECT_EQ(picture.rgb[0], 0xFF);  // 0xF8 widened from five bits
  EXPECT_EQ(picture.rgb[1], 0x00);
}

}  // namespace
}  // namespace itdb
