// The stand-in iTunes called as a client of iTunes calls it, late-bound through IDispatch: its
// library of tracks and playlists, kept in its state file.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/itunes/automation_client.h"
#include "tests/itunes/standin_registry.h"
#include "tests/itunes/test_support.h"

namespace itunes_test {
namespace {

using Json = nlohmann::ordered_json;

constexpr wchar_t kDevice[] = L"Q:\\standin_test";
constexpr wchar_t kWork[] = L"R:\\standin_test";
constexpr wchar_t kState[] = L"R:\\standin_test\\state.json";
constexpr wchar_t kLibrary[] = L"R:\\standin_test\\library";
constexpr wchar_t kLog[] = L"R:\\standin_test\\standin.log";
constexpr HRESULT kObjectDeleted = static_cast<HRESULT>(0xA0040202);

std::string Utf8(const std::wstring& text) {
  std::string utf8(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr),
                   '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(),
                      static_cast<int>(utf8.size()), nullptr, nullptr);
  return utf8;
}

double DateOf(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
  SYSTEMTIME time = {year, month, 0, day, hour, minute, second, 0};
  double date = 0;
  SystemTimeToVariantTime(&time, &date);
  return date;
}

// A hand-written library: fields this code does not know, a track that lacks fields, and a
// user playlist that lists a track twice.
const char kHandWritten[] = R"({
  "tracks": [
    {"id": 3, "name": "Sakura Drops", "artist": "Aki", "album": "Haru", "album_artist": "",
     "genre": "J-Pop", "track_number": 2, "duration": 301, "size": 4000, "location": "C:\\a.mp3",
     "rating": 60, "played_count": 5, "played_date": "2023-04-01T21:30:05", "skipped_count": 1,
     "skipped_date": "", "composer": "Utada", "x_custom": {"kept": [1, 2]}},
    {"id": 7, "name": "Natsu", "artist": "Haruki"}
  ],
  "playlists": [{"name": "Favourites", "tracks": [7, 3, 7], "x_note": "mine"}],
  "x_version": 2
})";

class StandInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    RemoveStandInRegistration();
    std::filesystem::remove_all(kDevice);
    std::filesystem::remove_all(kWork);
    std::filesystem::create_directories(kWork);
    registration_.emplace(StandInDll());
  }
  void TearDown() override {
    CoUninitialize();
    registration_.reset();
    std::filesystem::remove_all(kDevice);
    std::filesystem::remove_all(kWork);
  }

  static void WriteState(const std::string& text) { std::ofstream(kState) << text; }
  static Json SavedState() { return Json::parse(ReadFileBytes(kState), nullptr, false); }
  static std::vector<std::string> Log() { return ReadLines(kLog); }

  // Starts the server anew with `settings` beside the test's state, library and log.
  static Object Start(std::vector<std::pair<std::wstring, std::wstring>> settings = {}) {
    settings.insert(settings.end(), {{L"ITUNES_STANDIN_STATE", kState},
                                     {L"ITUNES_STANDIN_LIBRARY", kLibrary},
                                     {L"ITUNES_STANDIN_LOG", kLog}});
    const ScopedEnvironment environment(settings);
    HRESULT hr = E_FAIL;
    Object itunes = StartITunes(&hr);
    EXPECT_EQ(hr, S_OK);
    return itunes;
  }

  // Puts `bytes` at `relative` below the device folder; its full path.
  static std::wstring AddDeviceFile(const std::wstring& relative, const std::string& bytes) {
    const std::filesystem::path path = std::wstring(kDevice) + L"\\" + relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path.wstring();
  }

  // Adds the file as a client does: AddFile, InProgress until false, then the status's track.
  static Object Add(const Object& itunes, const std::wstring& path) {
    const Object status = itunes.Child(L"LibraryPlaylist").Result(L"AddFile", {path});
    Variant in_progress;
    EXPECT_EQ(status.Get(L"InProgress", &in_progress), S_OK);
    EXPECT_EQ(in_progress.Get().boolVal, VARIANT_FALSE);
    const Object added = status.Child(L"Tracks");
    EXPECT_EQ(added.Long(L"Count"), 1);
    return added.Child(L"Item", {1});
  }

  // Where the library keeps its copy of the device file: its last folder and name.
  static std::wstring LibraryCopyOf(const std::wstring& relative) {
    const std::filesystem::path path(relative);
    return (std::filesystem::path(kLibrary) / path.parent_path().filename() / path.filename())
        .wstring();
  }

  static std::vector<std::wstring> Names(const Object& collection) {
    std::vector<std::wstring> names;
    const long count = collection.Long(L"Count");
    for (long i = 1; i <= count; ++i) names.push_back(collection.Child(L"Item", {i}).Text(L"Name"));
    return names;
  }

  std::optional<StandInRegistration> registration_;
};

