// "Play Counts", "iTunesStats" and the On-The-Go playlists applied to a database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "itdb/itunes_db.h"
#include "itdb/track_index.h"
#include "tests/itdb/sample_database.h"
#include "tools/itdb_make/itdb_writer.h"

namespace itdb {
namespace {

const std::uint8_t* Bytes(const std::string& bytes) {
  return reinterpret_cast<const std::uint8_t*>(bytes.data());
}

HistoryResult ApplyCounts(const std::string& bytes, Database* db) {
  return ApplyPlayCounts(Bytes(bytes), bytes.size(), db);
}

HistoryResult ApplyStats(const std::string& bytes, Database* db) {
  return ApplyShuffleStats(Bytes(bytes), bytes.size(), db);
}

constexpr MacTime kLater = 3500000000u;

struct PlayCountCase {
  const char* name;
  std::uint32_t entry_length;
  bool rating;  // the entry reaches the rating (+12)
  bool skips;   // and the skips and last skipped (+20, +24)
};

class PlayCountsTest : public ::testing::TestWithParam<PlayCountCase> {};

// Track 0 played, skipped, rated and bookmarked on the iPod; track 1 skipped, its rating and
// bookmark left 0 (kept); track 2 only its times, "never" as real files write it (kept).
TEST_P(PlayCountsTest, MergesEachEntryIntoItsTrack) {
  const PlayCountCase& c = GetParam();
  Database db = SampleDatabase();
  const std::vector<PlayCount> counts = {{2, kLater, 60, 4, kLater + 100, 777},
                                         {0, 0, 0, 1, 0, 0},
                                         {0, 2082844799u, 0, 0, 2082844799u, 0}};
  ASSERT_EQ(ApplyCounts(WritePlayCounts(counts, c.entry_length), &db), HistoryResult::kApplied);
  std::vector<Track> expected = SampleDatabase().tracks;
  expected[0].play_count += 2;
  expected[0].last_played = kLater;
  expected[0].bookmark_ms = 777;
  if (c.rating) expected[0].rating = 60;
  if (c.skips) {
    expected[0].skip_count += 4;
    expected[0].last_skipped = kLater + 100;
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

// After a sync the database's counts are the library's: what the iPod did since is told apart,
// kept in the synced fields, read through the track index too.
TEST(PlayCountsTest, KeepsTheHistoryTheDatabaseHoldsBesideTheMergedOne) {
  const std::string written = WriteDatabase(SampleDatabase());
  Database db;
  ASSERT_NE(ReadDatabase(Bytes(written), written.size(), &db), ReadResult::kUnusable);
  const Track before = db.tracks[0];
  std::vector<PlayCount> counts(db.tracks.size());
  counts[0] = {2, kLater, 100, 3, kLater + 1, 0};
  ASSERT_EQ(ApplyCounts(WritePlayCounts(counts, 0x1C), &db), HistoryResult::kApplied);
  const std::string index_bytes = BuildTrackIndex(db);
  MemoryByteSource index(index_bytes);
  Track found;
  std::u16string path(db.tracks[0].location.begin() + 1, db.tracks[0].location.end());
  for (char16_t& c : path) c = c == u':' ? u'\\' : c;
  ASSERT_TRUE(FindTrack(index, path, &found));
  for (const Track& track : {db.tracks[0], found}) {
    EXPECT_EQ(track.play_count, before.play_count + 2);
    EXPECT_EQ(track.synced_play_count, before.play_count);
    EXPECT_EQ(track.skip_count, before.skip_count + 3);
    EXPECT_EQ(track.synced_skip_count, before.skip_count);
    EXPECT_EQ(track.rating, 100u);
    EXPECT_EQ(track.synced_rating, before.rating);
    EXPECT_EQ(track.last_played, kLater);
    EXPECT_EQ(track.synced_last_played, before.last_played);
    EXPECT_EQ(track.synced_last_skipped, before.last_skipped);
  }
}

struct StatsCase {
  const char* name;
  StatsLayout layout;
  std::uint32_t entry_length;  // 0: the layout's own
};

class ShuffleStatsTest : public ::testing::TestWithParam<StatsCase> {};

// Every entry applied to its own track (each steps by its own length), times only where the
// layout holds them.
TEST_P(ShuffleStatsTest, MergesEveryEntryIntoItsTrack) {
  const StatsCase& c = GetParam();
  const bool later = c.layout == StatsLayout::kLater;
  Database db = SampleDatabase();
  const std::vector<ShuffleStat> stats = {
      {1, 2, 3000, kLater, kLater + 1}, {4, 0, 0, 0, 0}, {0, 5, 6000, 2082844800u, kLater + 2}};
  ASSERT_EQ(ApplyStats(WriteShuffleStats(stats, c.layout, c.entry_length), &db),
            HistoryResult::kApplied);
  std::vector<Track> expected = SampleDatabase().tracks;
  expected[0].play_count += 1;
  expected[0].skip_count += 2;
  expected[0].bookmark_ms = 3000;
  expected[1].play_count += 4;
  expected[2].skip_count += 5;
  expected[2].bookmark_ms = 6000;
  if (later) {
    expected[0].last_played = kLater;
    expected[0].last_skipped = kLater + 1;
    expected[2].last_skipped = kLater + 2;
  }
  EXPECT_EQ(db.tracks, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ShuffleStatsTest,
    ::testing::Values(StatsCase{"secondGeneration", StatsLayout::kSecondGeneration, 0},
                      StatsCase{"secondGenerationLonger", StatsLayout::kSecondGeneration, 27},
                      StatsCase{"later", StatsLayout::kLater, 0},
                      StatsCase{"laterLonger", StatsLayout::kLater, 44}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts stop at the most 32 bits hold instead of wrapping to small numbers.
TEST(HistoryTest, CountsSaturate) {
  struct Case {
    std::uint32_t in_database, since_sync, expected;
  };
  for (const Case& c : {Case{4294967295u, 2, 4294967295u}, Case{4294967290u, 9, 4294967295u},
                        Case{4294967290u, 5, 4294967295u}, Case{5, 2, 7}}) {
    SCOPED_TRACE(testing::Message() << c.in_database << " + " << c.since_sync);
    Database counts;
    counts.tracks.resize(1);
    counts.tracks[0].play_count = counts.tracks[0].skip_count = c.in_database;
    Database stats = counts;
    ASSERT_EQ(
        ApplyCounts(WritePlayCounts({{c.since_sync, 0, 0, c.since_sync, 0, 0}}, 0x1C), &counts),
        HistoryResult::kApplied);
    ASSERT_EQ(
        ApplyStats(WriteShuffleStats({{c.since_sync, c.since_sync, 0, 0, 0}}, StatsLayout::kLater),
                   &stats),
        HistoryResult::kApplied);
    for (const Database* db : {&counts, &stats}) {
      EXPECT_EQ(db->tracks[0].play_count, c.expected);
      EXPECT_EQ(db->tracks[0].skip_count, c.expected);
    }
  }
}

// A rating of 0 is what firmware writes for songs not rated on the iPod: it never clears one.
TEST(HistoryTest, ZeroRatingKeepsTheDatabasesOne) {
  struct Case {
    std::uint32_t in_database, in_file, expected;
  };
  for (const Case& c : {Case{100, 0, 100}, Case{80, 20, 20}, Case{0, 40, 40}, Case{60, 60, 60},
                        Case{0, 0, 0}, Case{20, 200, 100}}) {
    Database db;
    db.tracks.resize(1);
    db.tracks[0].rating = c.in_database;
    ASSERT_EQ(ApplyCounts(WritePlayCounts({{0, 0, c.in_file, 0, 0, 0}}, 0x10), &db),
              HistoryResult::kApplied);
    EXPECT_EQ(db.tracks[0].rating, c.expected) << c.in_database << " then " << c.in_file;
  }
}

// Both files were written for one database: one whose track count differs (another database,
// or one read only in part) would put history on the wrong tracks.
TEST(HistoryTest, EntryCountOtherThanTheTracksIsNotApplied) {
  for (std::size_t entries : {0, 2, 4}) {
    SCOPED_TRACE(testing::Message() << entries << " entries for 3 tracks");
    const std::string counts = WritePlayCounts(std::vector<PlayCount>(entries, {1, kLater}), 0x1C);
    const std::string stats =
        WriteShuffleStats(std::vector<ShuffleStat>(entries, {1, 1}), StatsLayout::kLater);
    const std::string old_stats = WriteShuffleStats(std::vector<ShuffleStat>(entries, {1, 1}),
                                                    StatsLayout::kSecondGeneration);
    for (const auto& [apply, bytes] :
         {std::pair{&ApplyCounts, counts}, {&ApplyStats, stats}, {&ApplyStats, old_stats}}) {
      Database db = SampleDatabase();
      EXPECT_EQ(apply(bytes, &db), HistoryResult::kCountMismatch);
      EXPECT_EQ(db.tracks, SampleDatabase().tracks);
    }
  }
}

TEST(HistoryTest, FileCutShortAppliesItsWholeEntries) {
  const std::string counts = WritePlayCounts({{1}, {2}, {3}}, 0x0C);
  const std::string stats = WriteShuffleStats({{1}, {2}, {3}}, StatsLayout::kLater);
  const std::string old_stats = WriteShuffleStats({{1}, {2}, {3}}, StatsLayout::kSecondGeneration);
  for (const auto& [apply, bytes, entry] : {std::tuple{&ApplyCounts, counts, 0x0C},
                                            {&ApplyStats, stats, 32},
                                            {&ApplyStats, old_stats, 18}}) {
    Database db = SampleDatabase();
    ASSERT_EQ(apply(bytes.substr(0, bytes.size() - entry - 1), &db), HistoryResult::kCutShort);
    EXPECT_EQ(db.tracks[0].play_count, SampleDatabase().tracks[0].play_count + 1);
    EXPECT_EQ(db.tracks[1].play_count, SampleDatabase().tracks[1].play_count);
  }
}

TEST(HistoryTest, UnusableFilesLeaveTheDatabaseAsItWas) {
  const std::string good = WritePlayCounts({{1, 5, 20, 1, 5}, {}, {}}, 0x1C);
  std::string wrong_tag = good;
  wrong_tag[0] = 'x';
  std::string short_entries = good;
  short_entries[8] = 4;  // an entry too short for plays and last played
  std::string header_outside = good;
  header_outside[5] = 0x7F;
  std::string stats = WriteShuffleStats({{1}, {1}, {1}}, StatsLayout::kLater);
  stats[8] = 31;  // an entry shorter than the layout's
  std::string old_stats = WriteShuffleStats({{1}, {1}, {1}}, StatsLayout::kSecondGeneration);
  old_stats[6] = 17;
  for (const auto& [apply, bytes] : {std::pair{&ApplyCounts, wrong_tag},
                                     {&ApplyCounts, short_entries},
                                     {&ApplyCounts, header_outside},
                                     {&ApplyCounts, good.substr(0, 15)},
                                     {&ApplyCounts, std::string()},
                                     {&ApplyStats, stats},
                                     {&ApplyStats, old_stats},
                                     {&ApplyStats, std::string("\x03\x00\x00", 3)},
                                     {&ApplyStats, std::string()}}) {
    Database db = SampleDatabase();
    EXPECT_EQ(apply(bytes, &db), HistoryResult::kUnusable);
    EXPECT_EQ(db.tracks, SampleDatabase().tracks);
  }
}

struct OnTheGoCase {
  const char* name;
  std::string bytes;
  bool usable;
  std::vector<std::uint32_t> ids;
};

class OnTheGoTest : public ::testing::TestWithParam<OnTheGoCase> {};

TEST_P(OnTheGoTest, TrackIdsInTheFilesOrder) {
  const OnTheGoCase& c = GetParam();
  std::vector<std::uint32_t> ids = {99};
  EXPECT_EQ(ReadOnTheGoPlaylist(Bytes(c.bytes), c.bytes.size(), SampleDatabase(), &ids), c.usable);
  EXPECT_EQ(ids, c.ids);
}

std::string Damaged(std::string bytes, std::size_t at, char value) {
  bytes[at] = value;
  return bytes;
}

// The sample's tracks are 186, 203 and 7, in that order.
INSTANTIATE_TEST_SUITE_P(
    Files, OnTheGoTest,
    ::testing::Values(
        OnTheGoCase{"ordered", WriteOnTheGoPlaylist({2, 0, 2, 1}), true, {7, 186, 7, 203}},
        OnTheGoCase{"outOfRange", WriteOnTheGoPlaylist({3, 1, 0xFFFFFFFF}), true, {203}},
        OnTheGoCase{"empty", WriteOnTheGoPlaylist({}), true, {}},
        OnTheGoCase{"cutShort", WriteOnTheGoPlaylist({0, 1}).substr(0, 0x14 + 7), true, {186}},
        OnTheGoCase{"hugeCount", Damaged(WriteOnTheGoPlaylist({1}), 15, '\x7F'), true, {203}},
        OnTheGoCase{"wrongTag", Damaged(WriteOnTheGoPlaylist({1}), 3, 'x'), false, {}},
        OnTheGoCase{"entryTooShort", Damaged(WriteOnTheGoPlaylist({1}), 8, 3), false, {}},
        OnTheGoCase{"headerOutside", Damaged(WriteOnTheGoPlaylist({1}), 4, 0x40), false, {}},
        OnTheGoCase{"tooShort", WriteOnTheGoPlaylist({}).substr(0, 15), false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace itdb
