/*
 * Tests the track index: BuildTrackIndex turns a Database into bytes, and FindTrack looks one
 * track up by its device path through a byte source. Each test builds an index, wraps it in a
 * MemoryByteSource or the counting subclass below, and queries it. The cases check that every
 * field round-trips for hundreds of tracks, and that case, a leading separator and either slash
 * are folded. They also cover locations sharing a LocationHash, the reads one lookup makes, and
 * the database record's hash. A cut, changed or foreign input must give no track, or one whose
 * location matches.
 */
#include "itdb/track_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/itdb_make/itdb_writer.h"
#include "tests/itdb/sample_database.h"

namespace itdb {
namespace {

// Counts what a lookup reads.
class CountingSource : public MemoryByteSource {
 public:
  using MemoryByteSource::MemoryByteSource;
  // Tallies each call and its requested length before delegating, so a failed read still counts;
  // LookupReadsAFewSmallRanges bounds these two totals.
  bool Read(std::uint64_t offset, std::size_t length, std::uint8_t* out) override {
    ++reads;
    bytes += length;
    return MemoryByteSource::Read(offset, length, out);
  }
  int reads = 0;
  std::size_t bytes = 0;
};

// "iPod_Control\Music\F00\ABCD.mp3" from ":iPod_Control:Music:F00:ABCD.mp3".
std::u16string PathOf(const std::u16string& location) {
  // substr(1) throws std::out_of_range on an empty location, so callers pass only stored
  // locations, which start with ':'.
  std::u16string path = location.substr(1);
  for (char16_t& c : path) c = c == u':' ? u'\\' : c;
  return path;
}

// Track i gets id 100 + i, play_count i and a file spread over 50 folders, so every record
// differs; i = 123 gives ":iPod_Control:Music:F23:T123.mp3".
Database ManyTracks(std::size_t count) {
  Database db;
  for (std::size_t i = 0; i < count; ++i) {
    Track t;
    t.id = static_cast<std::uint32_t>(100 + i);
    t.persistent_id = 0xABCD000000000000ull + i;
    t.title = u"Track " + Utf16FromUtf8(std::to_string(i));
    t.location = Utf16FromUtf8(":iPod_Control:Music:F" + std::to_string(i % 50) + ":T" +
                               std::to_string(i) + ".mp3");
    t.play_count = static_cast<std::uint32_t>(i);
    db.tracks.push_back(t);
  }
  return db;
}

TEST(TrackIndexTest, FindsEveryTrackWithAllItsFields) {
  Database db = SampleDatabase();
  for (const Track& t : ManyTracks(500).tracks) db.tracks.push_back(t);
  const std::string index = BuildTrackIndex(db);
  MemoryByteSource source(index);
  for (const Track& expected : db.tracks) {
    Track found;
    ASSERT_TRUE(FindTrack(source, PathOf(expected.location), &found))
        << Utf8FromUtf16(expected.location);
    EXPECT_EQ(found, expected);
  }
}

// A query path and whether it must find the sample track stored at
// ":iPod_Control:Music:F00:ABCD.mp3".
struct PathCase {
  const char16_t* path;
  bool found;
};

class TrackIndexPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(TrackIndexPathTest, FoldsCaseAndSeparators) {
  const std::string index = BuildTrackIndex(SampleDatabase());
  MemoryByteSource source(index);
  Track found;
  EXPECT_EQ(FindTrack(source, GetParam().path, &found), GetParam().found);
  if (GetParam().found) {
    // The found track keeps its stored colon spelling, whatever spelling the query used.
    EXPECT_EQ(found.location, u":iPod_Control:Music:F00:ABCD.mp3");
  }
}

// Exact, other case, a leading backslash and forward slashes all find the track; another file
// name, a folder prefix of the path and an empty path find nothing.
INSTANTIATE_TEST_SUITE_P(Paths, TrackIndexPathTest,
                         ::testing::Values(PathCase{u"iPod_Control\\Music\\F00\\ABCD.mp3", true},
                                           PathCase{u"IPOD_CONTROL\\MUSIC\\f00\\abcd.MP3", true},
                                           PathCase{u"\\iPod_Control\\Music\\F00\\ABCD.mp3", true},
                                           PathCase{u"iPod_Control/Music/F00/ABCD.mp3", true},
                                           PathCase{u"iPod_Control\\Music\\F00\\ABCE.mp3", false},
                                           PathCase{u"iPod_Control\\Music\\F00", false},
                                           PathCase{u"", false}));

TEST(TrackIndexTest, TracksWhoseLocationsShareAHashAreBothFound) {
  Database db;
  db.tracks.resize(3);
  db.tracks[0].location = u":iPod_Control:Music:F06:K000156.mp3";
  db.tracks[1].location = u":iPod_Control:Music:F44:K084044.mp3";
  db.tracks[2].location = u":iPod_Control:Music:F00:OTHER.mp3";
  // The test's premise: if LocationHash changes so these no longer collide, this fails instead of
  // passing without a collision.
  ASSERT_EQ(LocationHash(db.tracks[0].location), LocationHash(db.tracks[1].location));
  for (std::size_t i = 0; i < 3; ++i) db.tracks[i].id = static_cast<std::uint32_t>(i + 1);
  // Either order of the two in the database.
  for (int round = 0; round < 2; ++round) {
    // The swap at the end of the round rebuilds the index with the colliding pair in the other
    // order.
    const std::string index = BuildTrackIndex(db);
    MemoryByteSource source(index);
    for (const Track& expected : db.tracks) {
      Track found;
      ASSERT_TRUE(FindTrack(source, PathOf(expected.location), &found));
      EXPECT_EQ(found, expected);
    }
    Track found;
    // A neighbouring name in the colliding folder still must not match.
    EXPECT_FALSE(FindTrack(source, u"iPod_Control\\Music\\F06\\K000157.mp3", &found));
    std::swap(db.tracks[0], db.tracks[1]);
  }
}

TEST(TrackIndexTest, LookupReadsAFewSmallRanges) {
  const Database db = ManyTracks(40000);
  const std::string index = BuildTrackIndex(db);
  // First, middle and last of 40000 tracks; a fresh source per lookup starts the counters at zero.
  for (std::size_t i : {0u, 12345u, 39999u}) {
    CountingSource source(index);
    Track found;
    ASSERT_TRUE(FindTrack(source, PathOf(db.tracks[i].location), &found));
    EXPECT_EQ(found, db.tracks[i]);
    EXPECT_LE(source.reads, 5);
    EXPECT_LE(source.bytes, 1024u);
  }
}

// A record of the cache that was changed on disk is never handed out as it stands.
TEST(TrackIndexTest, ADamagedRecordIsNotFound) {
  const Database db = SampleDatabase();
  const std::string good = BuildTrackIndex(db);
  const std::u16string path = PathOf(db.tracks[0].location);
  // The title's first code unit sits somewhere in the record: flip each byte of the last
  // 200 (the records' area) in turn; none may give a track that differs from the database's.
  for (std::size_t at = good.size() - 200; at < good.size(); ++at) {
    std::string index = good;
    // XOR 0x10 changes one bit of one byte; FindTrack may reject the record, but what it returns
    // must equal the database's track.
    index[at] = static_cast<char>(index[at] ^ 0x10);
    MemoryByteSource source(index);
    Track found;
    if (FindTrack(source, path, &found)) {
      EXPECT_EQ(found, db.tracks[0]) << "byte " << at;
    }
  }
}

// Each track keeps the hash of its record in the database file, so that its user can tell a
// file replaced by another of the same size and time.
TEST(TrackIndexTest, KeepsTheHashOfEachTrackRecordInTheFile) {
  const std::string file = WriteDatabase(SampleDatabase(), WriterOptions{});
  Database db;
  ASSERT_EQ(ReadDatabase(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), &db),
            ReadResult::kComplete);
  // Passing the file makes each track carry its record's offset and length in that file.
  const std::string index = BuildTrackIndex(db, &file);
  MemoryByteSource source(index);
  for (const Track& expected : db.tracks) {
    Track found;
    std::uint64_t hash = 0;
    ASSERT_TRUE(FindTrack(source, PathOf(expected.location), &found, &hash));
    ASSERT_NE(found.record_length, 0u);
    ASSERT_LE(found.record_offset + found.record_length, file.size());
    // Each record found that way starts with the "mhit" tag.
    EXPECT_EQ(std::string(file, found.record_offset, 4), "mhit");
    EXPECT_EQ(hash, RecordHash(reinterpret_cast<const std::uint8_t*>(file.data()) +
                                   found.record_offset,
                               found.record_length));
  }
}

TEST(TrackIndexTest, EmptyDatabaseFindsNothing) {
  const std::string index = BuildTrackIndex(Database{});
  MemoryByteSource source(index);
  Track found;
  EXPECT_FALSE(FindTrack(source, u"iPod_Control\\Music\\F00\\ABCD.mp3", &found));
}

// A cut, a changed byte anywhere or a foreign file: never a fault, and a track found is one
// whose location matches.
TEST(TrackIndexTest, DamagedIndexFindsNothingOrTheRightTrack) {
  const Database db = SampleDatabase();
  const std::string index = BuildTrackIndex(db);
  const std::u16string path = PathOf(db.tracks[2].location);
  // Every strict prefix, down to the empty string, must find nothing.
  for (std::size_t length = 0; length < index.size(); ++length) {
    const std::string cut = index.substr(0, length);
    MemoryByteSource source(cut);
    Track found;
    EXPECT_FALSE(FindTrack(source, path, &found)) << "cut at " << length;
  }
  for (std::size_t at = 0; at < index.size(); ++at) {
    // Lowest bit, top bit and all bits of each byte in turn.
    for (unsigned char flip : {0x01, 0x80, 0xFF}) {
      std::string changed = index;
      changed[at] = static_cast<char>(changed[at] ^ flip);
      MemoryByteSource source(changed);
      Track found;
      if (FindTrack(source, path, &found)) {
        EXPECT_TRUE(LocationMatches(found.location, path)) << "byte " << at;
      }
    }
  }
  // A database file given where an index is expected must not yield a track.
  const std::string foreign = WriteDatabase(db);
  MemoryByteSource source(foreign);
  Track found;
  EXPECT_FALSE(FindTrack(source, path, &found));
}

}  // namespace
}  // namespace itdb