// ID3v2 tags as taggers write them.
std::string BigEndian(size_t value, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>(value >> (8 * i) & 0xFF);
  return out;
}
std::string Syncsafe(size_t value) {
  std::string out;
  for (int i = 3; i >= 0; --i) out += static_cast<char>(value >> (7 * i) & 0x7F);
  return out;
}
std::string Frame(int version, const std::string& id, const std::string& content, char format = 0) {
  if (version == 2) return id + BigEndian(content.size(), 3) + content;
  if (version == 3) return id + BigEndian(content.size(), 4) + '\0' + format + content;
  return id + Syncsafe(content.size()) + '\0' + format + content;
}
std::string Tag(int version, const std::string& frames) {
  const std::string padding(16, '\0');
  return std::string("ID3") + static_cast<char>(version) + '\0' + '\0' +
         Syncsafe(frames.size() + padding.size()) + frames + padding;
}
std::string Utf16(const std::wstring& text, bool big_endian) {
  std::string out;
  for (const wchar_t c : text) {
    const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
    out += big_endian ? std::string{high, low} : std::string{low, high};
  }
  return out;
}
std::string Latin1(const std::string& text) { return std::string(1, '\0') + text; }
std::string Utf16WithMark(const std::wstring& text) {
  return std::string("\x01\xFF\xFE", 3) + Utf16(text, false) + std::string(2, '\0');
}
std::string Utf16BigEndian(const std::wstring& text) { return "\x02" + Utf16(text, true); }
std::string Utf8Text(const std::string& text) { return "\x03" + text; }

TEST_F(StandInTest, AddsFilesWithTheTagsITunesReadsAndSavesThemInTheFileForm) {
  struct Case {
    const wchar_t* relative;
    std::string bytes;
    const wchar_t* name;
    const wchar_t* artist;
    const wchar_t* album;
  };
  const Case cases[] = {
      {L"iPod_Control\\Music\\F14\\ABCD.mp3",
       Tag(3, Frame(3, "TIT2", Utf16WithMark(L"さくら")) +
                  Frame(3, "TPE1", Utf16WithMark(L"森山")) +
                  Frame(3, "TALB", Utf16WithMark(L"日本の歌"))) +
           "audio",
       L"さくら", L"森山", L"日本の歌"},
      {L"iPod_Control\\Music\\F00\\OLD1.mp3",
       Tag(2, Frame(2, "TT2", Latin1("Caf\xE9")) + Frame(2, "TP1", Latin1("Bj\xF6rk")) +
                  Frame(2, "TAL", Latin1("Post"))),
       L"Caf\u00e9", L"Bj\u00f6rk", L"Post"},
      // 2.4: a data length before the title, a big-endian artist, two albums in one frame.
      {L"iPod_Control\\Music\\F01\\NEW4.mp3",
       Tag(4, Frame(4, "TIT2", BigEndian(10, 4) + Utf8Text("夜明け"), 0x01) +
                  Frame(4, "TPE1", Utf16BigEndian(L"ＡＢ")) +
                  Frame(4, "TALB", Utf8Text(std::string("One\0Two", 7)))),
       L"夜明け", L"ＡＢ", L"One"},
      {L"iPod_Control\\Music\\F02\\HALF.mp3", Tag(3, Frame(3, "TPE1", Latin1("Solo"))), L"HALF",
       L"Solo", L""},
      {L"iPod_Control\\Music\\F14\\RBVK.m4a", "....ftypM4A audio", L"RBVK", L"", L""},
      {L"iPod_Control\\Music\\F03\\PLAIN.MP3", "no tag at all", L"PLAIN", L"", L""},
  };
  WriteState(R"({"tracks":[{"id":7,"name":"earlier"}],"playlists":[]})");
  Object itunes = Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.relative));
    const std::wstring source = AddDeviceFile(c.relative, c.bytes);

    const Object track = Add(itunes, source);

    EXPECT_EQ(track.Text(L"Name"), c.name);
    EXPECT_EQ(track.Text(L"Artist"), c.artist);
    EXPECT_EQ(track.Text(L"Album"), c.album);
    EXPECT_EQ(track.Long(L"Size"), static_cast<long>(c.bytes.size()));
    EXPECT_EQ(track.Long(L"Duration"), 0);
    EXPECT_EQ(track.Text(L"Location"), LibraryCopyOf(c.relative));
    EXPECT_EQ(ReadFileBytes(LibraryCopyOf(c.relative)), c.bytes);
  }
  itunes = Object();

  const Json saved = SavedState();
  ASSERT_EQ(saved["tracks"].size(), std::size(cases) + 1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    Json track = saved["tracks"][i + 1];
    EXPECT_EQ(track["persistent_id"].get<std::string>().size(), 16u);
    track.erase("persistent_id");
    const Json expected = {
        {"id", 8 + i},
        {"name", Utf8(c.name)},
        {"artist", Utf8(c.artist)},
        {"album", Utf8(c.album)},
        {"album_artist", ""},
        {"genre", ""},
        {"track_number", 0},
        {"duration", 0},
        {"size", c.bytes.size()},
        {"location", Utf8(LibraryCopyOf(c.relative))},
        {"rating", 0},
        {"played_count", 0},
        {"played_date", ""},
        {"skipped_count", 0},
        {"skipped_date", ""},
    };
    EXPECT_EQ(track, expected) << track.dump();
  }
}

