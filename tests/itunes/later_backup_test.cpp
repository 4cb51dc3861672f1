// Later backups against the stand-in iTunes: the iPod synced with the restored library is the
// same tracks and playlists, one file is one track whichever database a backup could read, two
// iPods that share persistent ids each add only their own plays, and a step left pending never
// hides the plays made since.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/tool_exit_codes.h"
#include "tests/itunes/restore_support.h"

namespace itunes_test {
namespace {

using tunesafe::kToolExitAdded;

const char kFileA[] = "iPod_Control\\Music\\F00\\AAAA.mp3";
const char kSyncedA[] = "iPod_Control\\Music\\F07\\KXQZ.mp3";  // where a sync put it

class LaterBackupTest : public RestoreTest {
 protected:
  // The device's one song: persistent id 0x1111, in the playlist "Drive", played `plays` times,
  // in the database of the iPod `database_id`.
  itdb::Database OneSong(std::uint32_t plays, std::uint64_t database_id = 0xA0A0) {
    itdb::Database database;
    itdb::Track song = Song(7, {kFileA, u"Song", u"Band", u"Album", 1, 0, 0x1111});
    song.size = static_cast<std::uint32_t>(bytes_.size());
    song.play_count = plays;
    song.rating = 60;
    database.id = database_id;
    database.tracks = {song};
    database.playlists = {Master(), Playlist(u"Drive", 0xD0D0)};
    return database;
  }

  static itdb::Playlist Master() {
    itdb::Playlist master = Playlist(u"iPod", 0);
    master.master = true;
    return master;
  }
  static itdb::Playlist Playlist(const std::u16string& name, std::uint64_t id) {
    itdb::Playlist playlist;
    playlist.name = name;
    playlist.persistent_id = id;
    playlist.track_ids = {7};
    return playlist;
  }

  // Sets the library track's count as if the user had played it in iTunes.
  void PlayInITunes(int plays) {
    Json state = State();
    ASSERT_EQ(state["tracks"].size(), 1u);
    state["tracks"][0]["played_count"] = state["tracks"][0]["played_count"].get<int>() + plays;
    WriteState(state);
  }

  std::uint64_t Id(const Json& object) const {
    return std::stoull(object["persistent_id"].get<std::string>(), nullptr, 16);
  }

  // Each entry file of the import record.
  std::vector<std::filesystem::path> RecordEntries() const {
    std::vector<std::filesystem::path> entries;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(WideFromUtf8(StorePath("imported")))) {
      if (entry.is_regular_file()) entries.push_back(entry.path());
    }
    return entries;
  }

  int PlayedCount() const { return State()["tracks"].at(0)["played_count"]; }

  const std::string bytes_ = Mp3File("", "", "", 200);
};

// The sync as iTunes writes it: the library's persistent ids for the track and the playlist,
// the file moved to a new name, the library's count (the two plays made in iTunes included);
// since then one more play and a new rating on the iPod. The next backup adds that play and the
// rating alone, and neither a track nor a playlist; the one after changes nothing.
TEST_F(LaterBackupTest, AnIPodSyncedWithTheRestoredLibraryIsTheSameTracksAndPlaylists) {
  AddDeviceFile(kFileA, bytes_);
  WriteDatabase(OneSong(5));
  ASSERT_EQ(ImportFile(kFileA), kToolExitAdded);
  ASSERT_EQ(RestorePlaylists(), kToolExitAdded);
  ASSERT_EQ(PlayedCount(), 5);
  PlayInITunes(2);

  const Json library = State();
  itdb::Database synced = OneSong(7);
  synced.tracks[0].persistent_id = Id(library["tracks"][0]);
  synced.tracks[0].location = u":iPod_Control:Music:F07:KXQZ.mp3";
  synced.playlists[1].persistent_id = Id(library["playlists"][0]);
  std::filesystem::remove(WideFromUtf8(Path(kDevice, kFileA)));
  AddDeviceFile(kSyncedA, bytes_);
  WriteDatabase(synced, {}, {{1, MacTimeOf(2025, 1, 2, 3, 4, 5), 100, 0, 0}});

  for (int backup = 2; backup <= 3; ++backup) {
    SCOPED_TRACE(backup);
    EXPECT_EQ(ImportFile(kSyncedA), kToolExitAdded);
    EXPECT_EQ(RestorePlaylists(), kToolExitAdded);
    const Json state = State();
    ASSERT_EQ(state["tracks"].size(), 1u) << state.dump(1);
    EXPECT_EQ(state["tracks"][0]["played_count"], 8);
    EXPECT_EQ(state["tracks"][0]["rating"], 100);
    EXPECT_EQ(state["tracks"][0]["played_date"], "2025-01-02T03:04:05");
    EXPECT_EQ(UserPlaylists(), (NamedPlaylists{{"Drive", {"Song"}}}));
  }
}

// One file is one track whichever way each backup finds it: by its persistent id in a database
// that reads, by its location and size where the database is damaged, missing or does not list
// it yet. Its history comes in once, as soon as a backup reads it.
TEST_F(LaterBackupTest, OneFileIsOneTrackWithOrWithoutItsDatabase) {
  enum class Device { kListed, kDamaged, kMissing, kNotListed };
  struct Case {
    const char* what;
    std::vector<Device> backups;
  };
  const Case cases[] = {
      {"read, then damaged", {Device::kListed, Device::kDamaged, Device::kListed}},
      {"read, then missing", {Device::kListed, Device::kMissing}},
      {"damaged, then read", {Device::kDamaged, Device::kListed, Device::kListed}},
      {"missing, then read", {Device::kMissing, Device::kListed}},
      {"not listed, then listed", {Device::kNotListed, Device::kListed, Device::kListed}},
  };
  const std::string database = Path(kDevice, "iPod_Control\\iTunes\\iTunesDB");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    AddDeviceFile(kFileA, bytes_);
    bool read = false;
    for (const Device device : c.backups) {
      switch (device) {
        case Device::kListed:
          WriteDatabase(OneSong(5));
          read = true;
          break;
        case Device::kDamaged:
          WriteFileBytes(database, std::string(300, '\x7f'));
          break;
        case Device::kMissing:
          std::filesystem::remove(WideFromUtf8(database));
          break;
        case Device::kNotListed: {
          itdb::Database other = OneSong(5);
          other.tracks[0].location = u":iPod_Control:Music:F09:ELSE.mp3";
          WriteDatabase(other);
          break;
        }
      }
      EXPECT_EQ(ImportFile(kFileA), kToolExitAdded);
      ASSERT_EQ(TrackCount(), 1u) << State().dump(1);
      EXPECT_EQ(PlayedCount(), read ? 5 : 0);
    }
  }
}

