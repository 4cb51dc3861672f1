// libinsert.exe against an iTunes as strict as the real one: every iPod track becomes one
// library track with its whole history, whatever iTunes does meanwhile (locked new tracks, busy
// calls, adds that go on after the tool stopped asking, calls that never return), and nothing
// the user had is ever deleted.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/tool_exit_codes.h"
#include "libinsert/itunes/itunes_import.h"
#include "tests/itunes/restore_support.h"

namespace itunes_test {
namespace {

using namespace tunesafe;

const char kFileA[] = "iPod_Control\\Music\\F00\\AAAA.mp3";
const char kFileB[] = "iPod_Control\\Music\\F01\\BBBB.mp3";

class FaithfulImportTest : public RestoreTest {
 protected:
  // The stand-in's settings for the servers this test starts, beside the fixture's own.
  using Settings = std::vector<std::pair<std::wstring, std::wstring>>;

  // libinsert's ImportFile called in this process, with `timings`, as the fixture's runs set up
  // the stand-in and the tool's data folder.
  int ImportHere(const std::string& below_root, const libinsert::ImportTimings& timings) {
    EndStandInServers();
    const ScopedEnvironment environment(
        {{L"ITUNES_STANDIN_LOG", WideFromUtf8(Path(kWork, "standin.log"))},
         {L"ITUNES_STANDIN_LIBRARY", WideFromUtf8(Path(kWork, "library"))},
         {L"ITUNES_STANDIN_STATE", WideFromUtf8(Path(kWork, "state.json"))},
         {L"LOCALAPPDATA", WideFromUtf8(Path(kWork, "appdata"))}});
    return libinsert::ImportFile(Path(kDevice, below_root), timings);
  }

  long AddFileCalls() const {
    long calls = 0;
    for (const std::string& line : ReadLines(WideFromUtf8(Path(kWork, "standin.log")))) {
      calls += line.rfind("AddFile\t", 0) == 0;
    }
    return calls;
  }

  // Waits, bounded, until the stand-in's library holds `count` tracks.
  bool WaitForTracks(size_t count) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (TrackCount() < count) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      Sleep(50);
    }
    return true;
  }
};

// An album ripped twice: both copies carry the same tags, in the files and in the database.
// The second copy is not "the same track" as the first one this very run added: each gets its
// own library track and history, and a playlist of both gets both.
TEST_F(FaithfulImportTest, EveryIpodTrackBecomesATrackOfItsOwn) {
  itdb::Database db =
      LayOut({{kFileA, u"Tide", u"Kai", u"Harbor", 1, 0, 0xA1},
              {kFileB, u"Tide", u"Kai", u"Harbor", 1, 0, 0xA2}},
             {Mp3File("Tide", "Kai", "Harbor", 64), Mp3File("Tide", "Kai", "Harbor", 65)});
  db.tracks[0].play_count = 3;
  db.tracks[1].play_count = 7;
  db.playlists = {itdb::Playlist{u"iPod", true, false, false, {1, 2}},
                  itdb::Playlist{u"Both", false, false, false, {2, 1}}};
  WriteDatabase(db);
  const ScopedEnvironment strict(Settings{{L"ITUNES_STANDIN_LOCKED_MS", L"300"}});

  EXPECT_EQ(ImportFile(kFileA), kToolExitAdded);
  EXPECT_EQ(ImportFile(kFileB), kToolExitAdded);
  EXPECT_EQ(RestorePlaylists(), kToolExitAdded);

  const std::vector<Json> tracks = TracksNamed("Tide");
  ASSERT_EQ(tracks.size(), 2u) << State().dump(1);
  EXPECT_EQ(std::set<long long>({tracks[0]["played_count"], tracks[1]["played_count"]}),
            std::set<long long>({3, 7}));
  const Json playlist = State()["playlists"][0];
  ASSERT_EQ(playlist["tracks"].size(), 2u);
  EXPECT_NE(playlist["tracks"][0], playlist["tracks"][1]);
}