// With its copy setting off, iTunes leaves the file on the device and the track points at it.
TEST_F(StandInTest, LeavesTheFileWhereItIsWhenCopyingIsOff) {
  const std::wstring source = AddDeviceFile(L"iPod_Control\\Music\\F14\\RBVK.m4a", "m4a");
  Object itunes = Start({{L"ITUNES_STANDIN_COPY", L"0"}});

  EXPECT_EQ(Add(itunes, source).Text(L"Location"), source);

  itunes = Object();
  EXPECT_FALSE(FileExists(kLibrary));
  EXPECT_EQ(SavedState()["tracks"][0]["location"], Utf8(source));
  const std::vector<std::string> log = Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "added\t" + Utf8(source)), log.end());
}

TEST_F(StandInTest, KeepsAHandWrittenLibraryWithEveryFieldItDoesNotKnow) {
  WriteState(kHandWritten);
  Object itunes = Start();

  const Object library = itunes.Child(L"LibraryPlaylist");
  EXPECT_EQ(library.Long(L"Kind"), 1);
  EXPECT_EQ(Names(library.Child(L"Tracks")),
            (std::vector<std::wstring>{L"Sakura Drops", L"Natsu"}));
  const Object playlists = itunes.Child(L"LibrarySource").Child(L"Playlists");
  EXPECT_EQ(playlists.Long(L"Count"), 2);
  EXPECT_EQ(playlists.Child(L"Item", {1}).Long(L"Kind"), 1);
  const Object favourites = playlists.Child(L"Item", {2});
  EXPECT_EQ(favourites.Text(L"Name"), L"Favourites");
  EXPECT_EQ(favourites.Long(L"Kind"), 2);
  EXPECT_EQ(Names(favourites.Child(L"Tracks")),
            (std::vector<std::wstring>{L"Natsu", L"Sakura Drops", L"Natsu"}));
  const Object natsu = library.Child(L"Tracks").Child(L"Item", {2});
  EXPECT_EQ(natsu.Text(L"Genre"), L"");  // missing fields take their defaults
  EXPECT_EQ(natsu.Long(L"Rating"), 0);
  EXPECT_EQ(natsu.Date(L"PlayedDate"), 0);
  ASSERT_EQ(natsu.Put(L"Rating", {40}), S_OK);
  itunes = Object();

  // Saved with the change: unknown fields as they were, missing ones filled in.
  Json expected = Json::parse(kHandWritten);
  expected["tracks"][0]["persistent_id"] = "";
  expected["tracks"][1] = Json::parse(R"({"id": 7, "name": "Natsu", "artist": "Haruki",
      "album": "", "album_artist": "", "genre": "", "track_number": 0, "duration": 0, "size": 0,
      "location": "", "rating": 40, "played_count": 0, "played_date": "", "skipped_count": 0,
      "skipped_date": "", "persistent_id": ""})");
  expected["playlists"][0]["persistent_id"] = "";
  Json saved = SavedState();
  for (Json* entry : {&saved["tracks"][0], &saved["tracks"][1], &saved["playlists"][0]}) {
    const std::string id = (*entry)["persistent_id"];
    EXPECT_EQ(id.size(), 16u);
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEFabcdef"), std::string::npos) << id;
    (*entry)["persistent_id"] = "";
  }
  EXPECT_EQ(saved, expected) << saved.dump();
}

