// libinsert.exe run as Tunesafe.exe runs it, against the stand-in iTunes: what the stand-in
// receives and logs, what lands in its library, and the exit code.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/tool_exit_codes.h"
#include "tools/itunes_standin/client/standin_registry.h"
#include "tools/itunes_standin/client/test_support.h"

namespace itunes_test {
namespace {

using Lines = std::vector<std::string>;
using Settings = std::vector<std::pair<std::wstring, std::wstring>>;

// The device folder on the removable test drive, and the stand-in's library and log on the
// fixed one.
constexpr char kDeviceUtf8[] = "Q:\\itunes_test";
constexpr wchar_t kDevice[] = L"Q:\\itunes_test";
constexpr wchar_t kWork[] = L"R:\\itunes_test";
constexpr wchar_t kLibrary[] = L"R:\\itunes_test\\library";
constexpr char kLibraryUtf8[] = "R:\\itunes_test\\library";
constexpr wchar_t kLog[] = L"R:\\itunes_test\\standin.log";
constexpr wchar_t kState[] = L"R:\\itunes_test\\state.json";
// Each run starts from an empty library: the stand-in finds no state file.
constexpr wchar_t kAppData[] = L"R:\\itunes_test\\appdata";
constexpr char kNoState[] = "state-missing\tR:\\itunes_test\\state.json";

// ソ表.mp3 in 音楽: both characters of ソ表 end in the byte 0x5C, the path separator.
constexpr char kSongUtf8[] = "iPod_Control\\音楽\\ソ表.mp3";
constexpr char kSongAnsi[] = "iPod_Control\\\x89\xb9\x8a\x79\\\x83\x5c\x95\x5c.mp3";

class LibinsertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(GetACP(), 932u) << "the tests need the Japanese locale (ja_JP.UTF-8)";
    RemoveStandInRegistration();
    std::filesystem::remove_all(kDevice);
    std::filesystem::remove_all(kWork);
    std::filesystem::create_directories(kWork);
    registration_.emplace(StandInExe());
  }
  void TearDown() override {
    registration_.reset();
    std::filesystem::remove_all(kDevice);
    std::filesystem::remove_all(kWork);
  }

  // Puts a file with `bytes` at `relative_utf8` below the device folder.
  void AddDeviceFile(const std::string& relative_utf8, const std::string& bytes) {
    const std::filesystem::path path =
        WideFromUtf8(std::string(kDeviceUtf8) + "\\" + relative_utf8);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // Runs libinsert.exe with `arguments` (Shift-JIS) and a new stand-in server set up by
  // `settings`, which the tool starts. The logs are compared line by line: an add finishes at
  // once unless the settings say otherwise.
  ProcessResult Run(const std::string& arguments, const Settings& settings = {},
                    const std::string& current_dir = "", const std::string& tool = "") {
    EndStandInServers();
    Settings all = {{L"ITUNES_STANDIN_LOG", kLog},
                    {L"ITUNES_STANDIN_LIBRARY", kLibrary},
                    {L"ITUNES_STANDIN_STATE", kState},
                    {L"ITUNES_STANDIN_ADD_MS", L"0"},
                    {L"LOCALAPPDATA", kAppData}};
    all.insert(all.end(), settings.begin(), settings.end());
    const ScopedEnvironment environment(all);
    return RunToEnd("\"" + (tool.empty() ? LibinsertExe() : tool) + "\" " + arguments, current_dir);
  }

  // A copy of libinsert.exe in the work folder with `setting` as the libinsert.ini beside it.
  static std::string ToolWithSetting(const std::string& setting) {
    const std::filesystem::path folder = std::filesystem::path(kWork) / L"tool";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(WideFromUtf8(LibinsertExe()), folder / L"libinsert.exe",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(folder / L"libinsert.ini", std::ios::binary) << setting;
    return "R:\\itunes_test\\tool\\libinsert.exe";
  }

  static std::string Quoted(const std::string& text) { return "\"" + text + "\""; }
  static std::string DeviceAnsi(const std::string& relative_ansi) {
    return "Q:\\itunes_test\\" + relative_ansi;
  }

  // The stand-in's log without the line that names its process.
  static Lines Log() {
    Lines lines = ReadLines(kLog);
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::string& line) { return line.rfind("pid\t", 0) == 0; }),
                lines.end());
    return lines;
  }
  static void ForgetRun() {
    std::filesystem::remove_all(kLibrary);
    std::filesystem::remove(kLog);
    std::filesystem::remove(kState);
    std::filesystem::remove_all(kAppData);
  }

  // The library's copy of a device file: <library>\<its last folder>\<its name>.
  static std::string CopyUtf8(const std::string& relative_utf8) {
    const size_t name_at = relative_utf8.rfind('\\');
    const size_t folder_at = relative_utf8.rfind('\\', name_at - 1);
    return std::string(kLibraryUtf8) + relative_utf8.substr(folder_at);
  }

  // The log of a run whose add of the device file `relative_utf8` was taken, with `busy_reads`
  // InProgress reads answered true.
  static Lines AddedLog(const std::string& relative_utf8, int busy_reads = 0) {
    Lines lines = {"load",
                   kNoState,
                   "create",
                   "Version",
                   "LibraryPlaylist",
                   "Tracks",
                   "Count\t0",
                   "AddFile\t" + std::string(kDeviceUtf8) + "\\" + relative_utf8};
    lines.insert(lines.end(), busy_reads, "InProgress\t1");
    // The new track: that the library grew by it (not a track it held before), its persistent
    // id for the record and its place (on the device or copied).
    const Lines rest = {"added\t" + CopyUtf8(relative_utf8),
                        "InProgress\t0",
                        "Tracks",
                        "Count\t1",
                        "Item\t1",
                        "Tracks",
                        "Count\t1",
                        "GetITObjectPersistentIDs\tobject",
                        "Location",
                        "unload\t0"};
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
  }

  std::optional<StandInRegistration> registration_;
};