// iTunes locks a new track for a while and refuses calls now and then: the history is set all
// the same, each field on its own.
TEST_F(FaithfulImportTest, HistoryIsSetThroughLockedTracksAndBusyCalls) {
  itdb::Database db = LayOut({{kFileA, u"Song", u"", u"", 0, 0, 0xB1}});
  db.tracks[0].rating = 80;
  db.tracks[0].play_count = 5;
  db.tracks[0].last_played = MacTimeOf(2023, 4, 5, 6, 7, 8);
  db.tracks[0].skip_count = 2;
  WriteDatabase(db);
  const ScopedEnvironment strict(Settings{{L"ITUNES_STANDIN_ADD_MS", L"300"},
                                          {L"ITUNES_STANDIN_LOCKED_MS", L"900"},
                                          {L"ITUNES_STANDIN_BUSY", L"5"}});

  EXPECT_EQ(ImportFile(kFileA), kToolExitAdded);

  const std::vector<Json> tracks = TracksNamed("Song");
  ASSERT_EQ(tracks.size(), 1u) << State().dump(1);
  EXPECT_EQ(tracks[0]["rating"], 80);
  EXPECT_EQ(tracks[0]["played_count"], 5);
  EXPECT_EQ(tracks[0]["played_date"], "2023-04-05T06:07:08");
  EXPECT_EQ(tracks[0]["skipped_count"], 2);
}

// A track still locked when the tool's bound runs out: the file is in and recorded, the rest
// pending (exit 107); the playlists step at the run's end sets it.
TEST_F(FaithfulImportTest, HistoryStillLockedIsPendingUntilThePlaylistsStep) {
  itdb::Database db = LayOut({{kFileA, u"Late", u"", u"", 0, 0, 0xC1}});
  db.tracks[0].rating = 60;
  db.tracks[0].play_count = 4;
  WriteDatabase(db);
  const ScopedEnvironment locked(Settings{{L"ITUNES_STANDIN_LOCKED_MS", L"60000"}});
  libinsert::ImportTimings timings;
  timings.lock_wait = std::chrono::milliseconds(300);

  EXPECT_EQ(ImportHere(kFileA, timings), kToolExitHistoryPending);
  ASSERT_EQ(TrackCount(), 1u);
  EXPECT_EQ(State()["tracks"][0]["played_count"], 0);

  // A new server: the track is no longer locked.
  const ScopedEnvironment unlocked(Settings{{L"ITUNES_STANDIN_LOCKED_MS", L"0"}});
  EXPECT_EQ(RestorePlaylists(), kToolExitAdded);
  EXPECT_EQ(State()["tracks"][0]["rating"], 60);
  EXPECT_EQ(State()["tracks"][0]["played_count"], 4);
  EXPECT_EQ(ImportFile(kFileA), kToolExitAdded);
  EXPECT_EQ(TrackCount(), 1u);
}

// The tool gave up on a slow add (or was ended): iTunes finished it all the same. The retry
// finds that track and completes it: one track, with its history.
TEST_F(FaithfulImportTest, ARetryAfterALostAddCompletesWhatITunesAdded) {
  itdb::Database db = LayOut({{kFileA, u"Slow", u"", u"", 0, 0, 0xD1}});
  db.tracks[0].play_count = 9;
  WriteDatabase(db);
  const ScopedEnvironment slow(Settings{{L"ITUNES_STANDIN_ADD_MS", L"1500"}});
  libinsert::ImportTimings timings;
  timings.add_floor = std::chrono::milliseconds(100);
  timings.add_per_megabyte = std::chrono::milliseconds(0);

  EXPECT_EQ(ImportHere(kFileA, timings), kToolExitAddTimedOut);
  ASSERT_TRUE(WaitForTracks(1)) << "iTunes did not finish the add on its own";

  EXPECT_EQ(ImportFile(kFileA), kToolExitAdded);
  const std::vector<Json> tracks = TracksNamed("Slow");
  ASSERT_EQ(tracks.size(), 1u) << State().dump(1);
  EXPECT_EQ(tracks[0]["played_count"], 9);
  EXPECT_EQ(AddFileCalls(), 1);
}

// The user once added the iPod's file by reference: AddFile hands back the user's track. It is
// kept as it is (not deleted as if the copy setting were off) and recorded.
TEST_F(FaithfulImportTest, AUsersTrackOfTheSameFileIsKeptAndRecorded) {
  LayOut({{kFileA, u"Theirs", u"", u"", 0, 0, 0xE1}});
  const std::string location = Path(kDevice, kFileA);
  WriteState(Json{{"tracks",
                   {{{"id", 1},
                     {"name", "My Name"},
                     {"size", std::filesystem::file_size(location)},
                     {"location", location},
                     {"played_count", 9}}}},
                  {"playlists", {{{"name", "Mine"}, {"tracks", {1}}}}}});

  EXPECT_EQ(ImportFile(kFileA), kToolExitAdded);
  EXPECT_EQ(ImportFile(kFileA), kToolExitAdded);

  const Json state = State();
  ASSERT_EQ(state["tracks"].size(), 1u) << state.dump(1);
  EXPECT_EQ(state["tracks"][0]["name"], "My Name");
  EXPECT_EQ(state["tracks"][0]["played_count"], 9);
  EXPECT_EQ(state["playlists"][0]["tracks"], Json({1}));
  EXPECT_EQ(AddFileCalls(), 1);
}