TEST_F(StandInTest, ChangesEveryWritableFieldAndKeepsItAcrossStarts) {
  struct Case {
    const wchar_t* field;
    Arg value;
    const char* saved;  // as the state file shows it
  };
  const Case cases[] = {
      {L"Name", L"夏の日", R"("夏の日")"},
      {L"Artist", L"Ａｒｔｉｓｔ", R"("Ａｒｔｉｓｔ")"},
      {L"Album", L"Album", R"("Album")"},
      {L"AlbumArtist", L"Various", R"("Various")"},
      {L"Genre", L"Enka", R"("Enka")"},
      {L"TrackNumber", 12, "12"},
      {L"Rating", 100, "100"},
      {L"PlayedCount", 31, "31"},
      {L"PlayedDate", Arg::Date(DateOf(2024, 2, 29, 23, 59, 58)), R"("2024-02-29T23:59:58")"},
      {L"SkippedCount", 4, "4"},
      {L"SkippedDate", Arg::Date(DateOf(1999, 12, 31, 0, 0, 1)), R"("1999-12-31T00:00:01")"},
  };
  const char* const keys[] = {"name",        "artist",        "album",       "album_artist",
                              "genre",       "track_number",  "rating",      "played_count",
                              "played_date", "skipped_count", "skipped_date"};
  WriteState(kHandWritten);
  Object itunes = Start();
  {
    const Object track = itunes.Child(L"LibraryPlaylist").Child(L"Tracks").Child(L"Item", {2});
    for (const Case& c : cases) {
      SCOPED_TRACE(Utf8(c.field));
      ASSERT_EQ(track.Put(c.field, c.value), S_OK);
      Variant read;
      ASSERT_EQ(track.Get(c.field, &read), S_OK);
      EXPECT_EQ(VarCmp(const_cast<VARIANT*>(&read.Get()), const_cast<VARIANT*>(&c.value.Get()),
                       LOCALE_USER_DEFAULT, 0),
                static_cast<HRESULT>(VARCMP_EQ));
    }
    // Read-only fields, values out of range, and a date cleared again.
    EXPECT_EQ(track.Put(L"Duration", {5}), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(track.Put(L"Size", {5}), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(track.Put(L"Location", {L"C:\\x.mp3"}), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(track.Put(L"Rating", {101}), E_INVALIDARG);
    EXPECT_EQ(track.Put(L"PlayedCount", {-1}), E_INVALIDARG);
    EXPECT_EQ(track.Long(L"Rating"), 100);
  }
  itunes = Object();

  const Json saved = SavedState()["tracks"][1];
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(saved[keys[i]], Json::parse(cases[i].saved)) << keys[i];
  }
  itunes = Start();
  const Object track = itunes.Child(L"LibraryPlaylist").Child(L"Tracks").Child(L"Item", {2});
  EXPECT_EQ(track.Text(L"Name"), L"夏の日");
  EXPECT_EQ(track.Date(L"PlayedDate"), DateOf(2024, 2, 29, 23, 59, 58));
  ASSERT_EQ(track.Put(L"SkippedDate", Arg::Date(0)), S_OK);
  EXPECT_EQ(track.Date(L"SkippedDate"), 0);
  itunes = Object();
  EXPECT_EQ(SavedState()["tracks"][1]["skipped_date"], "");
}

// Search matches a part of the field without regard to case, and answers a search that finds
// nothing with the null object.
TEST_F(StandInTest, SearchFindsByFieldAndAnswersNothingWithTheNullObject) {
  struct Case {
    const wchar_t* text;
    long field;
    std::vector<std::wstring> names;  // empty: the null object
  };
  const Case cases[] = {
      {L"SAKURA", 5, {L"Sakura Drops"}},
      {L"aru", 0, {L"Sakura Drops", L"Natsu"}},  // Haru is Sakura Drops' album
      {L"aru", 2, {L"Natsu"}},
      {L"haru", 3, {L"Sakura Drops"}},
      {L"utada", 4, {L"Sakura Drops"}},
      {L"j-pop", 1, {L"Sakura Drops"}},
      {L"Haruki", 5, {}},
      {L"zzz", 0, {}},
  };
  WriteState(kHandWritten);
  Object itunes = Start();
  const Object library = itunes.Child(L"LibraryPlaylist");
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.text) + " in field " + std::to_string(c.field));
    Variant found;
    ASSERT_EQ(library.Call(L"Search", &found, {c.text, c.field}), S_OK);
    ASSERT_EQ(found.Get().vt, VT_DISPATCH);
    if (c.names.empty()) {
      EXPECT_EQ(found.Get().pdispVal, nullptr);
    } else {
      EXPECT_EQ(Names(ObjectOf(found)), c.names);
    }
  }
  const std::vector<std::string> log = Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "Search\tSAKURA\t5"), log.end());
}

