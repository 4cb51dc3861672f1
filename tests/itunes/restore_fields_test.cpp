// The restore of a track's fields against an iTunes as unkind as the real one: a new track
// locked for a while, locked again while iTunes writes each changed tag into the file, calls
// refused as busy, and fields of a read-only file refused for good. The fields kept in the
// library go first, the tag fields after them; what is refused for good is told apart from what
// is refused for now, and found out long before the bound.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/tool_exit_codes.h"
#include "libinsert/itunes/automation.h"
#include "libinsert/itunes/restore_steps.h"
#include "platform/win32/com_owners.h"
#include "tests/itunes/restore_support.h"
#include "tools/itunes_standin/client/automation_client.h"

namespace itunes_test {
namespace {

using Settings = std::vector<std::pair<std::wstring, std::wstring>>;
using Names = std::vector<std::string>;

// What the iPod knows of the song: fields kept in iTunes' library and fields kept in the file.
itdb::Track IpodSong() {
  itdb::Track song;
  song.title = u"Kaze";
  song.artist = u"Hana";
  song.album = u"Sora";
  song.genre = u"Pop";
  song.composer = u"Tsuki";
  song.sort_artist = u"hana";
  song.year = 2004;
  song.rating = 80;
  song.play_count = 12;
  song.last_played = MacTimeOf(2024, 5, 6, 7, 8, 9);
  song.skip_count = 3;
  song.volume = 128;
  return song;
}
const Names kLibraryFields = {"rating", "plays", "played", "skips", "volume"};
const Names kTagFields = {"name", "artist", "album", "genre", "year", "composer", "sort_artist"};

class RestoreFieldsTest : public RestoreTest {
 protected:
  void SetUp() override {
    RestoreTest::SetUp();
    apartment_.emplace(COINIT_APARTMENTTHREADED);
    ASSERT_EQ(apartment_->Get(), S_OK);
  }
  void TearDown() override {
    itunes_ = Object();
    apartment_.reset();
    RestoreTest::TearDown();
  }

  // The stand-in started with `settings`, and a file just added to it: its track. The calls go
  // through the tool's own, which ask a busy iTunes again.
  libinsert::Object AddedTrack(const Settings& settings) {
    EndStandInServers();
    Settings all = {{L"ITUNES_STANDIN_LOG", WideFromUtf8(Path(kWork, "standin.log"))},
                    {L"ITUNES_STANDIN_LIBRARY", WideFromUtf8(Path(kWork, "library"))},
                    {L"ITUNES_STANDIN_STATE", WideFromUtf8(Path(kWork, "state.json"))}};
    all.insert(all.end(), settings.begin(), settings.end());
    const ScopedEnvironment environment(all);
    const std::string file = "iPod_Control\\Music\\F00\\KAZE.mp3";
    AddDeviceFile(file, Mp3File("", "", ""));
    HRESULT hr = E_FAIL;
    itunes_ = StartITunes(&hr);
    EXPECT_EQ(hr, S_OK);
    const libinsert::Object library = libinsert::GetObject(itunes_.Get(), L"LibraryPlaylist");
    const libinsert::Object status =
        libinsert::CallWithText(library.Get(), L"AddFile", WideFromUtf8(Path(kDevice, file)));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (libinsert::GetBool(status.Get(), L"InProgress")) {
      if (std::chrono::steady_clock::now() > deadline) return libinsert::Object();
      Sleep(20);
    }
    return libinsert::ItemAt(libinsert::GetObject(status.Get(), L"Tracks").Get(), 1);
  }

  // The stand-in's log lines that begin with `start`, in their order.
  std::vector<std::string> Logged(const std::string& start) const {
    std::vector<std::string> lines;
    for (const std::string& line : ReadLines(WideFromUtf8(Path(kWork, "standin.log")))) {
      if (line.rfind(start, 0) == 0) lines.push_back(line);
    }
    return lines;
  }

