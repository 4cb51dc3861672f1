// The stand-in iTunes called as a client of iTunes calls it, late-bound through IDispatch, from
// outside its process: one server that outlives its clients, its library of tracks and
// playlists kept in its state file, and the ways the real iTunes makes a client's life hard.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/handle.h"
#include "platform/win32/wide_text.h"
#include "tools/itunes_standin/client/automation_client.h"
#include "tools/itunes_standin/client/standin_registry.h"
#include "tools/itunes_standin/client/test_support.h"

namespace itunes_test {
namespace {

using Json = nlohmann::ordered_json;

// Files the tests add are written below this folder and removed before and after each test.
constexpr wchar_t kDevice[] = L"Q:\\standin_test";
// Holds the state file, the library copy folder and the event log, so wiping it gives each test a
// fresh start.
constexpr wchar_t kWork[] = L"R:\\standin_test";
constexpr wchar_t kState[] = L"R:\\standin_test\\state.json";
constexpr wchar_t kLibrary[] = L"R:\\standin_test\\library";
constexpr wchar_t kLog[] = L"R:\\standin_test\\standin.log";
constexpr HRESULT kObjectDeleted = static_cast<HRESULT>(0xA0040202);
constexpr HRESULT kObjectLocked = static_cast<HRESULT>(0xA0040203);
// The special playlists between the library playlist and the user playlists.
constexpr long kSpecialPlaylists = 5;

// Waits until `done` holds, for at most 30 s; whether it did.
bool WaitFor(const std::function<bool()>& done) {
  // Polls every 20 ms; the check runs once more after the deadline passes only if the previous
  // check came before it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Sleep(20);
  }
  return true;
}

std::string Utf8(const std::wstring& text) { return tunesafe::Utf8FromWide(text); }

double DateOf(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
  // SYSTEMTIME's third member is the day of the week, which the conversion ignores, so it is left
  // 0.
  SYSTEMTIME time = {year, month, 0, day, hour, minute, second, 0};
  double date = 0;
  // The result is not checked: a failed conversion leaves the date at 0.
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
    {"id": 7, "name": "Natsu", "artist": "Haruki", "duration": 300}
  ],
  "playlists": [{"name": "Favourites", "tracks": [7, 3, 7], "x_note": "mine"}],
  "x_version": 2
})";

class StandInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    apartment_.emplace(COINIT_APARTMENTTHREADED);
    ASSERT_EQ(apartment_->Get(), S_OK);
    RemoveStandInRegistration();
    std::filesystem::remove_all(kDevice);
    std::filesystem::remove_all(kWork);
    std::filesystem::create_directories(kWork);
    registration_.emplace(StandInExe());
  }
  void TearDown() override {
    registration_.reset();  // ends the server
    // The apartment goes last, after the registration has ended the server.
    apartment_.reset();
    std::filesystem::remove_all(kDevice);
    std::filesystem::remove_all(kWork);
  }

  // The temporary stream is flushed and closed at the end of the statement, before the server can
  // read the file.
  static void WriteState(const std::string& text) { std::ofstream(kState) << text; }
  // Parsing does not throw; a missing, partly written or broken file gives a discarded value
  // rather than an exception.
  static Json SavedState() { return Json::parse(ReadFileBytes(kState), nullptr, false); }
  static std::vector<std::string> Log() { return ReadLines(kLog); }
  static bool Logged(const std::string& line) {
    const std::vector<std::string> log = Log();
    return std::find(log.begin(), log.end(), line) != log.end();
  }

  // Ends the running server and starts a new one with `settings` beside the test's state,
  // library and log; adds finish at once, neither they nor changes lock anything and playlists
  // take their first edit unless the settings say otherwise.
  static Object Start(std::vector<std::pair<std::wstring, std::wstring>> settings = {}) {
    // Ending any running server first makes the new one read the state file and these settings
    // afresh.
    EndStandInServers();
    return Connect(std::move(settings));
  }
  // The running server, or a new one with `settings`.
  static Object Connect(std::vector<std::pair<std::wstring, std::wstring>> settings = {}) {
    // The three paths are appended after the caller's settings, so every test points its server at
    // kWork.
    settings.insert(settings.end(), {{L"ITUNES_STANDIN_STATE", kState},
                                     {L"ITUNES_STANDIN_LIBRARY", kLibrary},
                                     {L"ITUNES_STANDIN_LOG", kLog}});
    for (const auto& [name, value] : std::vector<std::pair<std::wstring, std::wstring>>{
             {L"ITUNES_STANDIN_ADD_MS", L"0"},
             {L"ITUNES_STANDIN_LOCKED_MS", L"0"},
             {L"ITUNES_STANDIN_RELOCK_MS", L"0"},
             {L"ITUNES_STANDIN_FALSE_DELETE", L"0"}}) {
      // A default is added only when the caller did not name that setting, so the caller's value
      // wins, e.g. ITUNES_STANDIN_ADD_MS of 100 instead of 0.
      if (std::none_of(settings.begin(), settings.end(),
                       [&](const auto& setting) { return setting.first == name; })) {
        settings.emplace_back(name, value);
      }
    }
    // The variables are set only while the server starts; a server already running keeps the
    // settings it started with.
    const ScopedEnvironment environment(settings);
    HRESULT hr = E_FAIL;
    Object itunes = StartITunes(&hr);
    // Checked without stopping the test, so a failed start returns an empty object and the test's
    // later checks fail.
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
    // AddFile returns a status object at once; the track is asked for only after InProgress reads
    // false.
    const Object status = itunes.Child(L"LibraryPlaylist").Result(L"AddFile", {path});
    // A failed InProgress read counts as not finished, so a server gone or rejecting calls makes
    // the wait time out.
    EXPECT_TRUE(WaitFor([&] {
      Variant in_progress;
      return status.Get(L"InProgress", &in_progress) == S_OK &&
             in_progress.Get().boolVal == VARIANT_FALSE;
    }));
    const Object added = status.Child(L"Tracks");
    // Exactly one track is expected; on a mismatch Item 1 is still asked for.
    EXPECT_EQ(added.Long(L"Count"), 1);
    return added.Child(L"Item", {1});
  }

  // Where the library keeps its copy of the device file: its last folder and name.
  static std::wstring LibraryCopyOf(const std::wstring& relative) {
    const std::filesystem::path path(relative);
    // e.g. "iPod_Control\Music\F14\ABCD.mp3" maps to kLibrary\F14\ABCD.mp3: only the last folder
    // and the file name are kept.
    return (std::filesystem::path(kLibrary) / path.parent_path().filename() / path.filename())
        .wstring();
  }

  static std::vector<std::wstring> Names(const Object& collection) {
    std::vector<std::wstring> names;
    const long count = collection.Long(L"Count");
    // Collections are 1-based, so the loop runs from 1 to Count.
    for (long i = 1; i <= count; ++i) names.push_back(collection.Child(L"Item", {i}).Text(L"Name"));
    return names;
  }

  std::optional<tunesafe::ComApartment> apartment_;
  std::optional<StandInRegistration> registration_;
};

// ID3v2 tags as taggers write them.
std::string BigEndian(size_t value, int bytes) {
  std::string out;
  // Most significant byte first, e.g. BigEndian(13, 4) gives 00 00 00 0D; >> binds tighter than &,
  // so each byte is masked after shifting.
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>(value >> (8 * i) & 0xFF);
  return out;
}
std::string Syncsafe(size_t value) {
  std::string out;
  // Four bytes of 7 bits each, the top bit always clear, e.g. 200 = 1 × 128 + 72 gives 00 00 01
  // 48.
  for (int i = 3; i >= 0; --i) out += static_cast<char>(value >> (7 * i) & 0x7F);
  return out;
}
std::string Frame(int version, const std::string& id, const std::string& content, char format = 0) {
  // Version 2 frames have a 3-byte id and a 3-byte size with no flags.
  if (version == 2) return id + BigEndian(content.size(), 3) + content;
  // Version 3 has a 4-byte plain size and two flag bytes, the second of which is `format`.
  if (version == 3) return id + BigEndian(content.size(), 4) + '\0' + format + content;
  // Version 4 writes the size syncsafe; the caller puts 0x01 in `format` where it places a 4-byte
  // data length ahead of the content.
  return id + Syncsafe(content.size()) + '\0' + format + content;
}
std::string Tag(int version, const std::string& frames) {
  const std::string padding(16, '\0');
  // Header: "ID3", the major version, a zero revision and zero flags, then the syncsafe size of
  // the frames plus 16 bytes of zero padding.
  return std::string("ID3") + static_cast<char>(version) + '\0' + '\0' +
         Syncsafe(frames.size() + padding.size()) + frames + padding;
}
std::string Utf16(const std::wstring& text, bool big_endian) {
  std::string out;
  for (const wchar_t c : text) {
    // Each wchar_t is split into two bytes, so only characters within 16 bits are written.
    const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
    out += big_endian ? std::string{high, low} : std::string{low, high};
  }
  return out;
}
// A leading zero encoding byte, then the text as given.
std::string Latin1(const std::string& text) { return std::string(1, '\0') + text; }
std::string Utf16WithMark(const std::wstring& text) {
  // Encoding byte 1 and a byte order mark before the little-endian text, which ends with a
  // two-byte zero.
  return std::string("\x01\xFF\xFE", 3) + Utf16(text, false) + std::string(2, '\0');
}
// Encoding byte 2 with big-endian text, no byte order mark and no terminator.
std::string Utf16BigEndian(const std::wstring& text) { return "\x02" + Utf16(text, true); }
// Encoding byte 3 with UTF-8 text and no terminator.
std::string Utf8Text(const std::string& text) { return "\x03" + text; }