// Without its record the tool cannot tell a file it added from a new one: it says so, and
// sends nothing.
TEST_F(FaithfulImportTest, ARecordThatCannotBeWrittenIsAnError) {
  LayOut({{kFileA, u"Song", u"", u"", 0, 0, 0xF1}});
  WriteFileBytes(Path(kWork, "appdata\\Tunesafe"), "a file where the folder should be");

  EXPECT_EQ(ImportFile(kFileA), kToolExitRecordNotWritten);
  EXPECT_EQ(AddFileCalls(), 0);
  EXPECT_EQ(TrackCount(), 0u);
}

// iTunes writes tags into its copy, which changes its size: a recorded track that is still in
// the library is the import, by its persistent id alone.
TEST_F(FaithfulImportTest, ARecordedTrackIsKnownByItsPersistentIdAlone) {
  LayOut({{kFileA, u"", u"", u"", 0, 0, 0x101}});
  EXPECT_EQ(ImportFile(kFileA), kToolExitAdded);
  Json state = State();
  state["tracks"][0]["size"] = 123456;
  WriteState(state);

  EXPECT_EQ(ImportFile(kFileA), kToolExitAdded);
  EXPECT_EQ(TrackCount(), 1u);
  EXPECT_EQ(AddFileCalls(), 1);
}

// An iTunes that hangs in the middle of a call ends the tool with its exit code: never an
// endless wait.
TEST_F(FaithfulImportTest, AnITunesThatHangsMidCallEndsTheTool) {
  LayOut({{kFileA, u"Song", u"", u"", 0, 0, 0x111}});
  const ScopedEnvironment hang(Settings{{L"ITUNES_STANDIN_FAIL", L"hangcall"}});
  libinsert::ImportTimings timings;
  timings.add_floor = std::chrono::milliseconds(500);
  timings.lock_wait = std::chrono::milliseconds(200);
  timings.call_slack = std::chrono::milliseconds(1000);

  EXPECT_EQ(ImportHere(kFileA, timings), kToolExitLostAfterAdd);
  EndStandInServers();
}

// A name outside the code page reaches the tool by its 8.3 alias: the tool finds the iPod's
// track of the long name and adds the file under it.
TEST_F(FaithfulImportTest, AFileHandedOverByItsAliasIsFoundByItsLongName) {
  const std::wstring long_below = L"iPod_Control\\Music\\F00\\Mir\u00f2.mp3";
  const std::wstring long_path = WideFromUtf8(Path(kDevice, "")) + long_below;
  std::filesystem::create_directories(std::filesystem::path(long_path).parent_path());
  WriteFileBytes(Path(kDevice, "iPod_Control\\Music\\F00\\tmp.mp3"), Mp3File("", "", "", 80));
  ASSERT_TRUE(MoveFileW(WideFromUtf8(Path(kDevice, "iPod_Control\\Music\\F00\\tmp.mp3")).c_str(),
                        long_path.c_str()));
  itdb::Track track;
  track.id = 1;
  track.persistent_id = 0x121;
  track.title = u"Nessuno";
  track.rating = 80;
  track.location = u":iPod_Control:Music:F00:Mir\u00f2.mp3";
  WriteDatabase(itdb::Database{0, {track}, {}});
  // The program lists such a file by its 8.3 name in its folder.
  wchar_t alias[MAX_PATH];
  const DWORD length = GetShortPathNameW(long_path.c_str(), alias, MAX_PATH);
  ASSERT_GT(length, 0u);
  ASSERT_LT(length, static_cast<DWORD>(MAX_PATH));
  const std::wstring short_name = std::filesystem::path(alias).filename().wstring();
  char ansi[MAX_PATH * 2];
  ASSERT_GT(
      WideCharToMultiByte(CP_ACP, 0, short_name.c_str(), -1, ansi, sizeof ansi, nullptr, nullptr),
      0);
  ASSERT_EQ(std::string(ansi).find('?'), std::string::npos) << ansi;

  EXPECT_EQ(ImportFile(std::string("iPod_Control\\Music\\F00\\") + ansi), kToolExitAdded);
  const std::vector<Json> tracks = TracksNamed("Nessuno");
  ASSERT_EQ(tracks.size(), 1u) << State().dump(1);
  EXPECT_EQ(tracks[0]["rating"], 80);
  EXPECT_NE(tracks[0]["location"].get<std::string>().find("Mir\xc3\xb2.mp3"), std::string::npos);
}