// Two iPods that share persistent ids (one restored from the other's backup): each backup adds
// the plays its own iPod made since its last backup. The second iPod's first backup counts from
// what the first one's restored, the history they share.
TEST_F(LaterBackupTest, TwoIPodsSharingPersistentIdsEachAddTheirOwnPlays) {
  struct Backup {
    std::uint64_t ipod;
    std::uint32_t plays;
    int library_after;
  };
  struct Case {
    const char* what;
    std::vector<Backup> backups;
  };
  const Case cases[] = {
      {"A 10, B 7, A 11", {{0xA, 10, 10}, {0xB, 7, 10}, {0xA, 11, 11}, {0xB, 9, 13}}},
      {"A 10, B 12, A 11", {{0xA, 10, 10}, {0xB, 12, 12}, {0xA, 11, 13}, {0xB, 12, 13}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    AddDeviceFile(kFileA, bytes_);
    for (const Backup& backup : c.backups) {
      WriteDatabase(OneSong(backup.plays, backup.ipod));
      EXPECT_EQ(ImportFile(kFileA), kToolExitAdded);
      ASSERT_EQ(TrackCount(), 1u);
      EXPECT_EQ(PlayedCount(), backup.library_after) << "iPod " << backup.ipod;
    }
  }
}

// An entry with a step left pending (iTunes kept the track locked) still brings the plays the
// iPod made since, at the file's next hand-over and at the playlists step alike.
TEST_F(LaterBackupTest, AStepLeftPendingNeverHidesNewPlays) {
  for (const bool playlists_step : {false, true}) {
    SCOPED_TRACE(playlists_step ? "playlists step" : "hand-over");
    TearDown();
    SetUp();
    AddDeviceFile(kFileA, bytes_);
    WriteDatabase(OneSong(10));
    ASSERT_EQ(ImportFile(kFileA), kToolExitAdded);
    const std::vector<std::filesystem::path> entries = RecordEntries();
    ASSERT_FALSE(entries.empty());
    for (const std::filesystem::path& entry : entries) {
      WriteFileBytes(entry.string(), ReadFileBytes(entry.wstring()) + "pending genre\n");
    }
    WriteDatabase(OneSong(10), {}, {{3, MacTimeOf(2025, 3, 4, 5, 6, 7), 0, 0, 0}});

    EXPECT_EQ(playlists_step ? RestorePlaylists() : ImportFile(kFileA), kToolExitAdded);
    EXPECT_EQ(PlayedCount(), 13);
    EXPECT_EQ(ImportFile(kFileA), kToolExitAdded);
    EXPECT_EQ(PlayedCount(), 13);
  }
}

}  // namespace
}  // namespace itunes_test