// MPEG-4 boxes as an encoder writes them: a header with the duration, and iTunes' metadata items.
std::string Box(const std::string& type, const std::string& content) {
  // The size counts the 8 header bytes too, e.g. 5 bytes of content give a size of 13.
  return BigEndian(content.size() + 8, 4) + type + content;
}
std::string Item(const std::string& type, const std::string& value, int data_type = 1) {
  // A "data" box inside the item: a 4-byte data type, 4 zero bytes, then the value; 1 is the
  // default, and the cases pass 0 for the pair items and 21 for cpil.
  return Box(type, Box("data", BigEndian(data_type, 4) + std::string(4, '\0') + value));
}
std::string Mp4File(size_t timescale, size_t duration, const std::string& items) {
  // The 12 zero bytes come before the timescale and the duration; the 80 after them fill out the
  // rest of the header.
  const std::string mvhd = Box("mvhd", std::string(12, '\0') + BigEndian(timescale, 4) +
                                           BigEndian(duration, 4) + std::string(80, '\0'));
  // meta starts with 4 bytes of version and flags, then a handler box and the item list.
  const std::string meta =
      Box("meta", std::string(4, '\0') + Box("hdlr", std::string(25, '\0')) + Box("ilst", items));
  // Layout: ftyp, then moov holding mvhd and udta/meta, then a small mdat.
  return Box("ftyp", "M4A mp42") + Box("moov", mvhd + Box("udta", meta)) + Box("mdat", "audio");
}

std::string Comment(const std::string& description, const std::string& text) {
  // Encoding 0, language "eng", the description ended by a zero byte, then the text.
  return std::string(1, '\0') + "eng" + description + '\0' + text;
}

TEST_F(StandInTest, AddsFilesWithTheTagsITunesReadsAndSavesThemInTheFileForm) {
  struct Case {
    const wchar_t* relative;
    std::string bytes;
    const wchar_t* name;
    const wchar_t* artist;
    const wchar_t* album;
    const wchar_t* album_artist;
    long track_number, track_count, duration;
    // Parsed as JSON and merged into the expected saved track; year and composer are also checked
    // on the live track.
    const char* more;  // the rest the tag holds, as the state file keeps it
  };
  const Case cases[] = {
      {L"iPod_Control\\Music\\F14\\ABCD.mp3",
       Tag(3, Frame(3, "TIT2", Utf16WithMark(L"さくら")) +
                  Frame(3, "TPE1", Utf16WithMark(L"森山")) +
                  Frame(3, "TALB", Utf16WithMark(L"日本の歌")) + Frame(3, "TPE2", Latin1("V.A.")) +
                  Frame(3, "TRCK", Latin1("3/12")) + Frame(3, "TLEN", Latin1("245600")) +
                  Frame(3, "TYER", Latin1("2001")) + Frame(3, "TCOM", Utf16WithMark(L"作曲者")) +
                  Frame(3, "COMM", Comment("iTunNORM", " 0000021C 00000223")) +
                  Frame(3, "COMM",
                        std::string("\x01"
                                    "eng\xFF\xFE\0\0",
                                    8) +
                            Utf16WithMark(L"いい曲").substr(1)) +
                  Frame(3, "TSOP", Latin1("moriyama")) + Frame(3, "TCMP", Latin1("1")) +
                  Frame(3, "TCON", Latin1("J-Pop")) + Frame(3, "TPOS", Latin1("1/2")) +
                  Frame(3, "TIT1", Latin1("live"))) +
           "audio",
       L"さくら", L"森山", L"日本の歌", L"V.A.", 3, 12, 246,
       R"({"genre":"J-Pop","composer":"作曲者","comment":"いい曲","grouping":"live",
           "sort_artist":"moriyama","year":2001,"disc_number":1,"disc_count":2,
           "compilation":true})"},
      {L"iPod_Control\\Music\\F00\\OLD1.mp3",
       Tag(2, Frame(2, "TT2", Latin1("Caf\xE9")) + Frame(2, "TP1", Latin1("Bj\xF6rk")) +
                  Frame(2, "TAL", Latin1("Post")) + Frame(2, "TRK", Latin1("7")) +
                  Frame(2, "TYE", Latin1("1995")) + Frame(2, "TCM", Latin1("Bach")) +
                  Frame(2, "COM", Comment("", "short")) + Frame(2, "TCP", Latin1("0"))),
       L"Caf\u00e9", L"Bj\u00f6rk", L"Post", L"", 7, 0, 0,
       R"({"composer":"Bach","comment":"short","year":1995})"},
      // 2.4: a data length before the title, a big-endian artist, two albums in one frame, a
      // recording time for the year.
      {L"iPod_Control\\Music\\F01\\NEW4.mp3",
       Tag(4, Frame(4, "TIT2", BigEndian(10, 4) + Utf8Text("夜明け"), 0x01) +
                  Frame(4, "TPE1", Utf16BigEndian(L"ＡＢ")) +
                  Frame(4, "TALB", Utf8Text(std::string("One\0Two", 7))) +
                  Frame(4, "TDRC", Utf8Text("1987-06-05")) + Frame(4, "TSOA", Utf8Text("one")) +
                  Frame(4, "TSO2", Utf8Text("ab"))),
       L"夜明け", L"ＡＢ", L"One", L"", 0, 0, 0,
       R"({"sort_album":"one","sort_album_artist":"ab","year":1987})"},
      {L"iPod_Control\\Music\\F02\\HALF.mp3", Tag(3, Frame(3, "TPE1", Latin1("Solo"))), L"HALF",
       L"Solo", L"", L"", 0, 0, 0, "{}"},
      {L"iPod_Control\\Music\\F14\\RBVK.m4a",
       Mp4File(44100, 44100 * 200 + 22050,
               Item("\xA9nam", "夏の雨") +
                   Item("\xA9"
                        "ART",
                        "Ａ") +
                   Item("\xA9"
                        "alb",
                        "雨") +
                   Item("aART", "Various") +
                   Item("trkn", std::string("\0\0\0\x04\0\x0A\0\0", 8), 0) +
                   Item("disk", std::string("\0\0\0\x02\0\x03", 6), 0) +
                   Item("\xA9"
                        "day",
                        "2019-01-01T00:00:00Z") +
                   Item("\xA9wrt", "作者") +
                   Item("\xA9"
                        "cmt",
                        "メモ") +
                   Item("\xA9gen", "Jazz") + Item("soar", "ei") + Item("sonm", "natsu") +
                   Item("soco", "sakusha") + Item("sosn", "show") + Item("\xA9grp", "g") +
                   Item("cpil", std::string(1, '\x01'), 21)),
       L"夏の雨", L"Ａ", L"雨", L"Various", 4, 10, 201,
       R"({"genre":"Jazz","composer":"作者","comment":"メモ","grouping":"g","sort_name":"natsu",
           "sort_artist":"ei","sort_composer":"sakusha","sort_show":"show","year":2019,
           "disc_number":2,"disc_count":3,"compilation":true})"},
      // A damaged header: a box that claims more than the file holds, and one of size 0 inside.
      {L"iPod_Control\\Music\\F15\\BAD.m4v",
       Box("ftyp", "M4V ") + BigEndian(1000, 4) + "moov" + Box("udta", BigEndian(0, 4) + "meta"),
       L"BAD", L"", L"", L"", 0, 0, 0, "{}"},
      {L"iPod_Control\\Music\\F03\\PLAIN.MP3", "no tag at all", L"PLAIN", L"", L"", L"", 0, 0, 0,
       "{}"},
  };
  // The existing track has id 7, so added tracks are expected to get ids 8, 9 and so on.
  WriteState(R"({"tracks":[{"id":7,"name":"earlier"}],"playlists":[]})");
  // With adds taking 100 ms, each Add goes through at least one InProgress read of true.
  Object itunes = Start({{L"ITUNES_STANDIN_ADD_MS", L"100"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.relative));
    const std::wstring source = AddDeviceFile(c.relative, c.bytes);

    const Object track = Add(itunes, source);

    EXPECT_EQ(track.Text(L"Name"), c.name);
    EXPECT_EQ(track.Text(L"Artist"), c.artist);
    EXPECT_EQ(track.Text(L"Album"), c.album);
    EXPECT_EQ(track.Text(L"AlbumArtist"), c.album_artist);
    EXPECT_EQ(track.Long(L"TrackNumber"), c.track_number);
    EXPECT_EQ(track.Long(L"TrackCount"), c.track_count);
    EXPECT_EQ(track.Long(L"Duration"), c.duration);
    EXPECT_EQ(track.Long(L"Size"), static_cast<long>(c.bytes.size()));
    EXPECT_EQ(track.Text(L"Location"), LibraryCopyOf(c.relative));
    // The library copy must hold exactly the bytes put on the device.
    EXPECT_EQ(ReadFileBytes(LibraryCopyOf(c.relative)), c.bytes);
    const Json more = Json::parse(c.more);
    EXPECT_EQ(track.Long(L"Year"), more.value("year", 0));
    EXPECT_EQ(Utf8(track.Text(L"Composer")), more.value("composer", ""));
  }
  // Releases the client's last object before the state file is read.
  itunes = Object();

  const Json saved = SavedState();
  // Index 0 is the earlier track, so case i is saved at i + 1.
  ASSERT_EQ(saved["tracks"].size(), std::size(cases) + 1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    Json track = saved["tracks"][i + 1];
    // Persistent ids are random, so only their length is checked before they are removed from the
    // comparison.
    EXPECT_EQ(track["persistent_id"].get<std::string>().size(), 16u);
    track.erase("persistent_id");
    Json expected = {
        {"id", 8 + i},
        {"name", Utf8(c.name)},
        {"artist", Utf8(c.artist)},
        {"album", Utf8(c.album)},
        {"album_artist", Utf8(c.album_artist)},
        {"genre", ""},
        {"track_number", c.track_number},
        {"duration", c.duration},
        {"size", c.bytes.size()},
        {"location", Utf8(LibraryCopyOf(c.relative))},
        {"rating", 0},
        {"played_count", 0},
        {"played_date", ""},
        {"skipped_count", 0},
        {"skipped_date", ""},
    };
    // track_count is saved only when the tag had one.
    if (c.track_count != 0) expected["track_count"] = c.track_count;
    const Json more = Json::parse(c.more);
    // The case's extra fields are added last, so a key in both places takes the case's value.
    for (const auto& [key, value] : more.items()) expected[key] = value;
    // In any order.
    EXPECT_EQ(nlohmann::json::parse(track.dump()), nlohmann::json::parse(expected.dump()))
        << track.dump();
  }
}

