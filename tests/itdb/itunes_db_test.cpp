/*
 * Tests ReadDatabase and its helpers against a real device file and against databases that
 * WriteDatabase builds with varied header lengths, record lengths, text encodings, compression and
 * playlist sections. Most tests write a Database, read the bytes back and compare tracks and
 * playlists using the operator== and PrintTo overloads from the sample header, so a failure prints
 * every field of both sides. The damage tests cut the file or overwrite one chunk field, found by
 * its four-letter tag, and check which ReadResult comes back and how many whole tracks survive.
 * The last suites check KindOfMedia, OleDateFromMacTime and LocationMatches on their own.
 */
#include "itdb/itunes_db.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tools/itdb_make/itdb_writer.h"
#include "tests/itdb/sample_database.h"

namespace itdb {
namespace {

// Views the string's chars as the unsigned bytes the reader takes; the pointer is valid only while
// the string lives and is unchanged.
const std::uint8_t* Bytes(const std::string& bytes) {
  return reinterpret_cast<const std::uint8_t*>(bytes.data());
}

// Always passes the whole string's length, so each test controls the exact size through the string
// it builds or cuts.
ReadResult Read(const std::string& bytes, Database* db) {
  return ReadDatabase(Bytes(bytes), bytes.size(), db);
}

// Reads the named fixture from the ITDB_FIXTURES directory in binary mode; if the file cannot be
// opened, the result is an empty string rather than an error.
std::string Fixture(const char* name) {
  std::ifstream in(std::string(ITDB_FIXTURES) + "/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A real iPod's database: two tracks in UTF-16, a newer version (header 0xF4, records of 584
// bytes), an album section before the tracks, and both playlist sections.
TEST(ReadDatabaseTest, ReadsBothTracksOfARealDatabase) {
  // Pinning the size makes a missing or changed fixture fail here, before any field comparison.
  const std::string bytes = Fixture("iTunesDB-2tracks-ja");
  ASSERT_EQ(bytes.size(), 9906u);
  Database db;
  ASSERT_EQ(Read(bytes, &db), ReadResult::kComplete);

  // Fields not set here keep their Track defaults, so the comparison also requires the reader to
  // report them as empty or zero.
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
  first.comment = u" ";
  first.media_type = 1;  // audio
  first.date_added = 3435502743u;     // 2012-11-11 18:19:03 on the iPod's clock
  first.date_modified = 3414443372u;  // 2012-03-13 00:29:32
  first.bit_rate = 176;
  first.sample_rate = 44100;
  first.file_type = 0x4D344120u;  // "M4A "
  first.kind = u"AAC 音訊檔";     // written by a Chinese iTunes
  // The second track starts as a copy of the first, so only the fields that differ are set;
  // artist, album, genre, comment, kind, sample rate and media type stay shared.
  Track second = first;
  second.id = 203;
  second.persistent_id = 0xD628800CA2342D7Dull;
  second.title = u"君の知らない物語";
  second.location = u":iPod_Control:Music:F01:RSEG.m4a";
  second.track_number = 2;
  second.length_ms = 339590;
  second.size = 9601059;
  second.date_added = 3435503020u;
  second.date_modified = 3414443394u;
  second.bit_rate = 224;
  ASSERT_EQ(db.tracks.size(), 2u);
  EXPECT_EQ(db.tracks[0], first);
  EXPECT_EQ(db.tracks[1], second);

  // The device file yields a single playlist holding both track ids in record order.
  ASSERT_EQ(db.playlists.size(), 1u);
  EXPECT_EQ(db.playlists[0],
            (Playlist{u"IPOD", true, false, false, {186, 203}, 0x6D6A6CCCEF2EA810ull}));
  EXPECT_EQ(db.id, 0x5BD430D12DE34C96ull);
}

// `t` as a record `record_length` bytes long holds it: every field the header ends before is 0.
Track AsRecordHolds(Track t, std::size_t record_length) {
  // Each pair gives the record offset at which a field's value ends, and how to clear that field.
  // The loop below clears every field whose end lies past `record_length`. For example, a 160-byte
  // record keeps skip_count, which ends at 160, but loses last_skipped, which ends at 164, and
  // every later field.
  const std::pair<std::size_t, std::function<void(Track&)>> fields[] = {
      {28, [](Track& x) { x.file_type = 0; }},
      {31, [](Track& x) { x.compilation = false; }},
      {32, [](Track& x) { x.rating = 0; }},
      {36, [](Track& x) { x.date_modified = 0; }},
      {52, [](Track& x) { x.track_count = 0; }},
      {56, [](Track& x) { x.year = 0; }},
      {60, [](Track& x) { x.bit_rate = 0; }},
      {64, [](Track& x) { x.sample_rate = 0; }},
      {68, [](Track& x) { x.volume = 0; }},
      {72, [](Track& x) { x.start_ms = 0; }},
      {76, [](Track& x) { x.stop_ms = 0; }},
      {96, [](Track& x) { x.disc_number = 0; }},
      {100, [](Track& x) { x.disc_count = 0; }},
      {108, [](Track& x) { x.date_added = 0; }},
      {112, [](Track& x) { x.bookmark_ms = 0; }},
      {120, [](Track& x) { x.persistent_id = 0; }},
      {121, [](Track& x) { x.unchecked = false; }},
      {124, [](Track& x) { x.bpm = 0; }},
      // The fixed-point sample rate holds up to 65535 Hz; the single-precision copy any.
      {140, [](Track& x) { x.sample_rate = x.sample_rate > 0xFFFF ? 0 : x.sample_rate; }},
      {160, [](Track& x) { x.skip_count = 0; }},
      {164, [](Track& x) { x.last_skipped = 0; }},
      {166, [](Track& x) { x.skip_when_shuffling = false; }},
      {167, [](Track& x) { x.remember_position = false; }},
      {212, [](Track& x) { x.media_type = 0; }},
      {216, [](Track& x) { x.season = 0; }},
      {220, [](Track& x) { x.episode = 0; }},
      {356, [](Track& x) { x.artwork_id = 0; }},
  };
  // sample_rate has two entries. Below 64 bytes it is cleared outright. From 64 up to 139 bytes
  // only the fixed-point copy remains, so a rate above 65535, such as 96000, reads as 0.
  for (const auto& [end, clear] : fields) {
    if (record_length < end) clear(t);
  }
  return t;
}

// One writer layout: the database header length, the track record length, and whether strings are
// UTF-8 and the body compressed.
struct ShapeCase {
  const char* name;
  std::uint32_t header_length;
  std::uint32_t record_length;
  bool utf8;
  bool compressed;
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// Writes SampleDatabase in the given layout and expects each track to come back holding exactly
// what its record length can carry; playlists and the database id must survive every layout
// unchanged.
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
    EXPECT_EQ(db.tracks[i], AsRecordHolds(written.tracks[i], c.record_length)) << "track " << i;
  }
  EXPECT_EQ(db.playlists, written.playlists);
  EXPECT_EQ(db.id, written.id);
}

// Some record lengths end between field ends. For example, 100 bytes ends before date_added at
// 108, and 354 bytes ends two bytes short of artwork_id's end at 356, so that field must read as
// 0. The 0x120 header is longer than the others, so the reader has to skip its extra bytes.
INSTANTIATE_TEST_SUITE_P(Versions, ShapeTest,
                         ::testing::Values(ShapeCase{"oldest", 0x68, 160, false, false},
                                           ShapeCase{"records388", 0x68, 388, false, false},
                                           ShapeCase{"records584", 0xBC, 584, false, false},
                                           ShapeCase{"records624", 0xF4, 624, false, false},
                                           ShapeCase{"longerHeader", 0x120, 700, false, false},
                                           ShapeCase{"shortRecord", 0x68, 100, false, false},
                                           ShapeCase{"endsInsideFields", 0x68, 354, false, false},
                                           ShapeCase{"utf8", 0xF4, 584, true, false},
                                           ShapeCase{"compressed", 0xF4, 624, false, true},
                                           ShapeCase{"compressedUtf8", 0xF4, 584, true, true},
                                           // The flag byte lies beyond a short header: the
                                           // stream itself tells.
                                           ShapeCase{"compressedUnflagged", 0x68, 388, false,
                                                     true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A 12-byte record carries no field at all, so the id 5 set on the second track is not kept, and
// the track compares equal to a default Track.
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

// Times up to 1970-01-01 00:00 (real files hold 2082844799, the Unix -1) mean "never".
TEST(ReadDatabaseTest, TimesUpTo1970AreNever) {
  // The value written to both time fields of one track and the value both must read back as.
  struct Case {
    MacTime written, read;
  };
  // The boundary is 2082844800: that value and every smaller one read as 0, while 2082844801 and
  // the largest 32-bit value are kept unchanged. last_played and last_skipped follow the same
  // rule.
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2082844799u, 0}, Case{2082844800u, 0},
                        Case{2082844801u, 2082844801u}, Case{0xFFFFFFFFu, 0xFFFFFFFFu}}) {
    Database written;
    written.tracks.resize(1);
    written.tracks[0].last_played = written.tracks[0].last_skipped = c.written;
    Database db;
    ASSERT_EQ(Read(WriteDatabase(written), &db), ReadResult::kComplete);
    EXPECT_EQ(db.tracks[0].last_played, c.read) << c.written;
    EXPECT_EQ(db.tracks[0].last_skipped, c.read) << c.written;
  }
}

// Each case pairs a written volume and rating with the values the reader must report.
TEST(ReadDatabaseTest, ValuesOutsideTheirRangeAreBounded) {
  struct Case {
    std::int32_t volume_written, volume_read;
    std::uint32_t rating_written, rating_read;
  };
  // Volume is clamped to -255..255 and rating to at most 100. For example, -256 reads as -255, 1
  // << 30 as 255, and 101 or 255 as 100, while -255, 17, 100 and 0 pass unchanged.
  for (const Case& c : {Case{-256, -255, 101, 100}, Case{1 << 30, 255, 255, 100},
                        Case{-255, -255, 100, 100}, Case{17, 17, 0, 0}}) {
    Database written;
    written.tracks.resize(1);
    written.tracks[0].volume = c.volume_written;
    written.tracks[0].rating = c.rating_written;
    Database db;
    ASSERT_EQ(Read(WriteDatabase(written), &db), ReadResult::kComplete);
    EXPECT_EQ(db.tracks[0].volume, c.volume_read);
    EXPECT_EQ(db.tracks[0].rating, c.rating_read);
  }
}

// Strings come back exactly as the device wrote them: UTF-16 code units unpaired surrogates
// and all, and UTF-8 bytes that are not UTF-8 as U+DC80 to U+DCFF (written back as the bytes).
TEST(ReadDatabaseTest, StringsRoundTripExactly) {
  // These surrogates are unpaired or out of order, so they have no UTF-8 form; only the UTF-16
  // pass puts them into the title.
  const std::u16string utf16_only = u"lone \xD800 high, lone \xDFFF low, \xDC00\xD800 reversed";
  // `both` mixes units from U+DC80 to U+DCFF, a BMP symbol and a character beyond the BMP, so it
  // must survive either encoding.
  const std::u16string both = u"bytes \xDCFF\xDC80\xDCC3 kept, ✓ \U0001F3B5";
  for (bool utf8 : {false, true}) {
    Database written;
    written.tracks.resize(1);
    written.tracks[0].title = utf8 ? both : utf16_only + both;
    // A second string field in a later part of the record carries the same text, so more than the
    // title is checked.
    written.tracks[0].sort_show = both;
    WriterOptions options;
    options.utf8 = utf8;
    Database db;
    ASSERT_EQ(Read(WriteDatabase(written, options), &db), ReadResult::kComplete);
    EXPECT_EQ(db.tracks, written.tracks) << (utf8 ? "utf8" : "utf16");
  }
}

TEST(MediaKindTest, FromTheMediaType) {
  // 0 and 1 both read as audio, and 0x10000, which matches no listed value, also falls back to
  // audio. 6 combines the bits of 2 and 4 and reads as a video podcast. 0x60 combines 0x20 and
  // 0x40 and reads as a TV show.
  const std::pair<std::uint32_t, MediaKind> cases[] = {
      {0, MediaKind::kAudio},         {1, MediaKind::kAudio},        {2, MediaKind::kMovie},
      {4, MediaKind::kPodcast},       {6, MediaKind::kVideoPodcast}, {8, MediaKind::kAudiobook},
      {0x20, MediaKind::kMusicVideo}, {0x40, MediaKind::kTvShow},    {0x60, MediaKind::kTvShow},
      {0x10000, MediaKind::kAudio}};
  for (const auto& [type, kind] : cases) EXPECT_EQ(KindOfMedia(type), kind) << type;
}

// Which playlist sections the writer emits, and the first playlist name expected back; an empty
// name means no playlists at all.
struct ListCase {
  const char* name;
  bool plain;
  bool grouped;
  const char* expected;  // the first playlist's name: which section was taken
};

class PlaylistSectionTest : public ::testing::TestWithParam<ListCase> {};

// The grouped section is given different playlists than the sample, so the first name shows which
// section the reader took. When both sections are present, the plain one must win.
TEST_P(PlaylistSectionTest, PlainListWinsOverGroupedOne) {
  Database written = SampleDatabase();
  WriterOptions options;
  options.plain_list = GetParam().plain;
  options.grouped_list = GetParam().grouped;
  options.grouped_playlists = {Playlist{u"grouped", true, false, false, {7}},
                               Playlist{u"Podcasts", false, false, true, {203}}};
  Database db;
  ASSERT_EQ(Read(WriteDatabase(written, options), &db), ReadResult::kComplete);
  // Compared with u"grouped", the expected name also selects which whole list the result must
  // equal.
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

// A 42-byte playlist header stops just short of the podcast flag at +42, so the fourth playlist
// reads as no podcast. The master and smart flags are still read from the shorter header.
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

// Every cut of a small database (plain and compressed) reads without a fault, says so, and
// keeps only whole tracks and playlists of what was written, in order.
TEST(DamagedDatabaseTest, EveryTruncationKeepsAPrefixOfWholeRecords) {
  const Database written = SampleDatabase();
  for (bool compressed : {false, true}) {
    WriterOptions options;
    options.compressed = compressed;
    const std::string bytes = WriteDatabase(written, options);
    // Every length from 0 up to one byte short of the whole file is tried, so no cut may read as
    // complete.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
      SCOPED_TRACE(testing::Message() << (compressed ? "compressed" : "plain") << " cut at "
                                      << length << " of " << bytes.size());
      Database db;
      const ReadResult result = Read(bytes.substr(0, length), &db);
      ASSERT_NE(result, ReadResult::kComplete);
      ASSERT_LE(db.tracks.size(), written.tracks.size());
      // What survives must equal the written records one for one from the start; a cut never
      // yields a partly filled track or playlist.
      for (std::size_t i = 0; i < db.tracks.size(); ++i) EXPECT_EQ(db.tracks[i], written.tracks[i]);
      ASSERT_LE(db.playlists.size(), written.playlists.size());
      for (std::size_t i = 0; i < db.playlists.size(); ++i) {
        EXPECT_EQ(db.playlists[i], written.playlists[i]);
      }
      // With the default options the database header is 0xF4 bytes long, so any shorter cut leaves
      // the header itself incomplete, and nothing is usable.
      if (length < 0xF4) {
        EXPECT_EQ(result, ReadResult::kUnusable);
      }
    }
  }
}

// Offset of the `occurrence`-th chunk tagged `tag` in `bytes`.
std::size_t FindTag(const std::string& bytes, const char* tag, int occurrence) {
  // Occurrence 0 is the first match and each further step searches past the previous one, so
  // occurrence 2 is the third chunk with that tag.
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

// Overwrites one 32-bit field of one chunk in an intact sample database, then checks the read
// result and how many tracks are still read.
TEST_P(DamageTest, HostileLengthsEndTheWalkThere) {
  const DamageCase& c = GetParam();
  std::string bytes = WriteDatabase(SampleDatabase());
  const std::size_t at = FindTag(bytes, c.tag, c.occurrence);
  ASSERT_NE(at, std::string::npos);
  // Writes `value` low byte first over the four bytes at the field's offset.
  for (int i = 0; i < 4; ++i) bytes[at + c.field + i] = static_cast<char>(c.value >> (8 * i));
  Database db;
  EXPECT_EQ(Read(bytes, &db), c.result);
  EXPECT_EQ(db.tracks.size(), c.tracks);
}

// Damage before or at the first track leaves 0 tracks. Damage in a later track keeps the tracks
// before it: occurrence 1 keeps 1 and occurrence 2 keeps 2. Damage after the track list keeps all
// 3 but still reads as partial. The one exception is a huge entry count in the first playlist,
// which still reads as complete. Field 0 of the first chunk is its tag, so overwriting it makes
// the file no database.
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

// Every byte from two past the 0xF4-byte header to the end is set to 0xFF, which breaks the
// compressed body before any track can be inflated; no track is kept, and the file is unusable
// rather than partial.
TEST(DamagedDatabaseTest, BrokenStreamBeforeAnyTrackIsUnusable) {
  WriterOptions options;
  options.compressed = true;
  std::string bytes = WriteDatabase(SampleDatabase(), options);
  for (std::size_t i = 0xF4 + 2; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xFF);
  Database db;
  EXPECT_EQ(Read(bytes, &db), ReadResult::kUnusable);
  EXPECT_TRUE(db.tracks.empty());
}

// A device time in seconds and the OLE Automation date, in days, expected for it.
struct DateCase {
  MacTime time;
  double ole;
};

class OleDateTest : public ::testing::TestWithParam<DateCase> {};

// Each expected value is day 1462 plus seconds over 86400, so 86400 seconds is day 1463 and 43200
// seconds adds half a day; time 0 alone maps to 0.0 instead of 1462.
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

// The location uses colons where the path uses backslashes, and letters compare without regard to
// case.
TEST_P(LocationMatchesTest, ColonsAgainstBackslashesWithoutCase) {
  EXPECT_EQ(LocationMatches(GetParam().location, GetParam().path), GetParam().matches);
}

// A leading colon matches a path with or without a leading backslash. Accented, full-width, Greek
// and Cyrillic letters compare without case, but half-width and full-width katakana stay distinct.
// A changed character, a missing or extra character, or a non-separator in place of a backslash
// fails. An empty location or a lone colon matches an empty path, but an empty location does not
// match a non-empty path.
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