TEST_F(LibinsertTest, AddsTheFileAndReleasesEveryObject) {
  struct Case {
    const char* what;
    const char* relative_utf8;  // the file below the device folder
    std::string arguments;      // Shift-JIS
    std::string current_dir;
  };
  const Case cases[] = {
      {"quoted path with blanks", "iPod_Control\\Music\\F01\\a b c.mp3",
       Quoted(DeviceAnsi("iPod_Control\\Music\\F01\\a b c.mp3")), ""},
      {"Shift-JIS names with trail bytes 0x5C", kSongUtf8, Quoted(DeviceAnsi(kSongAnsi)), ""},
      {"movie in a kana folder", "iPod_Control\\表\\ビデオ.m4v",
       Quoted(DeviceAnsi("iPod_Control\\\x95\x5c\\\x83\x72\x83\x66\x83\x49.m4v")), ""},
      {"unquoted path with blanks", "iPod_Control\\Music\\F02\\x y.m4a",
       DeviceAnsi("iPod_Control\\Music\\F02\\x y.m4a"), ""},
      // iTunes has a current folder of its own: the path it gets must be full.
      {"path relative to the current folder", kSongUtf8, Quoted("\x83\x5c\x95\x5c.mp3"),
       DeviceAnsi("iPod_Control\\\x89\xb9\x8a\x79")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetRun();
    const std::string content = std::string("ID3 ") + c.what;
    AddDeviceFile(c.relative_utf8, content);

    const ProcessResult result = Run(c.arguments, {}, c.current_dir);

    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.exit_code, tunesafe::kToolExitAdded);
    EXPECT_EQ(Log(), AddedLog(c.relative_utf8));
    EXPECT_EQ(ReadFileBytes(WideFromUtf8(CopyUtf8(c.relative_utf8))), content);
  }
}