// With its copy setting off, iTunes leaves the file on the device and the track points at it.
TEST_F(StandInTest, LeavesTheFileWhereItIsWhenCopyingIsOff) {
  const std::wstring source = AddDeviceFile(L"iPod_Control\\Music\\F14\\RBVK.m4a", "m4a");
  // Copying is off, so the track's location is the device file itself.
  Object itunes = Start({{L"ITUNES_STANDIN_COPY", L"0"}});

  EXPECT_EQ(Add(itunes, source).Text(L"Location"), source);

  itunes = Object();
  // Nothing is copied, so the library folder is never created.
  EXPECT_FALSE(FileExists(kLibrary));
  EXPECT_EQ(SavedState()["tracks"][0]["location"], Utf8(source));
  const std::vector<std::string> log = Log();
  // The add is logged with the location it ends up at.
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
  // The library playlist, the special playlists and the one user playlist.
  EXPECT_EQ(playlists.Long(L"Count"), 2 + kSpecialPlaylists);
  EXPECT_EQ(playlists.Child(L"Item", {1}).Long(L"Kind"), 1);
  const Object favourites = playlists.Child(L"Item", {2 + kSpecialPlaylists});
  EXPECT_EQ(favourites.Text(L"Name"), L"Favourites");
  EXPECT_EQ(favourites.Long(L"Kind"), 2);
  // The playlist's duplicate entry is kept: Natsu appears twice.
  EXPECT_EQ(Names(favourites.Child(L"Tracks")),
            (std::vector<std::wstring>{L"Natsu", L"Sakura Drops", L"Natsu"}));
  const Object natsu = library.Child(L"Tracks").Child(L"Item", {2});
  EXPECT_EQ(natsu.Text(L"Genre"), L"");  // missing fields take their defaults
  EXPECT_EQ(natsu.Long(L"Rating"), 0);
  // A date that was never set reads as 0.
  EXPECT_EQ(natsu.Date(L"PlayedDate"), 0);
  ASSERT_EQ(natsu.Put(L"Rating", {40}), S_OK);
  itunes = Object();

  // Saved with the change: unknown fields as they were, missing ones filled in.
  Json expected = Json::parse(kHandWritten);
  // The first track had every known field, so it is saved unchanged apart from a new persistent
  // id.
  expected["tracks"][0]["persistent_id"] = "";
  // Known fields keep their place, missing ones follow in this order and persistent_id comes last;
  // ordered JSON compares key order as well.
  expected["tracks"][1] = Json::parse(R"({"id": 7, "name": "Natsu", "artist": "Haruki",
      "duration": 300, "album": "", "album_artist": "", "genre": "", "track_number": 0, "size": 0,
      "location": "", "rating": 40, "played_count": 0, "played_date": "", "skipped_count": 0,
      "skipped_date": "", "persistent_id": ""})");
  expected["playlists"][0]["persistent_id"] = "";
  Json saved = SavedState();
  // Each new id must be 16 hex digits in either case; it is then blanked to match `expected`.
  for (Json* entry : {&saved["tracks"][0], &saved["tracks"][1], &saved["playlists"][0]}) {
    const std::string id = (*entry)["persistent_id"];
    EXPECT_EQ(id.size(), 16u);
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEFabcdef"), std::string::npos) << id;
    (*entry)["persistent_id"] = "";
  }
  // Unknown fields such as composer, x_custom, x_note and x_version must come through unchanged.
  EXPECT_EQ(saved, expected) << saved.dump();
}

TEST_F(StandInTest, ChangesEveryWritableFieldAndKeepsItAcrossStarts) {
  struct Case {
    const wchar_t* field;
    const char* key;
    Arg value;
    const char* saved;  // as the state file shows it
  };
  const Case cases[] = {
      {L"Name", "name", L"夏の日", R"("夏の日")"},
      {L"Artist", "artist", L"Ａｒｔｉｓｔ", R"("Ａｒｔｉｓｔ")"},
      {L"Album", "album", L"Album", R"("Album")"},
      {L"AlbumArtist", "album_artist", L"Various", R"("Various")"},
      {L"Genre", "genre", L"Enka", R"("Enka")"},
      {L"TrackNumber", "track_number", 12, "12"},
      {L"Rating", "rating", 100, "100"},
      {L"PlayedCount", "played_count", 31, "31"},
      {L"PlayedDate", "played_date", Arg::Date(DateOf(2024, 2, 29, 23, 59, 58)),
       R"("2024-02-29T23:59:58")"},
      {L"SkippedCount", "skipped_count", 4, "4"},
      {L"SkippedDate", "skipped_date", Arg::Date(DateOf(1999, 12, 31, 0, 0, 1)),
       R"("1999-12-31T00:00:01")"},
      {L"VideoKind", "video_kind", 3, "3"},
      {L"Show", "show", L"ドラマ", R"("ドラマ")"},
      {L"SeasonNumber", "season_number", 2, "2"},
      {L"EpisodeNumber", "episode_number", 11, "11"},
      {L"EpisodeID", "episode_id", L"S02E11", R"("S02E11")"},
      {L"BookmarkTime", "bookmark_time", 61, "61"},
      {L"RememberBookmark", "remember_bookmark", Arg::Bool(true), "true"},
      {L"ExcludeFromShuffle", "exclude_from_shuffle", Arg::Bool(true), "true"},
      {L"Start", "start", 5, "5"},
      {L"Finish", "finish", 250, "250"},
      {L"VolumeAdjustment", "volume_adjustment", -100, "-100"},
      {L"Compilation", "compilation", Arg::Bool(true), "true"},
      {L"Year", "year", 9999, "9999"},
      {L"DiscNumber", "disc_number", 1, "1"},
      {L"DiscCount", "disc_count", 2, "2"},
      {L"TrackCount", "track_count", 14, "14"},
      {L"BPM", "bpm", 65535, "65535"},
      {L"Composer", "composer", L"久石", R"("久石")"},
      {L"Comment", "comment", L"note", R"("note")"},
      {L"Grouping", "grouping", L"live", R"("live")"},
      {L"SortName", "sort_name", L"natsu no hi", R"("natsu no hi")"},
      {L"SortArtist", "sort_artist", L"artist", R"("artist")"},
      {L"SortAlbum", "sort_album", L"album", R"("album")"},
      {L"SortAlbumArtist", "sort_album_artist", L"various", R"("various")"},
      {L"SortComposer", "sort_composer", L"hisaishi", R"("hisaishi")"},
      {L"SortShow", "sort_show", L"dorama", R"("dorama")"},
  };
  // Values iTunes refuses; the field keeps its value.
  const Case refused[] = {
      {L"Rating", "rating", 101, "100"},
      {L"Rating", "rating", -1, "100"},
      {L"PlayedCount", "played_count", -1, "31"},
      {L"SkippedCount", "skipped_count", -1, "4"},
      {L"TrackNumber", "track_number", -1, "12"},
      {L"DiscNumber", "disc_number", -2, "1"},
      {L"VideoKind", "video_kind", 4, "3"},
      {L"VolumeAdjustment", "volume_adjustment", 101, "-100"},
      {L"VolumeAdjustment", "volume_adjustment", -101, "-100"},
      {L"Year", "year", 10000, "9999"},
      {L"BPM", "bpm", 65536, "65535"},
      {L"Start", "start", -1, "5"},
      // The part to play lies within the track: Start up to Finish, Finish from Start up to the
      // track's 300 seconds.
      {L"Start", "start", 251, "5"},
      {L"Finish", "finish", 301, "250"},
      {L"Finish", "finish", 4, "250"},
      {L"BookmarkTime", "bookmark_time", -1, "61"},
  };
  WriteState(kHandWritten);
  Object itunes = Start();
  {
    // Item 2 is Natsu, whose 300-second duration bounds Start and Finish.
    const Object track = itunes.Child(L"LibraryPlaylist").Child(L"Tracks").Child(L"Item", {2});
    EXPECT_EQ(track.Long(L"Finish"), 300);  // the whole length until it is set
    for (const Case& c : cases) {
      SCOPED_TRACE(Utf8(c.field));
      ASSERT_EQ(track.Put(c.field, c.value), S_OK);
      Variant read;
      ASSERT_EQ(track.Get(c.field, &read), S_OK);
      // Read and written values are compared with VarCmp so that the types may differ while the
      // values match.
      const Variant written = c.value.ToVariant();
      EXPECT_EQ(VarCmp(const_cast<VARIANT*>(&read.Get()), const_cast<VARIANT*>(&written.Get()),
                       LOCALE_USER_DEFAULT, 0),
                static_cast<HRESULT>(VARCMP_EQ));
    }
    // Refused puts follow the accepted ones, so each field's last good value is the one the
    // refused case expects to keep.
    for (const Case& c : refused) {
      SCOPED_TRACE(Utf8(c.field) + " refused");
      EXPECT_EQ(track.Put(c.field, c.value), E_INVALIDARG);
    }
    // Read-only fields.
    for (const wchar_t* field : {L"Duration", L"Size", L"Size64High", L"Location", L"Artwork"}) {
      // A read-only property is not found for a put, even though it can be read.
      EXPECT_EQ(track.Put(field, {5}), DISP_E_MEMBERNOTFOUND) << Utf8(field);
    }
    Variant bookmark;
    ASSERT_EQ(track.Get(L"BookmarkTime", &bookmark), S_OK);
    EXPECT_EQ(bookmark.Get().vt, VT_I4);  // a long, not a double
    // An audio file's track has no video kind.
    const Object song = itunes.Child(L"LibraryPlaylist").Child(L"Tracks").Child(L"Item", {1});
    // Item 1 is Sakura Drops, whose location is an mp3.
    EXPECT_EQ(song.Put(L"VideoKind", {1}), E_INVALIDARG);
  }
  itunes = Object();

  // Refused values must not reach the file either.
  const Json saved = SavedState()["tracks"][1];
  for (const Case& c : cases) EXPECT_EQ(saved[c.key], Json::parse(c.saved)) << c.key;
  for (const Case& c : refused) EXPECT_EQ(saved[c.key], Json::parse(c.saved)) << c.key;
  // A fresh server must read back what was saved.
  itunes = Start();
  const Object track = itunes.Child(L"LibraryPlaylist").Child(L"Tracks").Child(L"Item", {2});
  EXPECT_EQ(track.Text(L"Name"), L"夏の日");
  EXPECT_EQ(track.Date(L"PlayedDate"), DateOf(2024, 2, 29, 23, 59, 58));
  // Setting a date to 0 clears it, and it is saved as empty text.
  ASSERT_EQ(track.Put(L"SkippedDate", Arg::Date(0)), S_OK);
  EXPECT_EQ(track.Date(L"SkippedDate"), 0);
  itunes = Object();
  EXPECT_EQ(SavedState()["tracks"][1]["skipped_date"], "");
}