TEST_F(StandInTest, PersistentIdsFindTracksAgainAcrossStarts) {
  WriteState(kHandWritten);
  long high = 0, low = 0;
  {
    Object itunes = Start();
    const Object tracks = itunes.Child(L"LibraryPlaylist").Child(L"Tracks");
    ASSERT_EQ(itunes.Call(L"GetITObjectPersistentIDs",
                          {tracks.Child(L"Item", {2}), Arg::Out(&high), Arg::Out(&low)}),
              S_OK);
    const Object playlist = itunes.Child(L"LibrarySource").Child(L"Playlists").Child(L"Item", {2});
    long playlist_high = 0, playlist_low = 0;
    ASSERT_EQ(itunes.Call(L"GetITObjectPersistentIDs",
                          {playlist, Arg::Out(&playlist_high), Arg::Out(&playlist_low)}),
              S_OK);
    EXPECT_FALSE(playlist_high == high && playlist_low == low);
    EXPECT_EQ(itunes.Call(L"GetITObjectPersistentIDs", {L"text", Arg::Out(&high), Arg::Out(&low)}),
              E_INVALIDARG);
  }
  char text[17];
  std::snprintf(text, sizeof text, "%08lX%08lX", high, low);
  EXPECT_EQ(SavedState()["tracks"][1]["persistent_id"], text);

  Object itunes = Start();
  const Object tracks = itunes.Child(L"LibraryPlaylist").Child(L"Tracks");
  EXPECT_EQ(tracks.Child(L"ItemByPersistentID", {high, low}).Text(L"Name"), L"Natsu");
  EXPECT_TRUE(tracks.Child(L"ItemByPersistentID", {high, low ^ 1}).IsNull());
  EXPECT_EQ(tracks.Child(L"ItemByName", {L"natsu"}).Text(L"Name"), L"Natsu");
  EXPECT_TRUE(tracks.Child(L"ItemByName", {L"Nats"}).IsNull());
}

// A deleted track leaves the library and every playlist at once; its object then fails as
// iTunes' objects of deleted items do.
TEST_F(StandInTest, DeleteRemovesATrackFromTheLibraryAndEveryPlaylist) {
  WriteState(kHandWritten);
  Object itunes = Start();
  const Object library = itunes.Child(L"LibraryPlaylist");
  const Object natsu = library.Child(L"Tracks").Child(L"Item", {2});

  ASSERT_EQ(natsu.Call(L"Delete"), S_OK);

  const Json saved = SavedState();
  ASSERT_EQ(saved["tracks"].size(), 1u);
  EXPECT_EQ(saved["tracks"][0]["id"], 3);
  EXPECT_EQ(saved["playlists"][0]["tracks"], Json::parse("[3]"));
  Variant name;
  EXPECT_EQ(natsu.Get(L"Name", &name), kObjectDeleted);
  EXPECT_EQ(Names(library.Child(L"Tracks")), std::vector<std::wstring>{L"Sakura Drops"});
  EXPECT_EQ(
      Names(
          itunes.Child(L"LibrarySource").Child(L"Playlists").Child(L"Item", {2}).Child(L"Tracks")),
      std::vector<std::wstring>{L"Sakura Drops"});
}

