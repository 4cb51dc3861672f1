#include "itdb/itunes_db.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/itdb/itdb_writer.h"
#include "tests/itdb/sample_database.h"

namespace itdb {
namespace {

ReadResult Read(const std::string& bytes, Database* db) {
  return ReadDatabase(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), db);
}

bool Apply(const std::string& bytes, Database* db) {
  return ApplyPlayCounts(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), db);
}

std::string Fixture(const char* name) {
  std::ifstream in(std::string(ITDB_FIXTURES) + "/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A real iPod's database: two tracks in UTF-16, a newer version (header 0xF4, records of 584
// bytes), an album section before the tracks, and both playlist sections.
TEST(ReadDatabaseTest, ReadsBothTracksOfARealDatabase) {
  const std::string bytes = Fixture("iTunesDB-2tracks-ja");
  ASSERT_EQ(bytes.size(), 9906u);
  Database db;
  ASSERT_EQ(Read(bytes, &db), ReadResult::kComplete);

  Track first;
  first.id = 186;
  first.persistent_id = 0xF99C9D1A363112D2ull;
  first.title = u"終わりへ向かう始まりの歌";
  first.artist = u"supercell";
  first.album = u"Today Is A Beautiful Day";
  first.genre = u" ";
  first.location = u":iPod_Control:Music:F01:IQZL.m4a";
  first.track_number = 1;
  first.length_ms = 129124;
  first.size = 2865926;
  Track second = first;
  second.id = 203;
  second.persistent_id = 0xD628800CA2342D7Dull;
  second.title = u"君の知らない物語";
  second.location = u":iPod_Control:Music:F01:RSEG.m4a";
  second.track_number = 2;
  second.length_ms = 339590;
  second.size = 9601059;
  ASSERT_EQ(db.tracks.size(), 2u);
  EXPECT_EQ(db.tracks[0], first);
  EXPECT_EQ(db.tracks[1], second);

  ASSERT_EQ(db.playlists.size(), 1u);
  EXPECT_EQ(db.playlists[0], (Playlist{u"IPOD", true, false, false, {186, 203}}));
}

struct ShapeCase {
  const char* name;
  std::uint32_t header_length;
  std::uint32_t record_length;
  bool utf8;
  bool compressed;
  bool has_persistent_id;  // the record reaches +120
  bool has_skip_count;     // +160
  bool has_last_skipped;   // +164
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, ReadsWhatTheRecordsHold) {
  const ShapeCase& c = GetParam();
  WriterOptions options;
  options.database_header_length = c.header_length;
  options.track_record_length = c.record_length;
  options.utf8 = c.utf8;
  options.compressed = c.compressed;
  const Database written = SampleDatabase();
  Database db;
  ASSERT_EQ(Read(WriteDatabase(written, options), &db), ReadResult::kComplete);
  ASSERT_EQ(db.tracks.size(), written.tracks.size());
  for (std::size_t i = 0; i < db.tracks.size(); ++i) {
    Track expected = written.tracks[i];
    if (!c.has_persistent_id) expected.persistent_id = 0;
    if (!c.has_skip_count) expected.skip_count = 0;
    if (!c.has_last_skipped) expected.last_skipped = 0;
    EXPECT_EQ(db.tracks[i], expected) << "track " << i;
  }
  EXPECT_EQ(db.playlists, written.playlists);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, ShapeTest,
    ::testing::Values(ShapeCase{"oldest", 0x68, 160, false, false, true, true, false},
                      ShapeCase{"records388", 0x68, 388, false, false, true, true, true},
                      ShapeCase{"records584", 0xBC, 584, false, false, true, true, true},
                      ShapeCase{"records624", 0xF4, 624, false, false, true, true, true},
                      ShapeCase{"longerHeader", 0x120, 700, false, false, true, true, true},
                      ShapeCase{"shortRecord", 0x68, 100, false, false, false, false, false},
                      ShapeCase{"utf8", 0xF4, 584, true, false, true, true, true},
                      ShapeCase{"compressed", 0xF4, 624, false, true, true, true, true},
                      ShapeCase{"compressedUtf8", 0xF4, 584, true, true, true, true, true},
                      // The flag byte lies beyond a short header: the stream itself tells.
                      ShapeCase{"compressedUnflagged", 0x68, 388, false, true, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadDatabaseTest, TracksWithoutFieldsReadAsZero) {
  Database written;
  written.tracks.resize(2);
  written.tracks[1].id = 5;
  WriterOptions options;
  options.track_record_length = 12;  // no field at all beyond the chunk's own
  Database db;
  ASSERT_EQ(Read(WriteDatabase(written, options), &db), ReadResult::kComplete);
  ASSERT_EQ(db.tracks.size(), 2u);
  EXPECT_EQ(db.tracks[1], Track{});
}

struct ListCase {
  const char* name;
  bool plain;
  bool grouped;
  const char* expected;  // the first playlist's name: which section was taken
};

class PlaylistSectionTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(PlaylistSectionTest, PlainListWinsOverGroupedOne) {
  Database written = SampleDatabase();
  WriterOptions options;
  options.plain_list = GetParam().plain;
  options.grouped_list = GetParam().grouped;
  options.grouped_playlists = {Playlist{u"grouped", true, false, false, {7}},
                               Playlist{u"Podcasts", false, false, true, {203}}};
  Database db;
  ASSERT_EQ(Read(WriteDatabase(written, options), &db), ReadResult::kComplete);
  const std::u16string expected = Utf16FromUtf8(GetParam().expected);
  if (expected.empty()) {
    EXPECT_TRUE(db.playlists.empty());
  } else {
    ASSERT_FALSE(db.playlists.empty());
    EXPECT_EQ(db.playlists[0].name, expected);
    EXPECT_EQ(db.playlists, expected == u"grouped" ? options.grouped_playlists : written.playlists);
  }
}

INSTANTIATE_TEST_SUITE_P(Sections, PlaylistSectionTest,
                         ::testing::Values(ListCase{"plainOnly", true, false, "iPod"},
                                           ListCase{"groupedOnly", false, true, "grouped"},
                                           ListCase{"both", true, true, "iPod"},
                                           ListCase{"neither", false, false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadDatabaseTest, PodcastFlagNeedsALongEnoughPlaylistHeader) {
  Database written = SampleDatabase();
  WriterOptions options;
  options.playlist_header_length = 42;  // ends before the flag at +42
  Database db;
  ASSERT_EQ(Read(WriteDatabase(written, options), &db), ReadResult::kComplete);
  ASSERT_EQ(db.playlists.size(), 4u);
  EXPECT_FALSE(db.playlists[3].podcast);
  EXPECT_TRUE(db.playlists[0].master);
  EXPECT_TRUE(db.playlists[2].smart);
}

struct PlayCountCase {
  const char* name;
  std::uint32_t entry_length;
  bool rating_replaced;
  bool skips_applied;
};

class PlayCountsTest : public ::testing::TestWithParam<PlayCountCase> {};

TEST_P(PlayCountsTest, PlaysAndSkipsAddTimesAndRatingReplace) {
  const PlayCountCase& c = GetParam();
  Database db = SampleDatabase();
  const Database before = db;
  // Track 0 played and skipped on the iPod; track 1 rated down to nothing; track 2 untouched
  // (zero times keep the database's); the fourth entry has no track.
  const std::vector<PlayCount> counts = {
      {2, 3500000000u, 60, 4, 3500000100u}, {0, 0, 0, 1, 0}, {0, 0, 100, 0, 0}, {9, 9, 9, 9, 9}};
  ASSERT_TRUE(Apply(WritePlayCounts(counts, c.entry_length), &db));
  std::vector<Track> expected = before.tracks;
  expected[0].play_count += 2;
  expected[0].last_played = 3500000000u;
  if (c.rating_replaced) expected[0].rating = 60, expected[1].rating = 0;
  if (c.skips_applied) {
    expected[0].skip_count += 4;
    expected[0].last_skipped = 3500000100u;
    expected[1].skip_count += 1;
  }
  EXPECT_EQ(db.tracks, expected);
}

INSTANTIATE_TEST_SUITE_P(EntrySizes, PlayCountsTest,
                         ::testing::Values(PlayCountCase{"x0C", 0x0C, false, false},
                                           PlayCountCase{"x10", 0x10, true, false},
                                           PlayCountCase{"x14", 0x14, true, false},
                                           PlayCountCase{"x1C", 0x1C, true, true},
                                           PlayCountCase{"x30", 0x30, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayCountsTest, UnusableFilesLeaveTheDatabaseAsItWas) {
  const std::string good = WritePlayCounts({{1, 5, 20, 1, 5}}, 0x1C);
  std::string wrong_tag = good;
  wrong_tag[0] = 'x';
  std::string short_entries = good;
  short_entries[8] = 4;  // an entry too short for plays and last played
  std::string header_outside = good;
  header_outside[5] = 0x7F;
  for (const std::string& bytes :
       {wrong_tag, short_entries, header_outside, good.substr(0, 15), std::string()}) {
    Database db = SampleDatabase();
    EXPECT_FALSE(Apply(bytes, &db));
    EXPECT_EQ(db.tracks, SampleDatabase().tracks);
  }
}

TEST(PlayCountsTest, FileCutShortAppliesItsWholeEntries) {
  const std::string bytes = WritePlayCounts({{1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}}, 0x0C);
  Database db = SampleDatabase();
  ASSERT_TRUE(Apply(bytes.substr(0, bytes.size() - 1), &db));
  EXPECT_EQ(db.tracks[0].play_count, SampleDatabase().tracks[0].play_count + 1);
  EXPECT_EQ(db.tracks[1].play_count, SampleDatabase().tracks[1].play_count);
}

// Every cut of a small database (plain and compressed) reads without a fault, says so, and
// keeps only whole tracks and playlists of what was written, in order.
TEST(DamagedDatabaseTest, EveryTruncationKeepsAPrefixOfWholeRecords) {
  const Database written = SampleDatabase();
  for (bool compressed : {false, true}) {
    WriterOptions options;
    options.compressed = compressed;
    const std::string bytes = WriteDatabase(written, options);
    for (std::size_t length = 0; length < bytes.size(); ++length) {
      SCOPED_TRACE(testing::Message() << (compressed ? "compressed" : "plain") << " cut at "
                                      << length << " of " << bytes.size());
      Database db;
      const ReadResult result = Read(bytes.substr(0, length), &db);
      ASSERT_NE(result, ReadResult::kComplete);
      ASSERT_LE(db.tracks.size(), written.tracks.size());
      for (std::size_t i = 0; i < db.tracks.size(); ++i) EXPECT_EQ(db.tracks[i], written.tracks[i]);
      ASSERT_LE(db.playlists.size(), written.playlists.size());
      for (std::size_t i = 0; i < db.playlists.size(); ++i) {
        EXPECT_EQ(db.playlists[i], written.playlists[i]);
      }
      if (length < 0xF4) {
        EXPECT_EQ(result, ReadResult::kUnusable);
      }
    }
  }
}

// Offset of the `occurrence`-th chunk tagged `tag` in `bytes`.
std::size_t FindTag(const std::string& bytes, const char* tag, int occurrence) {
  std::size_t at = bytes.find(tag);
  while (occurrence-- > 0) at = bytes.find(tag, at + 1);
  return at;
}

struct DamageCase {
  const char* name;
  const char* tag;
  int occurrence;
  std::size_t field;  // offset in the chunk of the 32-bit value set
  std::uint32_t value;
  ReadResult result;
  std::size_t tracks;  // how many tracks are still read
};

class DamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamageTest, HostileLengthsEndTheWalkThere) {
  const DamageCase& c = GetParam();
  std::string bytes = WriteDatabase(SampleDatabase());
  const std::size_t at = FindTag(bytes, c.tag, c.occurrence);
  ASSERT_NE(at, std::string::npos);
  for (int i = 0; i < 4; ++i) bytes[at + c.field + i] = static_cast<char>(c.value >> (8 * i));
  Database db;
  EXPECT_EQ(Read(bytes, &db), c.result);
  EXPECT_EQ(db.tracks.size(), c.tracks);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, DamageTest,
    ::testing::Values(
        DamageCase{"notADatabase", "mhbd", 0, 0, 0x64626878, ReadResult::kUnusable, 0},
        DamageCase{"headerPastTheEnd", "mhbd", 0, 4, 0x7FFFFFFF, ReadResult::kUnusable, 0},
        DamageCase{"headerTooShort", "mhbd", 0, 4, 8, ReadResult::kUnusable, 0},
        DamageCase{"totalPastTheEnd", "mhbd", 0, 8, 0xFFFFFFFF, ReadResult::kPartial, 3},
        DamageCase{"totalZero", "mhbd", 0, 8, 0, ReadResult::kPartial, 3},
        DamageCase{"moreSectionsThanThere", "mhbd", 0, 20, 0xFFFFFFFF, ReadResult::kPartial, 3},
        DamageCase{"sectionLengthZero", "mhsd", 0, 8, 0, ReadResult::kPartial, 0},
        DamageCase{"sectionHeaderZero", "mhsd", 0, 4, 0, ReadResult::kPartial, 0},
        DamageCase{"sectionPastTheEnd", "mhsd", 0, 8, 0x7FFFFFFF, ReadResult::kPartial, 3},
        DamageCase{"hugeTrackCount", "mhlt", 0, 8, 0xFFFFFFFF, ReadResult::kPartial, 3},
        DamageCase{"listHeaderPastTheEnd", "mhlt", 0, 4, 0x7FFFFFFF, ReadResult::kPartial, 0},
        DamageCase{"trackLengthZero", "mhit", 1, 8, 0, ReadResult::kPartial, 1},
        DamageCase{"trackHeaderZero", "mhit", 1, 4, 0, ReadResult::kPartial, 1},
        DamageCase{"trackPastTheEnd", "mhit", 2, 8, 0xFFFFFFF0, ReadResult::kPartial, 2},
        DamageCase{"stringLengthZero", "mhod", 0, 8, 0, ReadResult::kPartial, 3},
        DamageCase{"stringTextPastItsRecord", "mhod", 0, 28, 0xFFFFFFFF, ReadResult::kPartial, 3},
        DamageCase{"hugePlaylistCount", "mhlp", 0, 8, 0x7FFFFFFF, ReadResult::kPartial, 3},
        DamageCase{"playlistLengthZero", "mhyp", 1, 8, 0, ReadResult::kPartial, 3},
        DamageCase{"entryLengthZero", "mhip", 0, 8, 0, ReadResult::kPartial, 3},
        DamageCase{"hugeEntryCount", "mhyp", 0, 16, 0xFFFFFFFF, ReadResult::kComplete, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedDatabaseTest, BrokenStreamBeforeAnyTrackIsUnusable) {
  WriterOptions options;
  options.compressed = true;
  std::string bytes = WriteDatabase(SampleDatabase(), options);
  for (std::size_t i = 0xF4 + 2; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xFF);
  Database db;
  EXPECT_EQ(Read(bytes, &db), ReadResult::kUnusable);
  EXPECT_TRUE(db.tracks.empty());
}

struct DateCase {
  MacTime time;
  double ole;
};

class OleDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(OleDateTest, SameWallClockTime) {
  EXPECT_DOUBLE_EQ(OleDateFromMacTime(GetParam().time), GetParam().ole);
}

// DATE 40179 is 2010-01-01; 1904-01-01 is day 1462 of it.
INSTANTIATE_TEST_SUITE_P(
    Dates, OleDateTest,
    ::testing::Values(DateCase{0, 0.0}, DateCase{1, 1462.0 + 1.0 / 86400}, DateCase{86400, 1463.0},
                      DateCase{(40179u - 1462u) * 86400u + 43200u, 40179.5},
                      DateCase{(40179u - 1462u) * 86400u + 86399u, 40179.0 + 86399.0 / 86400},
                      DateCase{0xFFFFFFFFu, 1462.0 + 4294967295.0 / 86400}));

struct MatchCase {
  std::u16string location;
  std::u16string path;
  bool matches;
};

class LocationMatchesTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(LocationMatchesTest, ColonsAgainstBackslashesWithoutCase) {
  EXPECT_EQ(LocationMatches(GetParam().location, GetParam().path), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, LocationMatchesTest,
    ::testing::Values(
        MatchCase{u":iPod_Control:Music:F00:ABCD.mp3", u"iPod_Control\\Music\\F00\\ABCD.mp3", true},
        MatchCase{u":iPod_Control:Music:F00:ABCD.mp3", u"\\iPod_Control\\Music\\F00\\ABCD.mp3",
                  true},
        MatchCase{u":iPod_Control:Music:f00:abcd.MP3", u"IPOD_CONTROL\\MUSIC\\F00\\ABCD.mp3", true},
        MatchCase{u":iPod_Control:Music:F00:ÉTÉ Ｓong.m4a",
                  u"ipod_control\\music\\f00\\été ｓong.m4a", true},
        MatchCase{u":iPod_Control:Music:F00:Ωмега.mp3", u"iPod_Control\\Music\\F00\\ωМЕГА.mp3",
                  true},
        MatchCase{u":iPod_Control:Music:F00:ABCD.mp3", u"iPod_Control\\Music\\F00\\ABCE.mp3",
                  false},
        MatchCase{u":iPod_Control:Music:F00:ABCD.mp3", u"iPod_Control\\Music\\F00\\ABCD.mp", false},
        MatchCase{u":iPod_Control:Music:F00:ABCD.mp3", u"iPod_Control\\Music\\F00\\ABCD.mp3x",
                  false},
        MatchCase{u":iPod_Control:Music:F00:ABCD.mp3", u"iPod_Control\\Music\\F01\\ABCD.mp3",
                  false},
        MatchCase{u":iPod_Control:Music:F00:ABCD.mp3", u"iPod_ControlXMusic\\F00\\ABCD.mp3", false},
        MatchCase{u":iPod_Control:Music:F00:ｶﾅ.mp3", u"iPod_Control\\Music\\F00\\カナ.mp3", false},
        MatchCase{u"", u"", true}, MatchCase{u":", u"", true},
        MatchCase{u"", u"iPod_Control", false}));

}  // namespace
}  // namespace itdb