// Search matches each word of the text as a part of a field without regard to case, answers a
// search that finds nothing with the null object, and takes at most 255 characters.
TEST_F(StandInTest, SearchFindsByFieldAndAnswersNothingWithTheNullObject) {
  struct Case {
    const wchar_t* text;
    long field;
    std::vector<std::wstring> names;  // empty: the null object
  };
  // By these cases, field 0 searches every field, 1 finds genre, 2 artist, 3 album, 4 composer and
  // 5 name.
  const Case cases[] = {
      {L"SAKURA", 5, {L"Sakura Drops"}},
      {L"aru", 0, {L"Sakura Drops", L"Natsu"}},  // Haru is Sakura Drops' album
      {L"aru", 2, {L"Natsu"}},
      {L"haru", 3, {L"Sakura Drops"}},
      {L"utada", 4, {L"Sakura Drops"}},
      {L"j-pop", 1, {L"Sakura Drops"}},
      {L"Haruki", 5, {}},
      {L"zzz", 0, {}},
      {L"sakura  haru", 0, {L"Sakura Drops"}},  // words found in different fields
      {L"haru natsu", 0, {L"Natsu"}},
      {L"drops natsu", 0, {}},
      {L"drops natsu", 5, {}},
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
  // Each search is logged with its text and field number.
  EXPECT_TRUE(Logged("Search\tSAKURA\t5"));
  Variant found;
  // 253 x's, a space and "a" make 255 characters, which are taken; one more character gives
  // E_INVALIDARG.
  EXPECT_EQ(library.Call(L"Search", &found, {std::wstring(253, L'x') + L" a", 0}), S_OK);
  EXPECT_EQ(library.Call(L"Search", &found, {std::wstring(254, L'x') + L" a", 0}), E_INVALIDARG);
}

TEST_F(StandInTest, PersistentIdsFindTracksAgainAcrossStarts) {
  WriteState(kHandWritten);
  long high = 0, low = 0;
  {
    Object itunes = Start();
    const Object tracks = itunes.Child(L"LibraryPlaylist").Child(L"Tracks");
    // The ids are returned through the two out arguments, high then low.
    ASSERT_EQ(itunes.Call(L"GetITObjectPersistentIDs",
                          {tracks.Child(L"Item", {2}), Arg::Out(&high), Arg::Out(&low)}),
              S_OK);
    const Object playlist =
        itunes.Child(L"LibrarySource").Child(L"Playlists").Child(L"Item", {2 + kSpecialPlaylists});
    long playlist_high = 0, playlist_low = 0;
    ASSERT_EQ(itunes.Call(L"GetITObjectPersistentIDs",
                          {playlist, Arg::Out(&playlist_high), Arg::Out(&playlist_low)}),
              S_OK);
    // A playlist and a track must not share an id.
    EXPECT_FALSE(playlist_high == high && playlist_low == low);
    // Only an iTunes object is taken; text is refused.
    EXPECT_EQ(itunes.Call(L"GetITObjectPersistentIDs", {L"text", Arg::Out(&high), Arg::Out(&low)}),
              E_INVALIDARG);
  }
  char text[17];
  // Saved as high then low, each as 8 upper-case hex digits, e.g. high 0x1A and low 0x2B give
  // "0000001A0000002B".
  std::snprintf(text, sizeof text, "%08lX%08lX", high, low);
  EXPECT_EQ(SavedState()["tracks"][1]["persistent_id"], text);

  Object itunes = Start();
  const Object tracks = itunes.Child(L"LibraryPlaylist").Child(L"Tracks");
  EXPECT_EQ(tracks.Child(L"ItemByPersistentID", {high, low}).Text(L"Name"), L"Natsu");
  // Flipping the lowest bit gives an id that differs in one place only, which must find nothing.
  EXPECT_TRUE(tracks.Child(L"ItemByPersistentID", {high, low ^ 1}).IsNull());
  EXPECT_EQ(tracks.Child(L"ItemByName", {L"natsu"}).Text(L"Name"), L"Natsu");
  // ItemByName matches whole names, so a prefix finds nothing.
  EXPECT_TRUE(tracks.Child(L"ItemByName", {L"Nats"}).IsNull());
  // Only among the collection's own tracks.
  const Object sakura = itunes.Child(L"LibraryPlaylist").Result(L"Search", {L"Sakura", 5});
  // The search result holds only Sakura Drops, so Natsu's id is not found in it.
  EXPECT_TRUE(sakura.Child(L"ItemByPersistentID", {high, low}).IsNull());
  itunes = Object();

  // A hand-written id in lower case.
  WriteState(R"({"tracks":[{"id":1,"name":"low","persistent_id":"00000000000000ab"}]})");
  itunes = Start();
  // A lower-case "00000000000000ab" splits into high 0 and low 0xAB.
  EXPECT_EQ(itunes.Child(L"LibraryPlaylist")
                .Child(L"Tracks")
                .Child(L"ItemByPersistentID", {0, 0xAB})
                .Text(L"Name"),
            L"low");
}

// A deleted track leaves the library and every playlist at once; its object then fails as
// iTunes' objects of deleted items do.
TEST_F(StandInTest, DeleteRemovesATrackFromTheLibraryAndEveryPlaylist) {
  WriteState(kHandWritten);
  Object itunes = Start();
  const Object library = itunes.Child(L"LibraryPlaylist");
  const Object natsu = library.Child(L"Tracks").Child(L"Item", {2});

  // Delete is saved at once, so the state file is read while the client still holds its objects.
  ASSERT_EQ(natsu.Call(L"Delete"), S_OK);

  const Json saved = SavedState();
  ASSERT_EQ(saved["tracks"].size(), 1u);
  EXPECT_EQ(saved["tracks"][0]["id"], 3);
  // Both entries of track 7 leave the playlist, which was [7, 3, 7].
  EXPECT_EQ(saved["playlists"][0]["tracks"], Json::parse("[3]"));
  Variant name;
  // The object outlives its track and answers kObjectDeleted.
  EXPECT_EQ(natsu.Get(L"Name", &name), kObjectDeleted);
  EXPECT_EQ(Names(library.Child(L"Tracks")), std::vector<std::wstring>{L"Sakura Drops"});
  EXPECT_EQ(Names(itunes.Child(L"LibrarySource")
                      .Child(L"Playlists")
                      .Child(L"Item", {2 + kSpecialPlaylists})
                      .Child(L"Tracks")),
            std::vector<std::wstring>{L"Sakura Drops"});
}

TEST_F(StandInTest, MakesFillsFindsAndDeletesUserPlaylists) {
  WriteState(kHandWritten);
  Object itunes = Start();
  const Object tracks = itunes.Child(L"LibraryPlaylist").Child(L"Tracks");

  // The new playlist is saved as soon as it is made, as the second playlist after Favourites.
  const Object summer = itunes.Result(L"CreatePlaylist", {L"夏の歌"});
  EXPECT_EQ(SavedState()["playlists"][1]["name"], "夏の歌");  // saved at once
  // Adding a track returns the added track, and duplicates are allowed.
  for (const long item : {2, 1, 2}) {
    EXPECT_EQ(summer.Result(L"AddTrack", {tracks.Child(L"Item", {item})}).Text(L"Name"),
              item == 1 ? L"Sakura Drops" : L"Natsu");
  }
  Variant refused;
  // A playlist and a plain string are both refused as tracks.
  EXPECT_EQ(summer.Call(L"AddTrack", &refused, {summer}), E_INVALIDARG);
  EXPECT_EQ(summer.Call(L"AddTrack", &refused, {L"Natsu"}), E_INVALIDARG);

  const Object playlists = itunes.Child(L"LibrarySource").Child(L"Playlists");
  EXPECT_EQ(playlists.Long(L"Count"), 3 + kSpecialPlaylists);
  EXPECT_EQ(Names(playlists.Child(L"ItemByName", {L"夏の歌"}).Child(L"Tracks")),
            (std::vector<std::wstring>{L"Natsu", L"Sakura Drops", L"Natsu"}));
  // Name lookup ignores case.
  EXPECT_EQ(playlists.Child(L"ItemByName", {L"favourites"}).Text(L"Name"), L"Favourites");
  EXPECT_TRUE(playlists.Child(L"ItemByName", {L"Winter"}).IsNull());
  long high = 0, low = 0;
  ASSERT_EQ(itunes.Call(L"GetITObjectPersistentIDs", {summer, Arg::Out(&high), Arg::Out(&low)}),
            S_OK);
  EXPECT_EQ(playlists.Child(L"ItemByPersistentID", {high, low}).Text(L"Name"), L"夏の歌");
  EXPECT_TRUE(playlists.Child(L"ItemByPersistentID", {high, low ^ 1}).IsNull());
  itunes = Object();
  // The playlist's additions are saved by the time the client has let go.
  EXPECT_EQ(SavedState()["playlists"][1]["tracks"], Json::parse("[7, 3, 7]"));

  itunes = Start();
  const Object favourites =
      itunes.Child(L"LibrarySource").Child(L"Playlists").Child(L"ItemByName", {L"Favourites"});
  ASSERT_EQ(favourites.Call(L"Delete"), S_OK);
  const Json saved = SavedState();
  ASSERT_EQ(saved["playlists"].size(), 1u);
  EXPECT_EQ(saved["playlists"][0]["name"], "夏の歌");
  // Deleting a playlist leaves its tracks in the library.
  EXPECT_EQ(saved["tracks"].size(), 2u);
  Variant name;
  EXPECT_EQ(favourites.Get(L"Name", &name), kObjectDeleted);
  // The created playlist is still found by its id after the other playlist is deleted and the
  // server restarted.
  EXPECT_TRUE(itunes.Child(L"LibrarySource")
                  .Child(L"Playlists")
                  .Child(L"ItemByPersistentID", {high, low})
                  .Text(L"Name") == L"夏の歌");
}

// Some iTunes versions answer the first edit of a playlist as if it had been deleted; the object
// it was made on stays so, and the playlist fetched again by its persistent id takes the edit.
TEST_F(StandInTest, APlaylistFalselyDeletedOnItsFirstEditIsThereWhenFetchedAgain) {
  WriteState(kHandWritten);
  // With this setting the first edit of each playlist answers as deleted.
  Object itunes = Start({{L"ITUNES_STANDIN_FALSE_DELETE", L"1"}});
  const Object tracks = itunes.Child(L"LibraryPlaylist").Child(L"Tracks");
  const Object song = tracks.Child(L"Item", {1});
  const Object created = itunes.Result(L"CreatePlaylist", {L"新しい"});
  long high = 0, low = 0;
  ASSERT_EQ(itunes.Call(L"GetITObjectPersistentIDs", {created, Arg::Out(&high), Arg::Out(&low)}),
            S_OK);
  Variant answer;
  EXPECT_EQ(created.Call(L"AddTrack", &answer, {song}), kObjectDeleted);
  // The object that took the false answer keeps answering deleted, even for a read.
  EXPECT_EQ(created.Call(L"AddTrack", &answer, {song}), kObjectDeleted);  // the object stays so
  EXPECT_EQ(created.Get(L"Name", &answer), kObjectDeleted);

  const Object playlists = itunes.Child(L"LibrarySource").Child(L"Playlists");
  // A new object for the same playlist, fetched by its persistent id, takes the edit.
  const Object again = playlists.Child(L"ItemByPersistentID", {high, low});
  EXPECT_EQ(again.Result(L"AddTrack", {song}).Text(L"Name"), L"Sakura Drops");
  // Once for each playlist: the user's playlist too, fetched by its name.
  const Object favourites = playlists.Child(L"ItemByName", {L"Favourites"});
  // This is Favourites' first edit, so it too is falsely answered as deleted.
  EXPECT_EQ(favourites.Call(L"AddTrack", &answer, {song}), kObjectDeleted);
  // A second fetch by name takes the same edit.
  EXPECT_EQ(playlists.Child(L"ItemByName", {L"Favourites"}).Call(L"AddTrack", &answer, {song}),
            S_OK);
  const Json saved = SavedState();
  // The edits the false answers refused were not carried out: each playlist gained the track once.
  EXPECT_EQ(saved["playlists"][0]["tracks"], Json::parse("[7, 3, 7, 3]"));
  EXPECT_EQ(saved["playlists"][1]["tracks"], Json::parse("[3]"));
  const std::vector<std::string> log = Log();
  // Logged once per playlist: the created one and Favourites.
  EXPECT_EQ(std::count_if(
                log.begin(), log.end(),
                [](const std::string& line) { return line.rfind("falsely-deleted\t", 0) == 0; }),
            2);
}

// iTunes raises a member's errors: DISP_E_EXCEPTION, the error in the EXCEPINFO's scode. A busy
// server's refusal and the dispatch errors stay plain; with ITUNES_STANDIN_EXCEPTIONS=0 every
// error is plain.
TEST_F(StandInTest, ErrorsAreRaisedAsExceptionsThatCarryTheError) {
  // The file's content does not matter; it is only added to get a locked track.
  const std::wstring source = AddDeviceFile(L"iPod_Control\\Music\\F01\\RAISE.mp3", "x");
  for (const bool raised : {true, false}) {
    SCOPED_TRACE(raised ? "raised" : "plain");
    WriteState(kHandWritten);
    // A lock of ten minutes keeps the added track locked for the rest of each pass.
    Object itunes = Start({{L"ITUNES_STANDIN_LOCKED_MS", L"600000"},
                           {L"ITUNES_STANDIN_EXCEPTIONS", raised ? L"1" : L"0"}});
    const Object tracks = itunes.Child(L"LibraryPlaylist").Child(L"Tracks");
    const Object natsu = tracks.Child(L"Item", {2});
    const Object locked = Add(itunes, source);
    const Object favourites =
        itunes.Child(L"LibrarySource").Child(L"Playlists").Child(L"ItemByName", {L"Favourites"});
    // The deleted playlist's object then answers deleted for the "deleted" case.
    ASSERT_EQ(favourites.Call(L"Delete"), S_OK);
    struct Case {
      const char* what;
      Answer answer;
      HRESULT error;
      bool member_error;
    };
    // Each answer is taken as the array is built, in this order.
    const Case cases[] = {
        {"locked", locked.PutAnswer(L"Rating", {20}), kObjectLocked, true},
        {"out of range", natsu.PutAnswer(L"Rating", {101}), E_INVALIDARG, true},
        {"deleted", favourites.CallAnswer(L"AddTrack", {natsu}), kObjectDeleted, true},
        {"no picture", natsu.CallAnswer(L"AddArtworkFromFile", {L"Q:\\none.png"}), E_FAIL, true},
        {"unknown member", natsu.PutAnswer(L"Mood", {1}), DISP_E_UNKNOWNNAME, false},
        {"read-only member", natsu.PutAnswer(L"Duration", {1}), DISP_E_MEMBERNOTFOUND, false},
        {"wrong type", natsu.PutAnswer(L"Rating", {L"many"}), DISP_E_TYPEMISMATCH, false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // Member errors are raised only when exceptions are on; the dispatch errors stay plain
      // either way.
      if (raised && c.member_error) {
        EXPECT_EQ(c.answer.result, DISP_E_EXCEPTION);
        EXPECT_EQ(c.answer.raised, c.error);
        EXPECT_FALSE(c.answer.description.empty());
      } else {
        EXPECT_EQ(c.answer.result, c.error);
      }
    }
  }
  // Only the first call is rejected; the answer is RPC_E_CALL_REJECTED and Quit is not carried
  // out.
  Object itunes = Start({{L"ITUNES_STANDIN_REJECT_CALLS", L"1"}});
  EXPECT_EQ(itunes.CallAnswer(L"Quit").result, RPC_E_CALL_REJECTED);
}

// Version gives iTunes' version; the library and its special playlists carry the names of
// iTunes' language.
TEST_F(StandInTest, TellsItsVersionAndSpeaksItsLanguage) {
  struct Case {
    std::vector<std::pair<std::wstring, std::wstring>> settings;
    const wchar_t* version;
    std::vector<std::wstring> playlists;
  };
  const Case cases[] = {
      {{},
       L"12.9.5.5",
       {L"ライブラリ", L"ミュージック", L"ムービー", L"テレビ番組", L"Podcast",
        L"オーディオブック"}},
      {{{L"ITUNES_STANDIN_VERSION", L"7.6.2.9"}, {L"ITUNES_STANDIN_LANGUAGE", L"en"}},
       L"7.6.2.9",
       {L"Library", L"Music", L"Movies", L"TV Shows", L"Podcasts", L"Audiobooks"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.version));
    Object itunes = Start(c.settings);
    EXPECT_EQ(itunes.Text(L"Version"), c.version);
    EXPECT_EQ(itunes.Child(L"LibraryPlaylist").Text(L"Name"), c.playlists[0]);
    const Object playlists = itunes.Child(L"LibrarySource").Child(L"Playlists");
    EXPECT_EQ(Names(playlists), c.playlists);
    // The second name is the Music playlist, whose special kind is expected to be 6.
    EXPECT_EQ(playlists.Child(L"ItemByName", {c.playlists[1]}).Long(L"SpecialKind"), 6);
  }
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
    // Each case starts from an empty folder, so a log or .broken file from the previous case
    // cannot count.
    std::filesystem::remove_all(kWork);
    std::filesystem::create_directories(kWork);
    if (c.state) WriteState(*c.state);

    Object itunes = Start();
    EXPECT_EQ(itunes.Child(L"LibraryPlaylist").Child(L"Tracks").Long(L"Count"), 0);
    // Even an empty library has its library playlist and special playlists.
    EXPECT_EQ(itunes.Child(L"LibrarySource").Child(L"Playlists").Long(L"Count"),
              1 + kSpecialPlaylists);
    itunes = Object();

    if (c.state) {
      // The broken file is expected under the state path plus ".broken" with its bytes unchanged.
      EXPECT_EQ(ReadFileBytes(std::wstring(kState) + L".broken"), *c.state);
    }
    const std::vector<std::string> log = Log();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& line) {
      // The event is logged with the state path after a tab.
      return line.rfind(std::string(c.event) + "\t" + Utf8(kState), 0) == 0;
    }));
  }
}