// iTunes adds in the background; the tool ends only after the add has finished, which the
// stand-in decides and logs at an InProgress read (copying the file into its library there).
TEST_F(LibinsertTest, EndsOnlyAfterTheAddHasFinished) {
  struct Case {
    const char* what;
    Settings settings;
    int busy_reads;  // -1: as many as the delay takes
  };
  const Case cases[] = {
      {"busy for 150 ms", {{L"ITUNES_STANDIN_ADD_MS", L"150"}}, -1},
      {"busy for 400 ms", {{L"ITUNES_STANDIN_ADD_MS", L"400"}}, -1},
  };
  AddDeviceFile(kSongUtf8, "ID3 wait");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetRun();

    const ProcessResult result = Run(Quoted(DeviceAnsi(kSongAnsi)), c.settings);

    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.exit_code, tunesafe::kToolExitAdded);
    const Lines log = Log();
    const int busy_reads =
        c.busy_reads >= 0 ? c.busy_reads
                          : static_cast<int>(std::count(log.begin(), log.end(), "InProgress\t1"));
    EXPECT_EQ(log, AddedLog(kSongUtf8, busy_reads));
  }
}

TEST_F(LibinsertTest, ReportsAnAddThatITunesRefusesOrThatAddsNoTrack) {
  struct Case {
    const char* failure;
    Lines log_after_add_file;
  };
  const Case cases[] = {
      {"addfile", {"unload\t0"}},
      {"nostatus", {"unload\t0"}},
      {"notracks", {"InProgress\t0", "Tracks", "Count\t0", "unload\t0"}},
  };
  AddDeviceFile(kSongUtf8, "ID3 failure");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    ForgetRun();

    const ProcessResult result =
        Run(Quoted(DeviceAnsi(kSongAnsi)), {{L"ITUNES_STANDIN_FAIL", WideFromUtf8(c.failure)}});

    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.exit_code, tunesafe::kToolExitImportFailed);
    Lines expected = {"load",
                      kNoState,
                      "create",
                      "Version",
                      "LibraryPlaylist",
                      "Tracks",
                      "Count\t0",
                      "AddFile\t" + std::string(kDeviceUtf8) + "\\" + kSongUtf8};
    expected.insert(expected.end(), c.log_after_add_file.begin(), c.log_after_add_file.end());
    EXPECT_EQ(Log(), expected);
    EXPECT_FALSE(FileExists(WideFromUtf8(CopyUtf8(kSongUtf8))));
  }
}

// A missing or unusable argument is found before iTunes is started: the stand-in is never
// loaded.
TEST_F(LibinsertTest, RefusesAMissingArgumentOrFileWithoutStartingITunes) {
  AddDeviceFile(kSongUtf8, "ID3");
  const std::string arguments[] = {
      "",
      "   ",
      "\"\"",
      Quoted(DeviceAnsi("iPod_Control\\missing.mp3")),
      Quoted(DeviceAnsi("iPod_Control\\\x89\xb9\x8a\x79")),  // a folder: 音楽
  };
  for (const std::string& argument : arguments) {
    SCOPED_TRACE("arguments: " + argument);
    ForgetRun();

    const ProcessResult result = Run(argument);

    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.exit_code, tunesafe::kToolExitNoSuchFile);
    EXPECT_EQ(Log(), Lines());
  }
}

// Unreachable before anything was sent, and lost after iTunes took the file, are told apart:
// the row stays for the next run either way, but only the first means iTunes is not there.
TEST_F(LibinsertTest, ReportsAnITunesThatCannotBeReached) {
  struct Case {
    const char* what;
    std::optional<std::wstring> server;  // none: "iTunes.Application" is not registered
    Settings settings;
    Lines log;
    unsigned long exit_code = tunesafe::kToolExitNoITunes;
  };
  // Without a setting, no iTunes means the folder export (ExportsWithoutITunes): here the user
  // chose iTunes.
  const std::string itunes_chosen = ToolWithSetting("[Export]\r\nTarget=itunes\r\n");
  const Case cases[] = {
      {"not registered", std::nullopt, {}, {}},
      {"server file missing", L"Z:\\nonexistent\\itunes_standin.exe", {}, {}},
      {"server refuses to start",
       StandInExe(),
       {{L"ITUNES_STANDIN_FAIL", L"create"}},
       {"load", "create-refused", "unload\t0"}},
      {"iTunes quits during the add",
       StandInExe(),
       {{L"ITUNES_STANDIN_FAIL", L"quit"}},
       // iTunes finishes the add on its own before it goes.
       {"load", kNoState, "create", "Version", "LibraryPlaylist", "Tracks", "Count\t0",
        "AddFile\t" + std::string(kDeviceUtf8) + "\\" + kSongUtf8, "added\t" + CopyUtf8(kSongUtf8),
        "disconnected", "unload\t0"},
       tunesafe::kToolExitLostAfterAdd},
  };
  AddDeviceFile(kSongUtf8, "ID3");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetRun();
    registration_.reset();
    if (c.server) registration_.emplace(*c.server);

    const ProcessResult result = Run(Quoted(DeviceAnsi(kSongAnsi)), c.settings, "", itunes_chosen);

    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.exit_code, c.exit_code);
    EXPECT_EQ(Log(), c.log);
  }
}

