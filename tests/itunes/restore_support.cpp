#include "tests/itunes/restore_support.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace itunes_test {
namespace {

// Builds an ID3v2.3 frame: a 4-byte id, a plain big-endian body size, two flag bytes, then an
// encoding byte and the text. For "Kaze" the body is 5 bytes, so the size bytes are 00 00 00 05.
// Empty text gives no frame at all, so the caller can leave that field out.
std::string Frame(const char* id, const std::string& text) {
  if (text.empty()) return {};
  const std::string body = std::string(1, '\0') + text;  // encoding 0: ISO-8859-1
  const size_t size = body.size();
  return std::string(id, 4) + static_cast<char>(size >> 24) + static_cast<char>(size >> 16) +
         static_cast<char>(size >> 8) + static_cast<char>(size) + std::string(2, '\0') + body;
}

std::wstring Wide(const std::string& utf8) { return WideFromUtf8(utf8); }

}  // namespace

std::string Mp3File(const std::string& title, const std::string& artist, const std::string& album,
                    size_t padding) {
  // When all three texts are empty, the file gets no tag header and is only padding.
  const std::string frames = Frame("TIT2", title) + Frame("TPE1", artist) + Frame("TALB", album);
  std::string tag;
  if (!frames.empty()) {
    // The tag size leaves out the 10-byte header and is split 7 bits to a byte. A size of 300
    // becomes 00 00 02 2C, since 300 = 2*128 + 44.
    const size_t size = frames.size();  // synchsafe: 7 bits a byte
    tag = std::string("ID3\x03\x00\x00", 6) + static_cast<char>((size >> 21) & 0x7f) +
          static_cast<char>((size >> 14) & 0x7f) + static_cast<char>((size >> 7) & 0x7f) +
          static_cast<char>(size & 0x7f) + frames;
  }
  // The 0xFF padding gives files of the same content different sizes, so each track can be told
  // apart by its size.
  return tag + std::string(padding, '\xff');
}

// Counts seconds from 1904-01-01 00:00 as whole days times 86400 plus the time of day. No time
// zone is applied.
itdb::MacTime MacTimeOf(int year, int month, int day, int hour, int minute, int second) {
  // Days from 1904-01-01 by the civil calendar.
  auto days_from_civil = [](int y, int m, int d) {
    // Moves January and February to the end of the previous year, so a leap day falls last. Each
    // era is a 400-year cycle of 146097 days, and the result counts days from 1970-01-01. Tracing
    // 1970-01-01: y=1969, era=4, yoe=369, doy=306, doe=135080, giving 584388 + 135080 - 719468 =
    // 0.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
  };
  // Taking the difference in long long keeps days * 86400 from overflowing int.
  const long long days = days_from_civil(year, month, day) - days_from_civil(1904, 1, 1);
  return static_cast<itdb::MacTime>(days * 86400 + hour * 3600 + minute * 60 + second);
}

itdb::Track Song(std::uint32_t id, const SongEntry& song) {
  itdb::Track track;
  track.id = id;
  track.persistent_id = song.persistent_id;
  track.title = song.title;
  track.artist = song.artist;
  track.album = song.album;
  track.track_number = song.track_number;
  track.length_ms = song.length_ms;
  std::u16string location = u":";
  // Turns the path into the iPod's colon form, so "iPod_Control\Music\F00\A.mp3" becomes
  // ":iPod_Control:Music:F00:A.mp3".
  for (const char* c = song.file; *c != '\0'; ++c) location += *c == '\\' ? u':' : char16_t(*c);
  track.location = location;
  return track;
}

itdb::Database RestoreTest::LayOut(const std::vector<SongEntry>& songs,
                                   const std::vector<std::string>& contents,
                                   const itdb::WriterOptions& options) {
  itdb::Database database;
  for (size_t i = 0; i < songs.size(); ++i) {
    // Songs without given contents get untagged bodies padded 64 + i bytes, so every file has its
    // own size.
    const std::string bytes = i < contents.size() ? contents[i] : Mp3File("", "", "", 64 + i);
    AddDeviceFile(songs[i].file, bytes);
    // Track ids start at 1, in the order of the songs.
    database.tracks.push_back(Song(static_cast<std::uint32_t>(i + 1), songs[i]));
    database.tracks.back().size = static_cast<std::uint32_t>(bytes.size());
  }
  WriteDatabase(database, options);
  return database;
}

void RestoreTest::SetUp() {
  ASSERT_EQ(GetACP(), 932u) << "the tests need the Japanese locale (ja_JP.UTF-8)";
  RemoveStandInRegistration();
  std::filesystem::remove_all(kDevice);
  std::filesystem::remove_all(kWork);
  std::filesystem::create_directories(Path(kDevice, "iPod_Control\\iTunes"));
  std::filesystem::create_directories(Path(kWork, "appdata"));
  // The tool these tests run serves iTunes whether or not it is registered (libinsert.ini
  // beside a copy of it): without iTunes it would otherwise export into the Music folder.
  std::filesystem::create_directories(Path(kWork, "tool"));
  // copy_file throws when the target exists; the remove_all of kWork above guarantees it does not.
  std::filesystem::copy_file(Wide(LibinsertExe()), Wide(Path(kWork, "tool\\libinsert.exe")));
  WriteFileBytes(Path(kWork, "tool\\libinsert.ini"), "[Export]\r\nTarget=itunes\r\n");
  registration_.emplace(StandInExe());
}