// One server, as iTunes.exe is one: it keeps its library in memory and goes on running when its
// clients let go, until Quit saves and ends it.
TEST_F(StandInTest, OneServerOutlivesItsClientsUntilQuit) {
  WriteState(kHandWritten);
  Object itunes = Start();
  ASSERT_EQ(
      itunes.Child(L"LibraryPlaylist").Child(L"Tracks").Child(L"Item", {1}).Put(L"Rating", {80}),
      S_OK);
  itunes = Object();
  // Overwrites the state file while the server still runs; a server that has already read its
  // library must not notice.
  WriteState("{}");  // a server that read its state again would lose the track

  // Connect, not Start: the running server is reused.
  itunes = Connect();
  EXPECT_EQ(itunes.Child(L"LibraryPlaylist").Child(L"Tracks").Long(L"Count"), 2);
  ASSERT_EQ(itunes.Call(L"Quit"), S_OK);
  Variant gone;
  // Quit ends the server some time after it answers, so the wait runs until calls start to fail.
  EXPECT_TRUE(WaitFor([&] { return FAILED(itunes.Get(L"LibraryPlaylist", &gone)); }));
  itunes = Object();

  const std::vector<std::string> log = Log();
  // One "pid" line: both connections reached the same server.
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& line) { return line.rfind("pid\t", 0) == 0; }),
            1);
  // Two sessions: the first released everything; the second ended with Quit.
  EXPECT_EQ(std::count(log.begin(), log.end(), "load"), 2);
  // Only the first session's unload found no objects alive; the one ended by Quit reports a
  // non-zero count.
  EXPECT_EQ(std::count(log.begin(), log.end(), "unload\t0"), 1);
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& line) { return line.rfind("unload\t", 0) == 0; }),
            2);
  EXPECT_TRUE(Logged("quit"));
  EXPECT_EQ(SavedState()["tracks"][0]["rating"], 80);
  // The next client starts a new server, which reads the saved library.
  itunes = Connect();
  EXPECT_EQ(itunes.Child(L"LibraryPlaylist").Child(L"Tracks").Long(L"Count"), 2);
}

