// libinsert.exe on a device with an iPod database, against the stand-in iTunes: the play
// history and the missing tags restored, nothing added twice, the copy setting checked, and a
// missing or damaged database or record never blocking an import.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/tool_exit_codes.h"
#include "tests/itunes/restore_support.h"

namespace itunes_test {
namespace {

using tunesafe::kToolExitAdded;
using tunesafe::kToolExitCopySettingOff;

class LibraryRestoreTest : public RestoreTest {};

const char kFileA[] = "iPod_Control\\Music\\F00\\AAAA.mp3";
const char kFileB[] = "iPod_Control\\Music\\F01\\BBBB.mp3";
const char kFileC[] = "iPod_Control\\Music\\F02\\CCCC.mp3";

TEST_F(LibraryRestoreTest, RestoresHistoryAndTheTagsTheFileLacksButNeverItsOwn) {
  AddDeviceFile(kFileA, Mp3File("", "", ""));
  const std::string tagged = Mp3File("Own Title", "Own Artist", "Own Album");
  AddDeviceFile(kFileB, tagged);
  itdb::Database database;
  itdb::Track a = Song(1, {kFileA, u"朝の歌", u"Ann", u"First", 3, 0, 0x1111});
  a.album_artist = u"Ann & Co";
  a.genre = u"Pop";
  a.size = static_cast<std::uint32_t>(Mp3File("", "", "").size());
  a.rating = 80;
  a.play_count = 5;
  a.last_played = MacTimeOf(2024, 5, 6, 7, 8, 9);
  a.skip_count = 2;
  a.last_skipped = MacTimeOf(2023, 1, 2, 3, 4, 5);
  itdb::Track b = Song(2, {kFileB, u"Db Title", u"Db Artist", u"Db Album", 7, 0, 0x2222});
  b.album_artist = u"Db Album Artist";
  b.genre = u"Rock";
  b.size = static_cast<std::uint32_t>(tagged.size());
  b.rating = 40;
  database.tracks = {a, b};
  // Since the last sync the iPod played A twice more, last on 2024-06-01, skipped it once and
  // rated it five stars; its Play Counts entries hold each track's rating as it is now.
  WriteDatabase(database, {},
                {{2, MacTimeOf(2024, 6, 1, 22, 30, 0), 100, 1, MacTimeOf(2024, 5, 31, 12, 0, 0)},
                 {0, 0, 40, 0, 0}});

  EXPECT_EQ(ImportFile(kFileA), kToolExitAdded);
  EXPECT_EQ(ImportFile(kFileB), kToolExitAdded);

  const std::vector<Json> restored = TracksNamed("朝の歌");
  ASSERT_EQ(restored.size(), 1u) << State().dump(1);
  const Json& ra = restored[0];
  EXPECT_EQ(ra["artist"], "Ann");
  EXPECT_EQ(ra["album"], "First");
  EXPECT_EQ(ra["album_artist"], "Ann & Co");
  EXPECT_EQ(ra["genre"], "Pop");
  EXPECT_EQ(ra["track_number"], 3);
  EXPECT_EQ(ra["rating"], 100);
  EXPECT_EQ(ra["played_count"], 7);
  EXPECT_EQ(ra["played_date"], "2024-06-01T22:30:00");
  EXPECT_EQ(ra["skipped_count"], 3);
  EXPECT_EQ(ra["skipped_date"], "2024-05-31T12:00:00");

  const std::vector<Json> own = TracksNamed("Own Title");
  ASSERT_EQ(own.size(), 1u) << State().dump(1);
  const Json& rb = own[0];
  EXPECT_EQ(rb["artist"], "Own Artist");
  EXPECT_EQ(rb["album"], "Own Album");
  EXPECT_EQ(rb["album_artist"], "Db Album Artist");
  EXPECT_EQ(rb["genre"], "Rock");
  EXPECT_EQ(rb["track_number"], 7);
  EXPECT_EQ(rb["rating"], 40);
  EXPECT_EQ(rb["played_count"], 0);
  EXPECT_EQ(rb["played_date"], "");
}

// The record finds the track of an earlier import by the iPod's persistent id, by the
// database's location and size where it has no persistent id (older databases), and by the
// file's own path and size where there is no database.
TEST_F(LibraryRestoreTest, ASecondImportOfTheSameFileAddsNothing) {
  struct Case {
    const char* what;
    bool database;
    std::uint32_t track_record_length;
    std::uint64_t persistent_id;
    std::u16string title;
  };
  const Case cases[] = {
      {"persistent id", true, 584, 0xABCDEF0123456789, u"Song"},
      {"location and size, old database", true, 160, 0, u"Song"},
      {"location and size, no title", true, 584, 0, u""},
      {"no database", false, 584, 0, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    itdb::WriterOptions options;
    options.track_record_length = c.track_record_length;
    if (c.database) {
      LayOut({{kFileA, c.title, u"", u"", 0, 0, c.persistent_id}}, {}, options);
    } else {
      AddDeviceFile(kFileA, Mp3File("", "", ""));
    }

    EXPECT_EQ(ImportFile(kFileA), kToolExitAdded);
    EXPECT_EQ(ImportFile(kFileA), kToolExitAdded);
    EXPECT_EQ(TrackCount(), 1u) << State().dump(1);

    // A recorded track the user has since deleted is imported again.
    WriteState(Json{{"tracks", Json::array()}, {"playlists", Json::array()}});
    EXPECT_EQ(ImportFile(kFileA), kToolExitAdded);
    EXPECT_EQ(TrackCount(), 1u) << State().dump(1);
  }
}

// A track the library had before (an earlier manual import) is the file's when name, artist,
// album and track number agree, and the durations when both are known (within 2 s).
TEST_F(LibraryRestoreTest, ATrackOfTheSameIdentityInTheLibraryIsNotAddedAgain) {
  struct Case {
    const char* what;
    const char* artist;
    int track_number;
    int duration_s;
    size_t tracks_after;
  };
  const Case cases[] = {
      {"same, duration 1 s longer", "Band", 2, 201, 1},
      {"same, duration 2 s shorter", "Band", 2, 198, 1},
      {"same, duration unknown", "Band", 2, 0, 1},
      {"duration 5 s longer", "Band", 2, 205, 2},
      {"other track number", "Band", 3, 200, 2},
      {"other artist", "Other", 2, 200, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    LayOut({{kFileA, u"Theme", u"Band", u"Live", 2, 200000, 0x77}});
    WriteState(Json{{"tracks",
                     {{{"id", 1},
                       {"name", "Theme"},
                       {"artist", c.artist},
                       {"album", "Live"},
                       {"track_number", c.track_number},
                       {"duration", c.duration_s},
                       {"size", 1000},
                       {"location", "C:\\Music\\theme.mp3"}}}},
                    {"playlists", Json::array()}});

    EXPECT_EQ(ImportFile(kFileA), kToolExitAdded);
    EXPECT_EQ(ImportFile(kFileA), kToolExitAdded);
    EXPECT_EQ(TrackCount(), c.tracks_after) << State().dump(1);
  }
}

// The movements of a piece share title, artist and album; their track numbers tell them apart.
TEST_F(LibraryRestoreTest, TracksSharingTitleArtistAndAlbumAreAllAdded) {
  LayOut({{kFileA, u"Allegro", u"Orchestra", u"Symphony", 1, 0, 0x31},
          {kFileB, u"Allegro", u"Orchestra", u"Symphony", 2, 0, 0x32},
          {kFileC, u"Allegro", u"Orchestra", u"Symphony", 0, 0, 0x33}});

  for (const char* file : {kFileA, kFileB, kFileC}) EXPECT_EQ(ImportFile(file), kToolExitAdded);

  std::vector<int> numbers;
  for (const Json& track : TracksNamed("Allegro")) numbers.push_back(track["track_number"]);
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 0})) << State().dump(1);
}

// With iTunes' copy setting off the new track plays the file on the iPod: it is taken out
// again, nothing is recorded, and the next try with the setting on adds it.
TEST_F(LibraryRestoreTest, CopySettingOffTakesTheTrackOutAgain) {
  LayOut({{kFileA, u"Song", u"Artist", u"", 0, 0, 0x41}});

  EXPECT_EQ(ImportFile(kFileA, L"0"), kToolExitCopySettingOff);
  EXPECT_EQ(TrackCount(), 0u) << State().dump(1);

  EXPECT_EQ(ImportFile(kFileA, L"1"), kToolExitAdded);
  ASSERT_EQ(TracksNamed("Song").size(), 1u) << State().dump(1);
  EXPECT_NE(TracksNamed("Song")[0]["location"].get<std::string>().find(kWork), std::string::npos);
}

TEST_F(LibraryRestoreTest, AMissingOrDamagedDatabaseStillImportsTheFile) {
  struct Case {
    const char* what;
    const char* database_name;
    std::string bytes;  // replaces the database; empty: removes it
  };
  itdb::Database database;
  database.tracks = {Song(1, {kFileA, u"Song", u"Artist", u"Album", 1, 0, 0x51})};
  const std::string plain = itdb::WriteDatabase(database);
  itdb::WriterOptions compressed;
  compressed.compressed = true;
  const std::string packed = itdb::WriteDatabase(database, compressed);
  const Case cases[] = {
      {"no database", "iTunesDB", ""},
      {"not a database", "iTunesDB", "this is not a database"},
      {"truncated", "iTunesDB", plain.substr(0, plain.size() / 3)},
      {"compressed, stream damaged", "iTunesCDB",
       packed.substr(0, packed.size() / 2) + std::string(64, '\x5a')},
      {"lengths out of the file", "iTunesDB",
       plain.substr(0, 8) + std::string("\xff\xff\xff\x7f", 4) + plain.substr(12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    AddDeviceFile(kFileA, Mp3File("", "", ""));
    if (!c.bytes.empty()) {
      WriteFileBytes(Path(kDevice, std::string("iPod_Control\\iTunes\\") + c.database_name),
                     c.bytes);
    }

    EXPECT_EQ(ImportFile(kFileA), kToolExitAdded);
    EXPECT_EQ(ImportFile(kFileA), kToolExitAdded);
    EXPECT_EQ(TrackCount(), 1u) << State().dump(1);
  }
}

// The index of the database kept between runs is built again when the database changed or the
// index itself is damaged: the file still gets its metadata.
TEST_F(LibraryRestoreTest, AStaleOrDamagedIndexIsBuiltAgain) {
  enum class Change { kDamagedIndex, kNewDatabase, kSameSizeAndTime };
  struct Case {
    const char* what;
    Change change;
    const char16_t* new_title;  // of the second track, after the change
  };
  const Case cases[] = {
      {"index damaged", Change::kDamagedIndex, u"Second"},
      {"database changed", Change::kNewDatabase, u"Second, renamed on the iPod"},
      // Copied over with its time kept, and of the same length: only its bytes tell.
      {"database of the same size and time", Change::kSameSizeAndTime, u"Secund"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    const std::filesystem::path database =
        WideFromUtf8(Path(kDevice, "iPod_Control\\iTunes\\iTunesDB"));
    // One whole second, which every way of setting a file's time keeps.
    const auto kept_time = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    const auto same_time = std::chrono::floor<std::chrono::seconds>(kept_time);
    LayOut({{kFileA, u"First", u"", u"", 0, 0, 0x61}, {kFileB, u"Second", u"", u"", 0, 0, 0x62}});
    std::filesystem::last_write_time(database, same_time);
    ASSERT_EQ(ImportFile(kFileA), kToolExitAdded);
    const std::filesystem::path appdata = WideFromUtf8(Path(kWork, "appdata\\Tunesafe"));
    if (c.change == Change::kDamagedIndex) {
      for (const auto& entry : std::filesystem::directory_iterator(appdata)) {
        if (entry.path().extension() != ".bin") continue;
        std::string bytes = ReadFileBytes(entry.path().wstring());
        for (size_t i = 48; i < bytes.size(); i += 3) bytes[i] = static_cast<char>(~bytes[i]);
        WriteFileBytes(entry.path().string(), bytes);
      }
    } else {
      const auto size = std::filesystem::file_size(database);
      LayOut(
          {{kFileA, u"First", u"", u"", 0, 0, 0x61}, {kFileB, c.new_title, u"", u"", 0, 0, 0x62}});
      if (c.change == Change::kSameSizeAndTime) {
        ASSERT_EQ(std::filesystem::file_size(database), size);
        std::filesystem::last_write_time(database, same_time);
      }
    }

    EXPECT_EQ(ImportFile(kFileB), kToolExitAdded);
    std::string expected_name;
    for (const char16_t unit : std::u16string(c.new_title))
      expected_name += static_cast<char>(unit);
    EXPECT_EQ(TracksNamed(expected_name).size(), 1u) << State().dump(1);
  }
}

// A crash mid-write leaves a torn temporary file; damage on disk may even leave entries cut
// short. Neither loses the other entries, a torn entry is kept aside and logged (never
// overwritten unseen), and it only sends the tool to the library's tags, so nothing is added
// twice.
TEST_F(LibraryRestoreTest, TheRecordSurvivesATornWrite) {
  LayOut({{kFileA, u"Alpha", u"", u"", 0, 0, 0x71},
          {kFileB, u"Beta", u"", u"", 0, 0, 0x72},
          {kFileC, u"Gamma", u"", u"", 0, 0, 0x73}});
  ASSERT_EQ(ImportFile(kFileA), kToolExitAdded);
  ASSERT_EQ(ImportFile(kFileB), kToolExitAdded);
  const std::filesystem::path record = WideFromUtf8(Path(kWork, "appdata\\Tunesafe\\imported"));
  std::vector<std::filesystem::path> alpha, beta;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(record)) {
    if (!entry.is_regular_file()) continue;
    const std::string text = ReadFileBytes(entry.path().wstring());
    // Each file's entry is kept under both its keys: its persistent id, its location and size.
    const bool is_alpha =
        text.rfind("pid 0000000000000071\n", 0) == 0 || text.find("aaaa.mp3") != std::string::npos;
    (is_alpha ? alpha : beta).push_back(entry.path());
  }
  ASSERT_EQ(alpha.size(), 2u);
  ASSERT_EQ(beta.size(), 2u);
  // Both entries of Alpha cut in the middle, and a temporary file of a write that never finished.
  for (const std::filesystem::path& entry : alpha) {
    const std::string whole = ReadFileBytes(entry.wstring());
    WriteFileBytes(entry.string(), whole.substr(0, whole.size() / 2));
  }
  WriteFileBytes(beta[0].string() + ".tmp4242", "torn");

  for (const char* file : {kFileA, kFileB, kFileC, kFileA, kFileB, kFileC}) {
    EXPECT_EQ(ImportFile(file), kToolExitAdded);
  }
  for (const char* name : {"Alpha", "Beta", "Gamma"}) {
    EXPECT_EQ(TracksNamed(name).size(), 1u) << name << "\n" << State().dump(1);
  }
  for (const std::filesystem::path& entry : alpha) {
    EXPECT_TRUE(std::filesystem::exists(entry.string() + ".damaged-1")) << entry;
  }
  EXPECT_NE(ReadFileBytes(WideFromUtf8(Path(kWork, "appdata\\Tunesafe\\libinsert.log")))
                .find("a damaged import record entry"),
            std::string::npos);
}

}  // namespace
}  // namespace itunes_test