TEST_F(StandInTest, MakesFillsFindsAndDeletesUserPlaylists) {
  WriteState(kHandWritten);
  Object itunes = Start();
  const Object tracks = itunes.Child(L"LibraryPlaylist").Child(L"Tracks");

  const Object summer = itunes.Result(L"CreatePlaylist", {L"夏の歌"});
  EXPECT_EQ(SavedState()["playlists"][1]["name"], "夏の歌");  // saved at once
  for (const long item : {2, 1, 2}) {
    EXPECT_EQ(summer.Result(L"AddTrack", {tracks.Child(L"Item", {item})}).Text(L"Name"),
              item == 1 ? L"Sakura Drops" : L"Natsu");
  }
  Variant refused;
  EXPECT_EQ(summer.Call(L"AddTrack", &refused, {summer}), E_INVALIDARG);
  EXPECT_EQ(summer.Call(L"AddTrack", &refused, {L"Natsu"}), E_INVALIDARG);

  const Object playlists = itunes.Child(L"LibrarySource").Child(L"Playlists");
  EXPECT_EQ(playlists.Long(L"Count"), 3);
  EXPECT_EQ(Names(playlists.Child(L"ItemByName", {L"夏の歌"}).Child(L"Tracks")),
            (std::vector<std::wstring>{L"Natsu", L"Sakura Drops", L"Natsu"}));
  EXPECT_EQ(playlists.Child(L"ItemByName", {L"favourites"}).Text(L"Name"), L"Favourites");
  EXPECT_TRUE(playlists.Child(L"ItemByName", {L"Winter"}).IsNull());
  itunes = Object();
  EXPECT_EQ(SavedState()["playlists"][1]["tracks"], Json::parse("[7, 3, 7]"));

  itunes = Start();
  const Object favourites =
      itunes.Child(L"LibrarySource").Child(L"Playlists").Child(L"ItemByName", {L"Favourites"});
  ASSERT_EQ(favourites.Call(L"Delete"), S_OK);
  const Json saved = SavedState();
  ASSERT_EQ(saved["playlists"].size(), 1u);
  EXPECT_EQ(saved["playlists"][0]["name"], "夏の歌");
  EXPECT_EQ(saved["tracks"].size(), 2u);
  Variant name;
  EXPECT_EQ(favourites.Get(L"Name", &name), kObjectDeleted);
}

// A missing or broken state file is an empty library; a broken one is kept aside, not lost.
TEST_F(StandInTest, StartsEmptyFromAMissingOrBrokenStateFile) {
  struct Case {
    const char* what;
    std::optional<std::string> state;
    const char* event;
  };
  const Case cases[] = {
      {"missing", std::nullopt, "state-missing"},
      {"not JSON", std::string("{\"tracks\":[", 11), "state-broken"},
      {"a list", std::string("[]"), "state-broken"},
      {"tracks not a list", std::string(R"({"tracks":5})"), "state-broken"},
      {"a track not an object", std::string(R"({"tracks":[1]})"), "state-broken"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(kWork);
    std::filesystem::create_directories(kWork);
    if (c.state) WriteState(*c.state);

    Object itunes = Start();
    EXPECT_EQ(itunes.Child(L"LibraryPlaylist").Child(L"Tracks").Long(L"Count"), 0);
    EXPECT_EQ(itunes.Child(L"LibrarySource").Child(L"Playlists").Long(L"Count"), 1);
    itunes = Object();

    if (c.state) {
      EXPECT_EQ(ReadFileBytes(std::wstring(kState) + L".broken"), *c.state);
    }
    const std::vector<std::string> log = Log();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& line) {
      return line.rfind(std::string(c.event) + "\t" + Utf8(kState), 0) == 0;
    }));
  }
}

}  // namespace
}  // namespace itunes_test