// iTunes goes on with an add when the client stops asking, lets go, or is gone.
TEST_F(StandInTest, AnAddFinishesWhetherOrNotAnyoneAsks) {
  const std::wstring source = AddDeviceFile(L"iPod_Control\\Music\\F01\\LATE.mp3", "late");
  {
    // Adds take 300 ms, long enough to see the add still in progress.
    Object itunes = Start({{L"ITUNES_STANDIN_ADD_MS", L"300"}});
    const Object status = itunes.Child(L"LibraryPlaylist").Result(L"AddFile", {source});
    Variant in_progress;
    ASSERT_EQ(status.Get(L"InProgress", &in_progress), S_OK);
    EXPECT_EQ(in_progress.Get().boolVal, VARIANT_TRUE);
    // While the add is in progress, the status has no tracks.
    EXPECT_EQ(status.Child(L"Tracks").Long(L"Count"), 0);
  }
  // The state file can be absent or partly written while polling, so it must parse as an object
  // before its tracks are counted.
  EXPECT_TRUE(WaitFor([] {
    const Json state = SavedState();
    return state.is_object() && state["tracks"].size() == 1;
  }));
  EXPECT_EQ(ReadFileBytes(LibraryCopyOf(L"iPod_Control\\Music\\F01\\LATE.mp3")), "late");
  // The add finished after the client let go, and no objects were left alive.
  EXPECT_TRUE(Logged("unload\t0"));
}

// A track just added refuses every change for a while, as iTunes locks it; so does a track whose
// file iTunes writes after a change kept in the file's tag (or its artwork). Changes kept in the
// library alone do not lock it.
TEST_F(StandInTest, ATrackRefusesChangesForAWhileAfterItsAddAndEachWriteOfItsFile) {
  const std::wstring source = AddDeviceFile(L"iPod_Control\\Music\\F01\\LOCK.mp3", "lock");
  const std::wstring picture =
      AddDeviceFile(L"cover.png", std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian(13, 4) + "IHDR" +
                                      BigEndian(300, 4) + BigEndian(200, 4));
  // A ten-minute lock after adding outlasts the test.
  Object itunes = Start({{L"ITUNES_STANDIN_LOCKED_MS", L"600000"}});
  const Object locked = Add(itunes, source);
  EXPECT_EQ(locked.Put(L"Rating", {20}), kObjectLocked);
  EXPECT_EQ(locked.Put(L"Name", {L"x"}), kObjectLocked);
  EXPECT_EQ(locked.Put(L"PlayedDate", Arg::Date(DateOf(2024, 1, 1, 0, 0, 0))), kObjectLocked);
  EXPECT_EQ(locked.Call(L"AddArtworkFromFile", {picture}), kObjectLocked);
  // A locked track still answers reads, and its refused rating stays 0.
  EXPECT_EQ(locked.Long(L"Rating"), 0);  // reads are answered

  itunes = Start({{L"ITUNES_STANDIN_LOCKED_MS", L"200"}});
  const Object track = Add(itunes, AddDeviceFile(L"iPod_Control\\Music\\F02\\LOCK2.mp3", "x"));
  // A 200 ms lock runs out, after which the put is taken.
  EXPECT_TRUE(WaitFor([&] { return track.Put(L"Rating", {40}) == S_OK; }));
  EXPECT_EQ(track.Long(L"Rating"), 40);

  // Adds no longer lock the track, but each write of its file locks it for ten minutes.
  itunes = Start({{L"ITUNES_STANDIN_RELOCK_MS", L"600000"}});
  struct Case {
    const wchar_t* what;
    std::function<HRESULT(const Object&)> change;
  };
  const Case writes[] = {
      {L"Composer", [](const Object& t) { return t.Put(L"Composer", {L"c"}); }},
      {L"Year", [](const Object& t) { return t.Put(L"Year", {1999}); }},
      {L"SortArtist", [](const Object& t) { return t.Put(L"SortArtist", {L"a"}); }},
      {L"Compilation", [](const Object& t) { return t.Put(L"Compilation", Arg::Bool(true)); }},
      {L"AddArtworkFromFile",
       [&](const Object& t) { return t.Call(L"AddArtworkFromFile", {picture}); }},
  };
  for (const Case& c : writes) {
    SCOPED_TRACE(Utf8(c.what));
    const Object written = Add(
        itunes, AddDeviceFile(std::wstring(L"iPod_Control\\Music\\F03\\") + c.what + L".mp3", "y"));
    // Changes kept in the library alone are taken and do not lock the track.
    EXPECT_EQ(written.Put(L"Rating", {60}), S_OK);
    EXPECT_EQ(written.Put(L"PlayedCount", {3}), S_OK);
    EXPECT_EQ(written.Put(L"SkippedDate", Arg::Date(DateOf(2024, 1, 1, 0, 0, 0))), S_OK);
    // The write of the file is itself taken; what follows it is locked.
    EXPECT_EQ(c.change(written), S_OK);
    EXPECT_EQ(written.Put(L"Rating", {80}), kObjectLocked);
    EXPECT_EQ(written.Put(L"Name", {L"n"}), kObjectLocked);
    // The refused Rating of 80 did not replace the 60 set before the lock.
    EXPECT_EQ(written.Long(L"Rating"), 60);
  }

  itunes = Start({{L"ITUNES_STANDIN_RELOCK_MS", L"200"}});
  const Object relocked = Add(itunes, AddDeviceFile(L"iPod_Control\\Music\\F04\\LOCK4.mp3", "z"));
  // Genre takes the first change but writes the file, so a second change waits out the 200 ms
  // lock.
  ASSERT_EQ(relocked.Put(L"Genre", {L"Rock"}), S_OK);
  EXPECT_TRUE(WaitFor([&] { return relocked.Put(L"Genre", {L"Pop"}) == S_OK; }));
  EXPECT_EQ(relocked.Text(L"Genre"), L"Pop");
}

