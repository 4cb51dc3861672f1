// libinsert.exe /playlists after a run's last row, against the stand-in iTunes: the iPod's
// playlists in the iPod's order with repeats, only of tracks the library holds, the master,
// smart and podcast playlists left out, a rerun changing nothing, a user's playlist never
// touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/tool_exit_codes.h"
#include "tests/itunes/restore_support.h"

namespace itunes_test {
namespace {

using tunesafe::kToolExitAdded;

const char* const kFiles[] = {
    "iPod_Control\\Music\\F00\\ONE.mp3",  "iPod_Control\\Music\\F01\\TWO.mp3",
    "iPod_Control\\Music\\F02\\THRE.mp3", "iPod_Control\\Music\\F03\\FOUR.mp3",
    "iPod_Control\\Music\\F04\\FIVE.m4v",
};
const char16_t* const kTitles[] = {u"One", u"Two", u"Three", u"Four", u"Five"};

itdb::Playlist Playlist(const std::u16string& name, std::vector<std::uint32_t> ids) {
  itdb::Playlist playlist;
  playlist.name = name;
  playlist.track_ids = std::move(ids);
  return playlist;
}

class PlaylistRestoreTest : public RestoreTest {
 protected:
  // Five untagged files; the database lists them and these playlists. The first four are
  // imported (the fifth, a movie, is left out as by a music-only run).
  void SetUp() override {
    RestoreTest::SetUp();
    itdb::Database& database = database_;
    for (std::uint32_t i = 0; i < 5; ++i) {
      const std::string bytes = Mp3File("", "", "", 64 + i);
      AddDeviceFile(kFiles[i], bytes);
      itdb::Track track;
      track.id = 100 + i;
      track.persistent_id = 0x5000 + i;
      track.title = kTitles[i];
      track.size = static_cast<std::uint32_t>(bytes.size());
      std::u16string location = u":";
      for (const char* c = kFiles[i]; *c != '\0'; ++c) location += *c == '\\' ? u':' : char16_t(*c);
      track.location = location;
      database.tracks.push_back(track);
    }
    itdb::Playlist master = Playlist(u"iPod", {100, 101, 102, 103, 104});
    master.master = true;
    itdb::Playlist smart = Playlist(u"Top Rated", {100});
    smart.smart = true;
    itdb::Playlist podcast = Playlist(u"Podcasts", {103});
    podcast.podcast = true;
    database.playlists = {master,
                          Playlist(u"Drive", {102, 100, 102, 101}),
                          smart,
                          Playlist(u"On-The-Go 1", {101, 103}),
                          podcast,
                          Playlist(u"Films", {104}),
                          Playlist(u"Nothing", {})};
    WriteDatabase(database);
    for (int i = 0; i < 4; ++i) ASSERT_EQ(ImportFile(kFiles[i]), kToolExitAdded);
  }

  long long TrackId(const std::string& name) const { return TracksNamed(name).at(0)["id"]; }