void RestoreTest::TearDown() {
  registration_.reset();
  run_environment_.clear();
  std::filesystem::remove_all(kDevice);
  std::filesystem::remove_all(kWork);
}

void RestoreTest::AddDeviceFile(const std::string& below_root, const std::string& bytes) {
  const std::filesystem::path path = Wide(Path(kDevice, below_root));
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

void RestoreTest::WriteDatabase(const itdb::Database& database, const itdb::WriterOptions& options,
                                const std::vector<itdb::PlayCount>& play_counts) {
  const std::string folder = Path(kDevice, "iPod_Control\\iTunes\\");
  // The compressed option decides whether the file is named iTunesCDB or iTunesDB.
  WriteFileBytes(folder + (options.compressed ? "iTunesCDB" : "iTunesDB"),
                 itdb::WriteDatabase(database, options));
  if (!play_counts.empty()) {
    WriteFileBytes(folder + "Play Counts", itdb::WritePlayCounts(play_counts, 0x1C));
  }
}

// Each run starts a server of its own, which reads the state file as the test left it. The
// stand-in keeps iTunes' manners: an add takes its time, a new track stays locked for a while
// (its defaults), and every 9th call is rejected as busy.
ProcessResult RestoreTest::Run(const std::string& arguments, const std::wstring& copy,
                               const std::function<bool()>& end_it) {
  EndStandInServers();
  std::vector<std::pair<std::wstring, std::wstring>> variables = {
      {L"ITUNES_STANDIN_BUSY", L"9"},
      {L"ITUNES_STANDIN_LOG", Wide(Path(kWork, "standin.log"))},
      {L"ITUNES_STANDIN_LIBRARY", Wide(Path(kWork, "library"))},
      {L"ITUNES_STANDIN_STATE", Wide(Path(kWork, "state.json"))},
      {L"ITUNES_STANDIN_COPY", copy},
      {L"LOCALAPPDATA", Wide(Path(kWork, "appdata"))}};
  // A test's own variables, such as ITUNES_STANDIN_READONLY, are added after these defaults.
  variables.insert(variables.end(), run_environment_.begin(), run_environment_.end());
  const ScopedEnvironment environment(std::move(variables));
  return RunUntil("\"" + Path(kWork, "tool\\libinsert.exe") + "\" " + arguments, end_it);
}

unsigned long RestoreTest::ImportFile(const std::string& below_root, const std::wstring& copy) {
  // With no end_it the tool runs until it ends by itself; the exit code is returned even when it
  // did not end.
  const ProcessResult result = Run("\"" + Path(kDevice, below_root) + "\"", copy, nullptr);
  EXPECT_TRUE(result.ended) << below_root;
  return result.exit_code;
}

bool RestoreTest::ImportFileEndedWhen(const std::string& below_root,
                                      const std::function<bool()>& end_it) {
  // Returns true only when the tool was stopped from outside.
  return !Run("\"" + Path(kDevice, below_root) + "\"", L"1", end_it).ended;
}

unsigned long RestoreTest::RestorePlaylists() {
  const ProcessResult result =
      Run("/playlists \"" + Path(kDevice, "iPod_Control") + "\"", L"1", nullptr);
  EXPECT_TRUE(result.ended) << "/playlists";
  return result.exit_code;
}

Json RestoreTest::State() const {
  const std::string text = ReadFileBytes(Wide(Path(kWork, "state.json")));
  // An empty read is taken as a library with no tracks and no playlists.
  if (text.empty()) return Json{{"tracks", Json::array()}, {"playlists", Json::array()}};
  return Json::parse(text);
}

void RestoreTest::WriteState(const Json& state) const {
  WriteFileBytes(Path(kWork, "state.json"), state.dump());
}

std::vector<Json> RestoreTest::TracksNamed(const std::string& name) const {
  std::vector<Json> found;
  const Json state = State();
  for (const Json& track : state["tracks"]) {
    // value() lets a track without a name match only the name "".
    if (track.value("name", "") == name) found.push_back(track);
  }
  return found;
}

NamedPlaylists RestoreTest::UserPlaylists() const {
  const Json state = State();
  std::map<long long, std::string> names;
  for (const Json& track : state["tracks"]) names[track["id"].get<long long>()] = track["name"];
  NamedPlaylists playlists;
  for (const Json& playlist : state["playlists"]) {
    std::vector<std::string> entries;
    // operator[] yields "" for an id that no track holds, so such an entry shows as an empty name.
    for (const Json& id : playlist["tracks"]) entries.push_back(names[id.get<long long>()]);
    playlists.emplace_back(playlist["name"].get<std::string>(), entries);
  }
  return playlists;
}

}  // namespace itunes_test