// A track whose file is read-only, or a protected purchase, refuses some changes for good with
// the answer of a locked track: the fields ITUNES_STANDIN_READONLY names, on the tracks whose
// names match ITUNES_STANDIN_READONLY_NAMES; the rest of the track and the other tracks change.
TEST_F(StandInTest, FieldsOfAReadOnlyFileAreRefusedForGood) {
  const std::wstring picture =
      AddDeviceFile(L"cover.png", std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian(13, 4) + "IHDR" +
                                      BigEndian(30, 4) + BigEndian(20, 4));
  struct Case {
    const char* what;
    std::vector<std::pair<std::wstring, std::wstring>> settings;
    std::vector<std::wstring> refused_on_sakura;  // Natsu refuses nothing in each case
  };
  const Case cases[] = {
      {"two fields of the tracks named so",
       {{L"ITUNES_STANDIN_READONLY", L"Composer,artwork"},
        {L"ITUNES_STANDIN_READONLY_NAMES", L"sak*dr?ps"}},
       {L"Composer", L"AddArtworkFromFile"}},
      {"every field kept in the file",
       {{L"ITUNES_STANDIN_READONLY", L"tags"}, {L"ITUNES_STANDIN_READONLY_NAMES", L"Sakura*"}},
       {L"Composer", L"Name", L"Year", L"AddArtworkFromFile"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteState(kHandWritten);
    Object itunes = Start(c.settings);
    // The log is removed after the start, so the count below covers only this case's edits.
    std::filesystem::remove(kLog);
    const Object tracks = itunes.Child(L"LibraryPlaylist").Child(L"Tracks");
    for (long item : {1L, 2L}) {
      const Object track = tracks.Child(L"Item", {item});
      const bool sakura = item == 1;
      const auto expected = [&](const wchar_t* what) {
        const bool refused =
            sakura && std::find(c.refused_on_sakura.begin(), c.refused_on_sakura.end(), what) !=
                          c.refused_on_sakura.end();
        return refused ? kObjectLocked : S_OK;
      };
      // Three attempts each, so a refusal that held only once would fail the later ones.
      for (int attempt = 0; attempt < 3; ++attempt) {  // for good: every time
        EXPECT_EQ(track.Put(L"Composer", {L"c"}), expected(L"Composer")) << item;
        EXPECT_EQ(track.Put(L"Year", {2000}), expected(L"Year")) << item;
        EXPECT_EQ(track.Call(L"AddArtworkFromFile", {picture}), expected(L"AddArtworkFromFile"))
            << item;
        EXPECT_EQ(track.Put(L"Rating", {20}), S_OK) << item;  // kept in the library alone
        EXPECT_EQ(track.Put(L"PlayedCount", {7}), S_OK) << item;
      }
      // Name last: it decides which tracks the pattern picks.
      EXPECT_EQ(track.Put(L"Name", {track.Text(L"Name")}), expected(L"Name")) << item;
    }
    itunes = Object();
    const std::vector<std::string> log = Log();
    // Each refused Composer put on Sakura Drops is logged: three attempts give three lines.
    EXPECT_EQ(std::count(log.begin(), log.end(), "readonly\tComposer"), 3);
  }
}

// While iTunes is busy (a dialog open) it rejects calls without carrying them out, at any point
// of a run: here every third call the server receives.
TEST_F(StandInTest, ABusyServerRejectsEveryNthCallWithoutCarryingItOut) {
  WriteState(kHandWritten);
  // Every third call the server receives is rejected.
  Object itunes = Start({{L"ITUNES_STANDIN_BUSY", L"3"}});
  // Each attempt is a name lookup and a call: both count.
  const auto until_taken = [](const std::function<HRESULT()>& call, int* rejected) {
    HRESULT hr = RPC_E_CALL_REJECTED;
    for (int i = 0; i < 10 && hr == RPC_E_CALL_REJECTED; ++i) {
      hr = call();
      if (hr == RPC_E_CALL_REJECTED) ++*rejected;
    }
    return hr;
  };
  int rejected = 0;
  Variant library, tracks, track;
  ASSERT_EQ(until_taken([&] { return itunes.Get(L"LibraryPlaylist", &library); }, &rejected), S_OK);
  ASSERT_EQ(until_taken([&] { return ObjectOf(library).Get(L"Tracks", &tracks); }, &rejected),
            S_OK);
  ASSERT_EQ(until_taken([&] { return ObjectOf(tracks).Get(L"Item", &track, {1}); }, &rejected),
            S_OK);
  for (long rating = 1; rating <= 12; ++rating) {
    // A rating put is made once without retrying; a rejected one must leave the earlier value.
    const HRESULT hr = ObjectOf(track).Put(L"Rating", {rating});
    if (hr == RPC_E_CALL_REJECTED) ++rejected;
    Variant read;
    ASSERT_EQ(until_taken([&] { return ObjectOf(track).Get(L"Rating", &read); }, &rejected), S_OK);
    // Ratings run from 1 to 12, so a rejected put leaves a value from an earlier round, different
    // from this one.
    EXPECT_EQ(read.Get().lVal == rating, hr == S_OK) << rating;
  }
  const std::vector<std::string> log = Log();
  EXPECT_GE(rejected, 8);
  // Every rejection the client saw must have been logged by the server, and no others.
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& line) { return line.rfind("rejected\t", 0) == 0; }),
            rejected);
}

// The "hangcall" failure: the call after an add has finished never comes back; a client must
// bound its own wait. The call is made from a thread of its own, and the server ended.
TEST_F(StandInTest, HangCallBlocksTheServerAfterAnAdd) {
  const std::wstring source = AddDeviceFile(L"iPod_Control\\Music\\F01\\HANG.mp3", "hang");
  // With this failure, the first call after an add finishes never returns.
  Object itunes = Start({{L"ITUNES_STANDIN_FAIL", L"hangcall"}});
  Variant status;
  // Only AddFile is called here; the main thread never makes the call that hangs.
  ASSERT_EQ(itunes.Child(L"LibraryPlaylist").Call(L"AddFile", &status, {source}), S_OK);
  const tunesafe::UniqueHandle caller(CreateThread(
      nullptr, 0,
      [](void*) -> DWORD {
        // The thread makes its own apartment and its own connection, since the test's objects
        // belong to the main thread's single-threaded apartment.
        const tunesafe::ComApartment apartment(COINIT_MULTITHREADED);
        HRESULT hr = E_FAIL;
        const Object other = StartITunes(&hr);
        Variant library;
        if (SUCCEEDED(hr)) other.Get(L"LibraryPlaylist", &library);
        return 0;
      },
      nullptr, 0, nullptr));
  ASSERT_TRUE(caller);
  // The server logs the hanging call with the member's name.
  EXPECT_TRUE(WaitFor([] { return Logged("hang\tLibraryPlaylist"); }));
  // Zero timeout: the thread must still be blocked in its call.
  EXPECT_EQ(WaitForSingleObject(caller.Get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
  // Ending the server makes the blocked call return, so the thread can finish.
  EndStandInServers();
  EXPECT_EQ(WaitForSingleObject(caller.Get(), 30000), static_cast<DWORD>(WAIT_OBJECT_0));
  // The add itself finished and was logged before the call hung.
  EXPECT_TRUE(Logged("added\t" + Utf8(LibraryCopyOf(L"iPod_Control\\Music\\F01\\HANG.mp3"))));
}

// A file that is already a track's location gives back that track; a file iTunes would have to
// convert is refused.
TEST_F(StandInTest, AddFileOfAKnownLocationGivesBackItsTrack) {
  const std::wstring source = AddDeviceFile(L"iPod_Control\\Music\\F01\\SAME.mp3", "same");
  const std::wstring wma = AddDeviceFile(L"iPod_Control\\Music\\F01\\SONG.WMA", "wma");
  // With copying off, the location is the device path, so adding the same path again can match it.
  Object itunes = Start({{L"ITUNES_STANDIN_COPY", L"0"}});
  const Object first = Add(itunes, source);
  std::wstring shouted = source;
  // Upper-cases the whole path, so the second add matches its location without regard to case.
  CharUpperBuffW(shouted.data(), static_cast<DWORD>(shouted.size()));

  const Object again = Add(itunes, shouted);

  long high = 0, low = 0, again_high = 0, again_low = 0;
  ASSERT_EQ(itunes.Call(L"GetITObjectPersistentIDs", {first, Arg::Out(&high), Arg::Out(&low)}),
            S_OK);
  ASSERT_EQ(itunes.Call(L"GetITObjectPersistentIDs",
                        {again, Arg::Out(&again_high), Arg::Out(&again_low)}),
            S_OK);
  // The same persistent id: the second add gave back the first track.
  EXPECT_EQ(std::make_pair(again_high, again_low), std::make_pair(high, low));
  Variant refused;
  // The WMA file is refused when AddFile is called, not after an add.
  EXPECT_EQ(itunes.Child(L"LibraryPlaylist").Call(L"AddFile", &refused, {wma}), E_INVALIDARG);
  // The state file already holds the one track; neither the second add nor the refused WMA added
  // another.
  EXPECT_EQ(SavedState()["tracks"].size(), 1u);
}

// Size follows iTunes' copy of the file, into which a changed tag is written; it is 32 bits,
// and Size64High/Size64Low carry the rest.
TEST_F(StandInTest, SizeFollowsTheCopyAndKeepsToThirtyTwoBits) {
  WriteState(R"({"tracks":[{"id":1,"name":"big","size":3000000000},
                           {"id":2,"name":"huge","size":5000000000}]})");
  const std::wstring relative = L"iPod_Control\\Music\\F01\\TAGS.mp3";
  const std::wstring source = AddDeviceFile(relative, "some audio");
  Object itunes = Start();
  const Object tracks = itunes.Child(L"LibraryPlaylist").Child(L"Tracks");
  struct Case {
    long item, size, high, low;
  };
  // 3000000000 − 4294967296 = −1294967296 as a 32-bit Size; 5000000000 = 1 × 4294967296 +
  // 705032704 gives high 1 and low 705032704.
  for (const Case& c : {Case{1, -1294967296, 0, -1294967296}, Case{2, 705032704, 1, 705032704}}) {
    const Object track = tracks.Child(L"Item", {c.item});
    EXPECT_EQ(track.Long(L"Size"), c.size);
    EXPECT_EQ(track.Long(L"Size64High"), c.high);
    EXPECT_EQ(track.Long(L"Size64Low"), c.low);
  }
  const Object track = Add(itunes, source);
  long size = track.Long(L"Size");
  for (const auto& [field, value] :
       std::vector<std::pair<const wchar_t*, Arg>>{{L"Name", L"新しい名前"},
                                                   {L"Year", 1999},
                                                   {L"SortArtist", L"b"},
                                                   {L"Compilation", Arg::Bool(true)}}) {
    ASSERT_EQ(track.Put(field, value), S_OK);
    const long now = track.Long(L"Size");
    // Each change written into the tag makes the library copy bigger, and Size follows the copy's
    // new length.
    EXPECT_GT(now, size) << Utf8(field);
    EXPECT_EQ(static_cast<size_t>(now), ReadFileBytes(LibraryCopyOf(relative)).size());
    size = now;
  }
  // Rating is not written into the file, so Size stays the same.
  ASSERT_EQ(track.Put(L"Rating", {60}), S_OK);  // kept in the library, not in the file
  EXPECT_EQ(track.Long(L"Size"), size);
  // The added track follows the two hand-written ones at index 2.
  EXPECT_EQ(SavedState()["tracks"][2]["size"], size);
}