// Which target serves the file: the folder when no iTunes is registered and the setting leaves
// the choice to the tool, or when the setting chooses it even with iTunes there; iTunes when it
// is chosen, even when it is not there. The folder target never starts iTunes.
TEST_F(LibinsertTest, ExportsWithoutITunesOrWhenTheSettingSaysSo) {
  struct Case {
    const char* what;
    const char* setting;
    bool registered;
    unsigned long exit_code;
    bool exported;
  };
  const Case cases[] = {
      {"auto without iTunes", "[Export]\r\nFolder=R:\\itunes_test\\export\r\n", false,
       tunesafe::kToolExitAdded, true},
      {"folder chosen, iTunes there",
       "\xEF\xBB\xBF[export]\nTARGET = Folder\nfolder=\"R:\\itunes_test\\export\\\"\n", true,
       tunesafe::kToolExitAdded, true},
      {"iTunes chosen, none there",
       "[Export]\r\nTarget=itunes\r\nFolder=R:\\itunes_test\\export\r\n", false,
       tunesafe::kToolExitNoITunes, false},
      {"an unknown target is auto",
       "[Export]\r\nTarget=winamp\r\nFolder=R:\\itunes_test\\export\r\n", false,
       tunesafe::kToolExitAdded, true},
  };
  // The database does not list the file: it goes to the unknown artist's folder under its own
  // name.
  AddDeviceFile("iPod_Control\\Music\\F00\\ABCD.mp3", "ID3 export");
  const std::filesystem::path exported = std::filesystem::path(kWork) / L"export" / L"Music" /
                                         L"Unknown Artist" / L"Unknown Album" / L"ABCD.mp3";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetRun();
    std::filesystem::remove_all(std::filesystem::path(kWork) / L"export");
    registration_.reset();
    if (c.registered) registration_.emplace(StandInExe());

    const ProcessResult result = Run(Quoted(DeviceAnsi("iPod_Control\\Music\\F00\\ABCD.mp3")), {},
                                     "", ToolWithSetting(c.setting));

    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.exit_code, c.exit_code);
    EXPECT_EQ(std::filesystem::exists(exported), c.exported);
    if (c.exported) {
      std::ifstream copy(exported, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), "ID3 export");
      EXPECT_EQ(Log(), Lines());  // iTunes was never started
    }
  }
}

// iTunes refuses calls while it is busy (a dialog open, still starting) and refuses to start
// while it is still closing; such calls were not carried out and are made again.
TEST_F(LibinsertTest, RepeatsCallsThatABusyITunesRefuses) {
  struct Case {
    const char* what;
    Settings settings;
    int position;  // where the refusals come in the log of a taken add
    Lines refusals;
  };
  const Case cases[] = {
      {"calls rejected",
       {{L"ITUNES_STANDIN_REJECT_CALLS", L"3"}},
       3,
       {"rejected\tVersion", "rejected\tVersion", "rejected\tVersion"}},
      {"still closing", {{L"ITUNES_STANDIN_FAIL", L"stopping"}}, 1, {"create-stopping"}},
  };
  AddDeviceFile(kSongUtf8, "ID3 busy");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetRun();

    const ProcessResult result = Run(Quoted(DeviceAnsi(kSongAnsi)), c.settings);

    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.exit_code, tunesafe::kToolExitAdded);
    Lines expected = AddedLog(kSongUtf8);
    expected.insert(expected.begin() + c.position, c.refusals.begin(), c.refusals.end());
    EXPECT_EQ(Log(), expected);
  }
}

}  // namespace
}  // namespace itunes_test