// The user's own track is found however many library titles share its title, and a title
// longer than Search takes is cut for the search, compared whole.
TEST_F(FaithfulImportTest, TheUsersTrackIsFoundAmongManyAndByALongTitle) {
  struct Case {
    const char* what;
    std::string title;
    int others;  // library tracks of the same title by other artists, before the user's
  };
  const Case cases[] = {
      {"201st of one title", "\xe6\x84\x9b", 200},  // 愛
      {"title of 300 characters", std::string(150, 'a') + " " + std::string(149, 'b'), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    itdb::Database db = LayOut({{kFileA, u"", u"Kai", u"Best", 4, 0, 0x131}});
    const std::wstring title = WideFromUtf8(c.title);
    db.tracks[0].title.assign(title.begin(), title.end());
    WriteDatabase(db);
    Json tracks = Json::array();
    for (int i = 0; i <= c.others; ++i) {
      const bool users = i == c.others;
      tracks.push_back({{"id", i + 1},
                        {"name", c.title},
                        {"artist", users ? "Kai" : "Other " + std::to_string(i)},
                        {"album", "Best"},
                        {"track_number", 4},
                        {"size", 1000},
                        {"location", "C:\\Music\\" + std::to_string(i) + ".mp3"}});
    }
    WriteState(Json{{"tracks", tracks}, {"playlists", Json::array()}});

    EXPECT_EQ(ImportFile(kFileA), kToolExitAdded);
    EXPECT_EQ(AddFileCalls(), 0);
    EXPECT_EQ(TrackCount(), static_cast<size_t>(c.others + 1));
  }
}

// Values beyond iTunes' range are clamped, each on its own: 4294967295 plays plus 2 since the
// sync stay the most iTunes holds, and the rating beside them is still set.
TEST_F(FaithfulImportTest, CountsBeyondITunesRangeAreClampedNotWrapped) {
  itdb::Database db = LayOut({{kFileA, u"Loop", u"", u"", 0, 0, 0x141}});
  db.tracks[0].play_count = 0xFFFFFFFFu;
  db.tracks[0].rating = 40;
  itdb::PlayCount since_sync;
  since_sync.plays = 2;
  WriteDatabase(db, {}, {since_sync});

  EXPECT_EQ(ImportFile(kFileA), kToolExitAdded);
  const std::vector<Json> tracks = TracksNamed("Loop");
  ASSERT_EQ(tracks.size(), 1u);
  EXPECT_EQ(tracks[0]["played_count"], INT_MAX);
  EXPECT_EQ(tracks[0]["rating"], 40);
}

// A database replaced by another of the same size and time, differing only in the middle (where
// the cache's cheap samples of the file do not look): the tool's index of it is not trusted, the
// new database's rating comes.
TEST_F(FaithfulImportTest, ADatabaseReplacedUnderTheSameSizeAndTimeIsReadAgain) {
  itdb::Database db = LayOut(
      {{kFileA, u"First", u"", u"", 0, 0, 0x151}, {kFileB, u"Middle", u"", u"", 0, 0, 0x152}});
  // Many more tracks, so that the file is far larger than its samples and B lies between.
  std::vector<itdb::Track> more;
  for (std::uint32_t i = 0; i < 1000; ++i) {
    itdb::Track filler =
        Song(1000 + i, {"iPod_Control\\Music\\F09\\FILL.mp3", u"Filler", u"", u"", 0, 0, 0});
    filler.persistent_id = 0x10000 + i;
    more.push_back(filler);
  }
  db.tracks.insert(db.tracks.begin() + 1, more.begin(), more.begin() + 500);
  db.tracks.insert(db.tracks.end(), more.begin() + 500, more.end());
  db.tracks[501].rating = 20;
  WriteDatabase(db);
  const std::wstring file = WideFromUtf8(Path(kDevice, "iPod_Control\\iTunes\\iTunesDB"));
  const auto time = std::filesystem::last_write_time(file);
  const std::uintmax_t size = std::filesystem::file_size(file);
  ASSERT_GT(size, 300000u);
  EXPECT_EQ(ImportFile(kFileA), kToolExitAdded);  // the index is built from the first database

  db.tracks[501].rating = 100;
  WriteDatabase(db);
  std::filesystem::last_write_time(file, time);
  ASSERT_EQ(std::filesystem::file_size(file), size);

  EXPECT_EQ(ImportFile(kFileB), kToolExitAdded);
  const std::vector<Json> tracks = TracksNamed("Middle");
  ASSERT_EQ(tracks.size(), 1u) << State().dump(1);
  EXPECT_EQ(tracks[0]["rating"], 100);
}

}  // namespace
}  // namespace itunes_test