// The library's special playlists stand between the library and the user playlists, take
// names a user playlist may have too, and refuse changes.
TEST_F(StandInTest, TheLibraryHasSpecialPlaylistsThatRefuseChanges) {
  // The user playlist has the same name as the Music special playlist, and "film" has a video
  // kind.
  WriteState(R"({"tracks":[{"id":1,"name":"song"},{"id":2,"name":"film","video_kind":1}],
                 "playlists":[{"name":"ミュージック","tracks":[2]}]})");
  Object itunes = Start();
  const Object playlists = itunes.Child(L"LibrarySource").Child(L"Playlists");
  struct Case {
    const wchar_t* name;
    long kind, special_kind;
    std::vector<std::wstring> tracks;
  };
  const Case cases[] = {
      {L"ライブラリ", 1, 0, {L"song", L"film"}},
      {L"ミュージック", 2, 6, {L"song"}},
      {L"ムービー", 2, 7, {L"film"}},
      {L"テレビ番組", 2, 8, {}},
      {L"Podcast", 2, 3, {}},
      {L"オーディオブック", 2, 9, {}},
      {L"ミュージック", 2, 0, {L"film"}},
  };
  // One library playlist, five special playlists and one user playlist.
  ASSERT_EQ(playlists.Long(L"Count"), static_cast<long>(std::size(cases)));
  for (long i = 1; i <= static_cast<long>(std::size(cases)); ++i) {
    const Case& c = cases[i - 1];
    SCOPED_TRACE(Utf8(c.name) + " " + std::to_string(i));
    const Object playlist = playlists.Child(L"Item", {i});
    EXPECT_EQ(playlist.Text(L"Name"), c.name);
    EXPECT_EQ(playlist.Long(L"Kind"), c.kind);
    EXPECT_EQ(playlist.Long(L"SpecialKind"), c.special_kind);
    EXPECT_EQ(Names(playlist.Child(L"Tracks")), c.tracks);
  }
  const Object music = playlists.Child(L"ItemByName", {L"ミュージック"});
  // With the name shared, ItemByName gives the special playlist first.
  EXPECT_EQ(music.Long(L"SpecialKind"), 6);
  const Object song = itunes.Child(L"LibraryPlaylist").Child(L"Tracks").Child(L"Item", {1});
  Variant refused;
  // Special playlists refuse changes with the locked answer.
  EXPECT_EQ(music.Call(L"AddTrack", &refused, {song}), kObjectLocked);
  EXPECT_EQ(music.Call(L"Delete"), kObjectLocked);
  const Object user = playlists.Child(L"Item", {7});
  // Item 7 is the user playlist of the same name, which takes the track.
  EXPECT_EQ(user.Result(L"AddTrack", {song}).Text(L"Name"), L"song");
  const Json saved = SavedState();
  ASSERT_EQ(saved["playlists"].size(), 1u);
  // Only the user playlist is saved; the special ones are not kept in the state file.
  EXPECT_EQ(saved["playlists"][0]["tracks"], Json::parse("[2, 1]"));
}

// Artwork is read from a JPEG, PNG or BMP file: each picture's format and size are kept;
// another file is refused.
TEST_F(StandInTest, AddsArtworkFromJpegPngAndBmpFiles) {
  // A 14-byte file header followed by a 40-byte info header.
  std::string bmp = "BM" + std::string(12, '\0');
  std::string info(40, '\0');
  // The first info field is the header's own size.
  info[0] = 40;
  info[4] = 64;      // width 64
  // With byte 8 and bytes 9 to 11 of 0xFF, the little-endian height reads −16, a top-down picture
  // expected as 16 high.
  info[8] = '\xF0';  // height -16: top down
  info.replace(9, 3, "\xFF\xFF\xFF");
  // Bits per pixel sit at offset 14 of the info header.
  info[14] = 24;
  bmp += info;
  // The signature, IHDR's length of 13, "IHDR", width 600, height 400, then 5 zero bytes that
  // finish the header.
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian(13, 4) + "IHDR" +
                          BigEndian(600, 4) + BigEndian(400, 4) + std::string(5, '\0');
  std::string bmp8 = bmp;
  // 14 + 14: the bits-per-pixel field counted from the start of the file.
  bmp8[28] = 8;  // 8 bits a pixel: not taken
  // A JPEG: its start, a JFIF segment, long metadata, then the frame header (height, width).
  const auto segment = [](char marker, const std::string& content) {
    // The length counts its own two bytes, e.g. 14 bytes of JFIF content give 16.
    return std::string{'\xFF', marker} + BigEndian(content.size() + 2, 2) + content;
  };
  const std::string jpeg =
      std::string("\xFF\xD8", 2) +
      segment('\xE0', std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14)) +
      segment('\xE1', "Exif" + std::string(5000, '\0')) +
      segment('\xC0', "\x08" + BigEndian(240, 2) + BigEndian(320, 2) + "\x03") +
      std::string("\xFF\xD9", 2);
  const std::wstring bmp_path = AddDeviceFile(L"art\\a.bmp", bmp);
  const std::wstring png_path = AddDeviceFile(L"art\\b.png", png);
  const std::wstring jpeg_path = AddDeviceFile(L"art\\f.jpg", jpeg);
  WriteState(kHandWritten);
  Object itunes = Start();
  const Object track = itunes.Child(L"LibraryPlaylist").Child(L"Tracks").Child(L"Item", {1});
  EXPECT_EQ(track.Child(L"Artwork").Long(L"Count"), 0);

  EXPECT_EQ(track.Call(L"AddArtworkFromFile", {bmp_path}), S_OK);
  EXPECT_EQ(track.Call(L"AddArtworkFromFile", {png_path}), S_OK);
  EXPECT_EQ(track.Call(L"AddArtworkFromFile", {jpeg_path}), S_OK);
  for (const auto& [name, bytes] :
       std::vector<std::pair<std::wstring, std::string>>{{L"art\\c.bmp", bmp8},
                                                         {L"art\\d.png", png.substr(0, 20)},
                                                         {L"art\\e.txt", "text"},
                                                         {L"art\\g.jpg", jpeg.substr(0, 200)}}) {
    EXPECT_EQ(track.Call(L"AddArtworkFromFile", {AddDeviceFile(name, bytes)}), E_FAIL)
        << Utf8(name);
  }
  // A missing file is refused like an unreadable one.
  EXPECT_EQ(track.Call(L"AddArtworkFromFile", {L"Q:\\standin_test\\missing.png"}), E_FAIL);

  // Only the three good pictures were added.
  EXPECT_EQ(track.Child(L"Artwork").Long(L"Count"), 3);
  // Saved in the order they were added, the JPEG with its width and height from the frame header.
  EXPECT_EQ(SavedState()["tracks"][0]["artwork"],
            Json::parse(R"([{"width":64,"height":16,"format":"bmp"},
                            {"width":600,"height":400,"format":"png"},
                            {"width":320,"height":240,"format":"jpeg"}])"));
}

}  // namespace
}  // namespace itunes_test