  itdb::Database database_;
};

TEST_F(PlaylistRestoreTest, BringsBackThePlaylistsInTheIPodsOrderAndARerunChangesNothing) {
  const NamedPlaylists expected = {{"Drive", {"Three", "One", "Three", "Two"}},
                                   {"On-The-Go 1", {"Two", "Four"}}};

  EXPECT_EQ(RestorePlaylists(), kToolExitAdded);
  EXPECT_EQ(UserPlaylists(), expected);
  // iTunes answered the first edit of each playlist as if it had been deleted (as some versions
  // do, and the stand-in by default): each was fetched again and filled all the same.
  const std::vector<std::string> log = ReadLines(WideFromUtf8(Path(kWork, "standin.log")));
  EXPECT_EQ(std::count_if(
                log.begin(), log.end(),
                [](const std::string& line) { return line.rfind("falsely-deleted\t", 0) == 0; }),
            2);

  EXPECT_EQ(RestorePlaylists(), kToolExitAdded);
  EXPECT_EQ(UserPlaylists(), expected);
}

// A library that already held a track (not imported by the tool) still has it put in the
// playlists, found by the same identity as the duplicate check.
TEST_F(PlaylistRestoreTest, FindsTracksTheLibraryHadBefore) {
  Json state = State();
  Json kept = Json::array();
  for (const Json& track : state["tracks"]) {
    if (track["name"] != "Four") kept.push_back(track);
  }
  kept.push_back({{"id", 900}, {"name", "Four"}, {"location", "C:\\Music\\four.mp3"}});
  state["tracks"] = kept;
  WriteState(state);

  EXPECT_EQ(RestorePlaylists(), kToolExitAdded);
  EXPECT_EQ(UserPlaylists(), (NamedPlaylists{{"Drive", {"Three", "One", "Three", "Two"}},
                                             {"On-The-Go 1", {"Two", "Four"}}}));
}

TEST_F(PlaylistRestoreTest, LeavesAUsersPlaylistOfTheSameNameAlone) {
  Json state = State();
  state["playlists"] = {{{"name", "Drive"}, {"tracks", {TrackId("Four")}}}};
  WriteState(state);
  const NamedPlaylists expected = {{"Drive", {"Four"}},
                                   {"Drive (iPod)", {"Three", "One", "Three", "Two"}},
                                   {"On-The-Go 1", {"Two", "Four"}}};

  EXPECT_EQ(RestorePlaylists(), kToolExitAdded);
  EXPECT_EQ(UserPlaylists(), expected);

  EXPECT_EQ(RestorePlaylists(), kToolExitAdded);
  EXPECT_EQ(UserPlaylists(), expected);
}

// A name that is no text (a lone UTF-16 half) is known again exactly, and a playlist without a
// name gets iTunes' own: neither is doubled by a rerun.
TEST_F(PlaylistRestoreTest, NamesThatAreNoTextOrEmptyAreNotDoubled) {
  database_.playlists.push_back(Playlist(std::u16string(u"Mix ") + char16_t(0xD800), {100}));
  database_.playlists.push_back(Playlist(u"", {101}));
  WriteDatabase(database_);

  EXPECT_EQ(RestorePlaylists(), kToolExitAdded);
  const NamedPlaylists first = UserPlaylists();
  EXPECT_EQ(RestorePlaylists(), kToolExitAdded);
  EXPECT_EQ(UserPlaylists(), first);
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first[3],
            (std::pair<std::string, std::vector<std::string>>{
                "\xe5\x90\x8d\xe7\xa7\xb0\xe6\x9c\xaa\xe8\xa8\xad\xe5\xae\x9a"
                "\xe3\x83\x97\xe3\x83\xac\xe3\x82\xa4\xe3\x83\xaa\xe3\x82\xb9\xe3\x83\x88",
                {"Two"}}));  // 名称未設定プレイリスト
}

// A playlist without a name gets iTunes' own in iTunes' language, as its library's name shows
// it.
TEST_F(PlaylistRestoreTest, AnUntitledPlaylistIsNamedInITunesLanguage) {
  database_.playlists.push_back(Playlist(u"", {101}));
  WriteDatabase(database_);
  struct Case {
    const wchar_t* language;
    std::string name;
  };
  const Case cases[] = {
      {L"ja",
       "\xe5\x90\x8d\xe7\xa7\xb0\xe6\x9c\xaa\xe8\xa8\xad\xe5\xae\x9a"
       "\xe3\x83\x97\xe3\x83\xac\xe3\x82\xa4\xe3\x83\xaa\xe3\x82\xb9\xe3\x83\x88"},  // 名称未設定プレイリスト
      {L"en", "untitled playlist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An iTunes that has none of the playlists yet.
    Json state = State();
    state["playlists"] = Json::array();
    WriteState(state);
    std::filesystem::remove(WideFromUtf8(StorePath("playlists.json")));
    SetRunEnvironment({{L"ITUNES_STANDIN_LANGUAGE", c.language}});

    EXPECT_EQ(RestorePlaylists(), kToolExitAdded);
    const NamedPlaylists made = UserPlaylists();
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[2], (std::pair<std::string, std::vector<std::string>>{c.name, {"Two"}}));
  }
}

// A damaged record of the playlists made is kept aside and logged, never overwritten unseen, and
// the playlists it knew are not made again: a playlist of the iPod's name that holds exactly the
// iPod's entries is taken as the one made before.
TEST_F(PlaylistRestoreTest, ADamagedRecordIsKeptAsideAndDoublesNothing) {
  const NamedPlaylists expected = {{"Drive", {"Three", "One", "Three", "Two"}},
                                   {"On-The-Go 1", {"Two", "Four"}}};
  ASSERT_EQ(RestorePlaylists(), kToolExitAdded);
  const std::string record = StorePath("playlists.json");
  WriteFileBytes(record, "{\"version\":2,\"playlists\":[{\"ipod\"");

  EXPECT_EQ(RestorePlaylists(), kToolExitAdded);
  EXPECT_EQ(UserPlaylists(), expected);
  EXPECT_EQ(ReadFileBytes(WideFromUtf8(record + ".damaged-1")),
            "{\"version\":2,\"playlists\":[{\"ipod\"");
  EXPECT_NE(ReadFileBytes(WideFromUtf8(StorePath("libinsert.log")))
                .find("the record of the playlists made does not read"),
            std::string::npos);
  EXPECT_EQ(RestorePlaylists(), kToolExitAdded);
  EXPECT_EQ(UserPlaylists(), expected);
}

// A playlist is recorded as being made before it is created: a run stopped between the two (as
// here, the record and the library as such a run leaves them) finds it by its name on the next
// run and completes it, never making it twice.
TEST_F(PlaylistRestoreTest, APlaylistStoppedWhileBeingMadeIsCompletedNotMadeAgain) {
  Json state = State();
  state["playlists"] = {{{"name", "Drive"}, {"tracks", {TrackId("Three")}}}};
  WriteState(state);
  WriteFileBytes(StorePath("playlists.json"),
                 R"({"version":2,"playlists":[{"ipod":"db 5bd430d12de34c96","source":"name )"
                 R"(00440072006900760065 0","name":"Drive","persistent_id":"0000000000000000",)"
                 R"("being_made":true}]})");

  EXPECT_EQ(RestorePlaylists(), kToolExitAdded);
  EXPECT_EQ(UserPlaylists(), (NamedPlaylists{{"Drive", {"Three", "One", "Three", "Two"}},
                                             {"On-The-Go 1", {"Two", "Four"}}}));
}

// Exit codes as for a file: iTunes not there is told apart from the device having nothing to
// restore (no database: nothing to do) and from a scan root that names no device.
TEST_F(PlaylistRestoreTest, EndsWithTheExitCodesOfAFile) {
  UnregisterStandIn();
  EXPECT_EQ(RestorePlaylists(), tunesafe::kToolExitNoITunes);
  EXPECT_EQ(UserPlaylists(), NamedPlaylists());

  std::filesystem::remove(WideFromUtf8(Path(kDevice, "iPod_Control\\iTunes\\iTunesDB")));
  EXPECT_EQ(RestorePlaylists(), kToolExitAdded);
}

}  // namespace
}  // namespace itunes_test