  std::optional<tunesafe::ComApartment> apartment_;
  Object itunes_;
};

Names Sorted(Names names) {
  std::sort(names.begin(), names.end());
  return names;
}

Names Joined(const Names& first, const Names& second) {
  Names all = first;
  all.insert(all.end(), second.begin(), second.end());
  return all;
}

TEST_F(RestoreFieldsTest, SetsWhatTheTrackTakesAndTellsRefusedForNowFromRefusedForGood) {
  struct Case {
    const char* what;
    Settings settings;
    std::chrono::milliseconds bound;
    Names pending, refused;
  };
  const Case cases[] = {
      {"locked after the add and after each write of the file, busy now and then",
       {{L"ITUNES_STANDIN_LOCKED_MS", L"300"},
        {L"ITUNES_STANDIN_RELOCK_MS", L"300"},
        {L"ITUNES_STANDIN_BUSY", L"7"}},
       std::chrono::seconds(15),
       {},
       {}},
      {"two fields of a read-only file",
       {{L"ITUNES_STANDIN_LOCKED_MS", L"300"},
        {L"ITUNES_STANDIN_RELOCK_MS", L"300"},
        {L"ITUNES_STANDIN_READONLY", L"Composer,SortArtist"}},
       std::chrono::seconds(15),
       {},
       {"composer", "sort_artist"}},
      {"every field kept in a read-only file",
       {{L"ITUNES_STANDIN_RELOCK_MS", L"300"}, {L"ITUNES_STANDIN_READONLY", L"tags"}},
       std::chrono::seconds(15),
       {},
       kTagFields},
      {"locked past the bound",
       {{L"ITUNES_STANDIN_LOCKED_MS", L"60000"}},
       std::chrono::milliseconds(300),
       Joined(kLibraryFields, kTagFields),
       {}},
  };
  const itdb::Track song = IpodSong();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(kWork);
    std::filesystem::create_directories(kWork);
    const libinsert::Object track = AddedTrack(c.settings);
    ASSERT_TRUE(track);
    const libinsert::RestoreSource source{&song, L"KAZE.mp3", WideFromUtf8(kDevice), {}};

    const libinsert::RestoreResult result =
        libinsert::RestoreFields(track.Get(), source, libinsert::AllRestoreSteps(),
                                 std::chrono::steady_clock::now() + c.bound);

    EXPECT_EQ(Sorted(result.pending), Sorted(c.pending));
    EXPECT_EQ(Sorted(result.refused), Sorted(c.refused));
    EXPECT_TRUE(result.rejected.empty());
    const Json saved = State()["tracks"][0];
    if (c.pending.empty()) {
      EXPECT_EQ(saved["rating"], 80);
      EXPECT_EQ(saved["played_count"], 12);
      EXPECT_EQ(saved["played_date"], "2024-05-06T07:08:09");
      EXPECT_EQ(saved["skipped_count"], 3);
      EXPECT_EQ(saved["volume_adjustment"], 50);
      const bool tags_refused = c.refused == kTagFields;
      EXPECT_EQ(saved["name"], tags_refused ? "KAZE" : "Kaze");
      EXPECT_EQ(saved.value("year", 0), tags_refused ? 0 : 2004);
      EXPECT_EQ(saved["genre"], tags_refused ? "" : "Pop");
    }
    // The fields kept in the library went in before iTunes was asked to write the file once.
    const std::vector<std::string> puts = Logged("put ");
    const auto first_tag = std::find_if(puts.begin(), puts.end(), [](const std::string& line) {
      return line.rfind("put Name\t", 0) == 0 || line.rfind("put Artist\t", 0) == 0;
    });
    for (auto it = first_tag; it != puts.end(); ++it) {
      for (const char* library_field : {"put PlayedCount\t", "put PlayedDate\t",
                                        "put SkippedCount\t", "put VolumeAdjustment\t"}) {
        EXPECT_NE(it->rfind(library_field, 0), 0u) << *it;
      }
    }
    // What is refused for good is found out in a few tries, not tried until the bound.
    for (const std::string& field : {std::string("Composer"), std::string("SortArtist")}) {
      const size_t tries = Logged("readonly\t" + field).size() + Logged("locked\t" + field).size();
      EXPECT_LT(tries, 20u) << field;
    }
    itunes_ = Object();
  }
}

// Through the tool: a field refused for good is logged once and recorded as refused, the file
// ends with its own code (which the run's end counts), and a later hand-over of the file does not
// ask iTunes for it again.
TEST_F(RestoreFieldsTest, AFieldRefusedForGoodIsLoggedAndRecordedOnceAndNotAskedForAgain) {
  const std::string file = "iPod_Control\\Music\\F00\\KAZE.mp3";
  AddDeviceFile(file, Mp3File("", "", ""));
  itdb::Database database;
  database.tracks = {IpodSong()};
  database.tracks[0].id = 1;
  database.tracks[0].persistent_id = 0xCAFE;
  database.tracks[0].location = u":iPod_Control:Music:F00:KAZE.mp3";
  WriteDatabase(database);
  SetRunEnvironment({{L"ITUNES_STANDIN_READONLY", L"Composer"}});
  const auto composer_calls = [this] {
    return Logged("readonly\tComposer").size() + Logged("locked\tComposer").size() +
           Logged("put Composer").size();
  };
  const auto tool_log = [] { return ReadLines(WideFromUtf8(StorePath("libinsert.log"))); };

  EXPECT_EQ(ImportFile(file), tunesafe::kToolExitFieldsRefused);
  const std::vector<std::string> log = tool_log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("KAZE.mp3: iTunes refuses for good"), std::string::npos) << log[0];
  EXPECT_NE(log[0].find("composer"), std::string::npos) << log[0];
  const Json track = State()["tracks"][0];
  EXPECT_EQ(track["name"], "Kaze");
  EXPECT_EQ(track["played_count"], 12);
  EXPECT_FALSE(track.contains("composer"));
  const size_t asked = composer_calls();
  EXPECT_GT(asked, 0u);

  EXPECT_EQ(ImportFile(file), tunesafe::kToolExitAdded);
  EXPECT_EQ(composer_calls(), asked);
  EXPECT_EQ(tool_log(), log);
  EXPECT_EQ(State()["tracks"].size(), 1u);
}

}  // namespace
}  // namespace itunes_test
