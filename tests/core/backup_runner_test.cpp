#include "core/backup_runner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/core_texts.h"
#include "core/media_table.h"
#include "core/tool_exit_codes.h"
#include "tools/fakes/fake_filesystem.h"
#include "tools/fakes/fake_launcher.h"
#include "tools/fakes/fakes.h"

namespace tunesafe {
namespace {

using testing::CallLog;
using testing::ToolRun;

const std::string kBlue = std::to_string(kClBlue);

// The statuses and messages as the runner hands them over, from the core's text table (whose
// bytes tests/core/core_texts_test.cpp pins).
std::string Status(const char* text) { return std::string("SetStatus ") + text; }
std::string Message(const char* text) { return std::string("Message ") + text; }

const std::string kStarting = Status(kStatusStarting);
const std::string kBackingUp = Status(kStatusBackingUp);
const std::string kAllDone = Message(kMessageAllDone);
const std::string kNoTool = Message(kMessageNoTool);
const std::string kNoITunes = Message(kMessageNoITunes);
const std::string kLostDuringAdd = Message(kMessageLostDuringAdd);
const std::string kRecordNotWritten = Message(kMessageRecordNotWritten);
const std::string kUnreadable = Message(kMessageUnreadable);
const std::string kUnknownError = Message(kMessageUnknownError);
const std::string kCopySettingOff = Message(kMessageCopySettingOff);
const std::string kDeviceGone = Message(kMessageDeviceGone);
const std::string kRestoringPlaylists = Status(kStatusPlaylists);
const std::string kPlaylistsToolFailed = Message(kMessagePlaylistsToolFailed);
const std::string kHistoryPending = Message(kMessageHistoryPending);
const std::string kITunesTooOld = Message(kMessageITunesTooOld);
// The end of a run after iTunes refused fields of `files` files for good.
std::string FieldsRefused(int files) {
  return Message(
      (kMessageFieldsRefusedBefore + std::to_string(files) + kMessageFieldsRefusedAfter).c_str());
}
// The end of a run after the tool failed on `files` files.
std::string ToolFailed(int files) {
  return Message(
      (kMessageToolFailedBefore + std::to_string(files) + kMessageToolFailedAfter).c_str());
}
// The folder a failed export leaves for the message, and each failure's message naming it.
const char kExportFolder[] = "D:\\Users\\Aki\\Music\\Export";
std::string ExportMessage(const char* text) { return Message(text) + "\n\n" + kExportFolder; }
const std::string kExportNotWritable = ExportMessage(kMessageExportNotWritable);
const std::string kExportDiskFull = ExportMessage(kMessageExportDiskFull);
const std::string kExportNameRefused = ExportMessage(kMessageExportNameRefused);

const char kScanRoot[] = "E:\\iPod_Control";
const std::string kProbe = std::string("DirectoryExists ") + kScanRoot;
const std::string kPlaylists = "RunHidden libinsert.exe /playlists \"E:\\iPod_Control\"";
// The end of a run that handed every row over: the playlists call, then the final beep.
const CallLog kPlaylistsAndEnd = {kRestoringPlaylists, kPlaylists, "Beep", "Close", "SetVisible 1"};

// A progress window whose status line fails at a chosen call, counted from 1.
class FailingStatusSink : public testing::FakeProgressSink {
 public:
  using FakeProgressSink::FakeProgressSink;
  void SetStatus(const std::string& text) override {
    FakeProgressSink::SetStatus(text);
    if (++status_calls_ == fail_at) throw std::runtime_error("status line gone");
  }
  int fail_at = 0;

 private:
  int status_calls_ = 0;
};

// A scanned table of 3 music rows then 2 movie rows on a device at E:, and the windows as a
// scan leaves them.
class BackupRunnerTest : public ::testing::Test {
 protected:
  BackupRunnerTest() {
    table_.PrepareTable();
    Scan({"m", "m", "m", "v", "v"});
    fields_.scan_root = kScanRoot;
    drives_.paths[kScanRoot] = testing::FakeDriveSystem::PathKind::kFolder;
    export_report_.folder = kExportFolder;
  }

  // What a scan does to the table and the counters; the log starts empty after it.
  void Scan(const std::vector<std::string>& kinds) {
    table_.ClearTable();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      table_.AppendFile(PathOf(static_cast<int>(i) + 1), kinds[i]);
    }
    table_.SealTable();
    progress_.music = 0;
    progress_.movie = 0;
    for (const std::string& kind : kinds) {
      if (kind == "m") ++progress_.music;
      if (kind == "v") ++progress_.movie;
    }
    progress_.run_flag = 0;
    log_.clear();
  }

  static std::string PathOf(int row) {
    return "E:\\iPod_Control\\Music\\F0" + std::to_string(row) + "\\T" + std::to_string(row) +
           ".m4a";
  }
  static std::string Tool(int row) { return "RunHidden libinsert.exe \"" + PathOf(row) + "\""; }

  // The calls from the start of a run up to the first tool, with the counters at what remains.
  static CallLog Opening(int music_left, int movies_left) {
    return {kStarting,
            "SetCounterColour music " + kBlue,
            "SetCounterColour movie " + kBlue,
            "SetCounter music " + std::to_string(music_left),
            "SetCounter movie " + std::to_string(movies_left),
            "SetRunFlag 1",
            "Show",
            "SetVisible 0"};
  }
  // One row handed over: its tool, its counter, the status line.
  static void AppendRow(CallLog& log, int row, const char* counter) {
    log.push_back(Tool(row));
    if (counter) log.push_back(std::string("StepCounter ") + counter + " -1");
    log.push_back(kBackingUp);
  }
  static void Append(CallLog& log, const CallLog& more) {
    log.insert(log.end(), more.begin(), more.end());
  }
  // A whole run of the five rows from row `first` on.
  static CallLog RunFrom(int first, const CallLog& ending) {
    const int music = first <= 3 ? 4 - first : 0;
    CallLog log = Opening(music, 2 - std::max(first - 4, 0));
    for (int row = first; row <= 5; ++row) AppendRow(log, row, row <= 3 ? "music" : "movie");
    Append(log, ending);
    return log;
  }

  CallLog log_;
  testing::Cp932CodePage cp932_;
  MediaTable table_{cp932_};
  FailingStatusSink progress_{log_};
  testing::FakeMainFields fields_{log_};
  testing::FakeDriveSystem drives_{log_};
  testing::FakeLauncher launcher_{log_, progress_};
  testing::FakeAlerts alerts_{log_};
  testing::FakeExportReport export_report_;
  BackupRunner runner_{table_, progress_, fields_, drives_, launcher_, alerts_, &export_report_};
};

TEST_F(BackupRunnerTest, HandsEveryRowOverOnceInOrderThenRestoresThePlaylists) {
  progress_.music = 7;  // whatever an earlier scan or run left is replaced by what remains
  progress_.movie = -4;
  runner_.RunBackup();
  CallLog expected = Opening(3, 2);
  AppendRow(expected, 1, "music");
  AppendRow(expected, 2, "music");
  AppendRow(expected, 3, "music");
  AppendRow(expected, 4, "movie");
  AppendRow(expected, 5, "movie");
  Append(expected, kPlaylistsAndEnd);
  EXPECT_EQ(log_, expected);
  EXPECT_EQ(progress_.music, 0);
  EXPECT_EQ(progress_.movie, 0);
  EXPECT_EQ(progress_.music_colour, kClBlue);
  EXPECT_EQ(progress_.movie_colour, kClBlue);
  EXPECT_EQ(progress_.run_flag, 1);
  EXPECT_EQ(table_.HandedOver(), 5);
}

TEST_F(BackupRunnerTest, ASecondRunAfterACompleteOneImportsNothingAgain) {
  runner_.RunBackup();
  log_.clear();
  runner_.RunBackup();
  // A notice rather than a failure, but like every message box of the run it comes after a
  // beep, so that it is heard when the window is behind others. No playlists call either.
  EXPECT_EQ(log_, (CallLog{"Beep", kAllDone}));
  EXPECT_EQ(launcher_.calls(), 5 + 1);
  EXPECT_EQ(progress_.music, 0);
  EXPECT_EQ(progress_.movie, 0);

  Scan({"v"});  // a new scan starts the count again
  runner_.RunBackup();
  CallLog expected = Opening(0, 1);
  AppendRow(expected, 1, "movie");
  Append(expected, kPlaylistsAndEnd);
  EXPECT_EQ(log_, expected);
}

TEST_F(BackupRunnerTest, AnEmptyTableDoesNothing) {
  Scan({});
  runner_.RunBackup();
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(launcher_.calls(), 0);
}

TEST_F(BackupRunnerTest, CancelDuringTheFirstRowStopsAfterItsToolAndClosesTheWindow) {
  launcher_.runs[1].user_presses_close = true;
  runner_.RunBackup();
  CallLog expected = Opening(3, 2);
  // The tool ran to its end, so the file is in iTunes: its counter goes down too. The window
  // stayed while the tool ended; the run closes it, and restores no playlist.
  Append(expected,
         {Tool(1), "SetRunFlag 0", "StepCounter music -1", "Beep", "Close", "SetVisible 1"});
  EXPECT_EQ(log_, expected);
  EXPECT_EQ(table_.HandedOver(), 1);
  EXPECT_EQ(progress_.music, 2);
  EXPECT_FALSE(progress_.shown);
  EXPECT_TRUE(fields_.visible);
}

TEST_F(BackupRunnerTest, ACancelDuringTheLastRowLeavesThePlaylistsToTheNextStart) {
  launcher_.runs[5].user_presses_close = true;
  runner_.RunBackup();
  CallLog expected = Opening(3, 2);
  AppendRow(expected, 1, "music");
  AppendRow(expected, 2, "music");
  AppendRow(expected, 3, "music");
  AppendRow(expected, 4, "movie");
  Append(expected,
         {Tool(5), "SetRunFlag 0", "StepCounter movie -1", "Beep", "Close", "SetVisible 1"});
  EXPECT_EQ(log_, expected);
  EXPECT_EQ(table_.HandedOver(), 5);

  // The next start finds no row left, yet the playlists were never restored: the playlists
  // step runs alone, first failing (iTunes gone), then restoring, and one message says all
  // is done. Only then is a start the plain all-done notice.
  const CallLog playlists_only = {kRestoringPlaylists, "SetRunFlag 1", "Show", "SetVisible 0",
                                  kPlaylists};
  launcher_.runs[6].exit_code = kToolExitNoITunes;
  log_.clear();
  runner_.RunBackup();
  CallLog failed = playlists_only;
  Append(failed, {"Beep", kNoITunes, "Close", "SetVisible 1"});
  EXPECT_EQ(log_, failed);

  log_.clear();
  runner_.RunBackup();
  CallLog restored = playlists_only;
  Append(restored, {"Close", "SetVisible 1", "Beep", kAllDone});
  EXPECT_EQ(log_, restored);

  log_.clear();
  runner_.RunBackup();
  EXPECT_EQ(log_, (CallLog{"Beep", kAllDone}));
  EXPECT_EQ(launcher_.calls(), 5 + 2);
}

TEST_F(BackupRunnerTest, ARunAfterACancelResumesAtTheNextRowAndRestoresThePlaylists) {
  launcher_.runs[3].user_presses_close = true;
  runner_.RunBackup();
  EXPECT_EQ(table_.HandedOver(), 3);
  EXPECT_EQ(progress_.music, 0);
  EXPECT_EQ(progress_.movie, 2);

  log_.clear();
  runner_.RunBackup();
  EXPECT_EQ(log_, RunFrom(4, kPlaylistsAndEnd));
  EXPECT_EQ(launcher_.calls(), 5 + 1);  // every file handed over exactly once
}

TEST_F(BackupRunnerTest, CancelIsHonouredAlsoWhenTheWaitFails) {
  // The user pressed the close button and then the wait failed: no further tool is started,
  // and the file whose wait failed is reported.
  launcher_.runs[2] = ToolRun{true, 0, true, true};
  runner_.RunBackup();
  CallLog expected = Opening(3, 2);
  AppendRow(expected, 1, "music");
  Append(expected, {Tool(2), "SetRunFlag 0", "StepCounter music -1", "Beep", kUnreadable, "Beep",
                    "Close", "SetVisible 1"});
  EXPECT_EQ(log_, expected);
  EXPECT_EQ(table_.HandedOver(), 2);
}

TEST_F(BackupRunnerTest, OnlyTheExactKindsStepACounter) {
  Scan({"m", "x", "M", "", "v", "mv"});
  runner_.RunBackup();
  CallLog expected = Opening(1, 1);
  AppendRow(expected, 1, "music");
  AppendRow(expected, 2, nullptr);
  AppendRow(expected, 3, nullptr);
  AppendRow(expected, 4, nullptr);
  AppendRow(expected, 5, "movie");
  AppendRow(expected, 6, nullptr);
  Append(expected, kPlaylistsAndEnd);
  EXPECT_EQ(log_, expected);
  EXPECT_EQ(table_.HandedOver(), 6);
}

// How the tool for the second row ends, and what the run makes of it.
struct RowCase {
  const char* name;
  ToolRun second_row;
  bool device_present;  // whether the scan root is still a folder
  bool probed;          // whether the run looked for the scan root
  std::string stop;     // the message that stops the run and keeps the row; "" goes on
  std::string end;      // the message at the end of a run that went on; "" for none
};

class RowEndTest : public BackupRunnerTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowEndTest, KeepsOrFinishesTheRowAndReportsIt) {
  const RowCase& c = GetParam();
  launcher_.runs[2] = c.second_row;
  if (!c.device_present) drives_.paths.clear();
  runner_.RunBackup();

  CallLog expected = Opening(3, 2);
  AppendRow(expected, 1, "music");
  if (!c.stop.empty()) {
    Append(expected, {Tool(2)});
    if (c.probed) Append(expected, {kProbe});
    Append(expected, {"Beep", c.stop, "Close", "SetVisible 1"});
    EXPECT_EQ(log_, expected);
    EXPECT_EQ(table_.HandedOver(), 1);
    EXPECT_EQ(progress_.music, 2);
    EXPECT_EQ(progress_.movie, 2);

    // Put right, the next run starts with the kept row.
    drives_.paths[kScanRoot] = testing::FakeDriveSystem::PathKind::kFolder;
    log_.clear();
    runner_.RunBackup();
    EXPECT_EQ(log_, RunFrom(2, kPlaylistsAndEnd));
    EXPECT_EQ(table_.HandedOver(), 5);
    return;
  }
  Append(expected, {Tool(2)});
  if (c.probed) Append(expected, {kProbe});
  Append(expected, {"StepCounter music -1", kBackingUp});
  AppendRow(expected, 3, "music");
  AppendRow(expected, 4, "movie");
  AppendRow(expected, 5, "movie");
  Append(expected, {kRestoringPlaylists, kPlaylists});
  if (!c.end.empty()) Append(expected, {"Beep", c.end});
  Append(expected, {"Beep", "Close", "SetVisible 1"});
  EXPECT_EQ(log_, expected);
  EXPECT_EQ(table_.HandedOver(), 5);
  EXPECT_EQ(progress_.music, 0);
  EXPECT_EQ(progress_.movie, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowEndTest,
    ::testing::Values(
        RowCase{"Added", ToolRun{true, kToolExitAdded}, true, false, "", ""},
        RowCase{"ImportFailed", ToolRun{true, kToolExitImportFailed}, true, false, "", kUnreadable},
        RowCase{"OneFileMissing", ToolRun{true, kToolExitNoSuchFile}, true, true, "", kUnreadable},
        RowCase{"DeviceGone", ToolRun{true, kToolExitNoSuchFile}, false, true, kDeviceGone, ""},
        RowCase{"NoITunes", ToolRun{true, kToolExitNoITunes}, true, false, kNoITunes, ""},
        RowCase{"CopySettingOff", ToolRun{true, kToolExitCopySettingOff}, true, false,
                kCopySettingOff, ""},
        RowCase{"LostAfterAdd", ToolRun{true, kToolExitLostAfterAdd}, true, false, kLostDuringAdd,
                ""},
        RowCase{"RecordNotWritten", ToolRun{true, kToolExitRecordNotWritten}, true, false,
                kRecordNotWritten, ""},
        RowCase{"ExportNotWritable", ToolRun{true, kToolExitExportNotWritable}, true, false,
                kExportNotWritable, ""},
        RowCase{"ExportDiskFull", ToolRun{true, kToolExitExportDiskFull}, true, false,
                kExportDiskFull, ""},
        RowCase{"ExportNameRefused", ToolRun{true, kToolExitExportNameRefused}, true, false,
                kExportNameRefused, ""},
        RowCase{"AddTimedOut", ToolRun{true, kToolExitAddTimedOut}, true, false, "", kUnreadable},
        RowCase{"HistoryPending", ToolRun{true, kToolExitHistoryPending}, true, false, "", ""},
        // In the library, some fields refused for good: the row is done and the end counts it.
        RowCase{"FieldsRefused", ToolRun{true, kToolExitFieldsRefused}, true, false, "",
                FieldsRefused(1)},
        RowCase{"ITunesTooOld", ToolRun{true, kToolExitITunesTooOld}, true, false, kITunesTooOld,
                ""},
        // The tool's own failure, however it shows: the row is done and the end counts it.
        RowCase{"ToolFailed", ToolRun{true, kToolExitToolFailed}, true, false, "", ToolFailed(1)},
        RowCase{"Aborted", ToolRun{true, 3}, true, false, "", ToolFailed(1)},
        RowCase{"ExitOne", ToolRun{true, 1}, true, false, "", ToolFailed(1)},
        RowCase{"Crashed", ToolRun{true, 0xC0000005u}, true, false, "", ToolFailed(1)},
        RowCase{"WaitFailed", ToolRun{true, 0, true}, true, false, "", kUnreadable},
        RowCase{"ToolMissing", ToolRun{false}, true, false, kNoTool, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed export whose tool left no folder (its store could not be written either) still
// stops the run with its reason; the row stays.
TEST_F(BackupRunnerTest, AnExportFailureWithoutItsFolderStillStopsWithItsReason) {
  launcher_.runs[1].exit_code = kToolExitExportDiskFull;
  export_report_.folder.clear();
  runner_.RunBackup();
  CallLog expected = Opening(3, 2);
  Append(expected, {Tool(1), "Beep", Message(kMessageExportDiskFull), "Close", "SetVisible 1"});
  EXPECT_EQ(log_, expected);
  EXPECT_EQ(table_.HandedOver(), 0);
}

TEST_F(BackupRunnerTest, ADriveThatCannotBeProbedCountsAsGone) {
  launcher_.runs[1].exit_code = kToolExitNoSuchFile;
  drives_.failing.insert(kScanRoot);
  runner_.RunBackup();
  CallLog expected = Opening(3, 2);
  Append(expected, {Tool(1), kProbe, "Beep", kDeviceGone, "Close", "SetVisible 1"});
  EXPECT_EQ(log_, expected);
  EXPECT_EQ(table_.HandedOver(), 0);
}

// A file that failed is reported however the run ends after it.
struct FailedFileCase {
  const char* name;
  ToolRun second_row;
  CallLog tail;  // the calls after the second row's tool
};

class FailedFileTest : public BackupRunnerTest,
                       public ::testing::WithParamInterface<FailedFileCase> {};

TEST_P(FailedFileTest, IsReportedAtTheEnd) {
  launcher_.runs[1].exit_code = kToolExitImportFailed;
  launcher_.runs[2] = GetParam().second_row;
  runner_.RunBackup();
  CallLog expected = Opening(3, 2);
  AppendRow(expected, 1, "music");
  Append(expected, {Tool(2)});
  Append(expected, GetParam().tail);
  EXPECT_EQ(log_, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, FailedFileTest,
    ::testing::Values(
        FailedFileCase{"Cancelled",
                       ToolRun{true, 0, false, true},
                       {"SetRunFlag 0", "StepCounter music -1", "Beep", kUnreadable, "Beep",
                        "Close", "SetVisible 1"}},
        FailedFileCase{"NoITunes",
                       ToolRun{true, kToolExitNoITunes},
                       {"Beep", kNoITunes, "Beep", kUnreadable, "Close", "SetVisible 1"}},
        FailedFileCase{"ToolMissing",
                       ToolRun{false},
                       {"Beep", kNoTool, "Beep", kUnreadable, "Close", "SetVisible 1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// How the playlists call ends, and what the run makes of it; the rows stay done whatever.
struct PlaylistsCase {
  const char* name;
  ToolRun call;
  CallLog ending;  // the calls after it
};

class PlaylistsEndTest : public BackupRunnerTest,
                         public ::testing::WithParamInterface<PlaylistsCase> {};

TEST_P(PlaylistsEndTest, EndsTheRunWithTheRowsDone) {
  launcher_.runs[6] = GetParam().call;
  runner_.RunBackup();
  CallLog ending = {kRestoringPlaylists, kPlaylists};
  Append(ending, GetParam().ending);
  EXPECT_EQ(log_, RunFrom(1, ending));
  EXPECT_EQ(table_.HandedOver(), 5);
  EXPECT_FALSE(progress_.shown);
  EXPECT_TRUE(fields_.visible);

  // The next start is the all-done notice once the playlists were restored; else it tries the
  // playlists again (the tool, told to by runs[7], now restores them).
  log_.clear();
  runner_.RunBackup();
  const ToolRun& call = GetParam().call;
  // A history still pending is not "restored": the step runs again.
  const bool restored = call.started && call.exit_code == kToolExitAdded;
  CallLog next = {"Beep", kAllDone};
  if (!restored) {
    next = {kRestoringPlaylists, "SetRunFlag 1", "Show",  "SetVisible 0", kPlaylists, "Close",
            "SetVisible 1",      "Beep",         kAllDone};
  }
  EXPECT_EQ(log_, next);
}

const CallLog kUnreadableEnd = {"Beep", kUnreadable, "Beep", "Close", "SetVisible 1"};
const CallLog kNoITunesEnd = {"Beep", kNoITunes, "Beep", "Close", "SetVisible 1"};

INSTANTIATE_TEST_SUITE_P(
    Outcomes, PlaylistsEndTest,
    ::testing::Values(
        PlaylistsCase{"Restored", ToolRun{true, kToolExitAdded}, {"Beep", "Close", "SetVisible 1"}},
        PlaylistsCase{"Failed", ToolRun{true, kToolExitImportFailed}, kUnreadableEnd},
        PlaylistsCase{"NoDatabase", ToolRun{true, kToolExitNoSuchFile}, kUnreadableEnd},
        PlaylistsCase{"TimedOut", ToolRun{true, kToolExitAddTimedOut}, kUnreadableEnd},
        PlaylistsCase{"Crashed",
                      ToolRun{true, 0xC0000005u},
                      {"Beep", kPlaylistsToolFailed, "Beep", "Close", "SetVisible 1"}},
        PlaylistsCase{"Aborted",
                      ToolRun{true, 3},
                      {"Beep", kPlaylistsToolFailed, "Beep", "Close", "SetVisible 1"}},
        PlaylistsCase{"WaitFailed", ToolRun{true, 0, true}, kUnreadableEnd},
        PlaylistsCase{"NoITunes", ToolRun{true, kToolExitNoITunes}, kNoITunesEnd},
        PlaylistsCase{"LostAfterAdd",
                      ToolRun{true, kToolExitLostAfterAdd},
                      {"Beep", kLostDuringAdd, "Beep", "Close", "SetVisible 1"}},
        PlaylistsCase{"RecordNotWritten",
                      ToolRun{true, kToolExitRecordNotWritten},
                      {"Beep", kRecordNotWritten, "Beep", "Close", "SetVisible 1"}},
        PlaylistsCase{"ExportNotWritable",
                      ToolRun{true, kToolExitExportNotWritable},
                      {"Beep", kExportNotWritable, "Beep", "Close", "SetVisible 1"}},
        PlaylistsCase{"ExportDiskFull",
                      ToolRun{true, kToolExitExportDiskFull},
                      {"Beep", kExportDiskFull, "Beep", "Close", "SetVisible 1"}},
        PlaylistsCase{"HistoryPending",
                      ToolRun{true, kToolExitHistoryPending},
                      {"Beep", kHistoryPending, "Beep", "Close", "SetVisible 1"}},
        PlaylistsCase{"ITunesTooOld",
                      ToolRun{true, kToolExitITunesTooOld},
                      {"Beep", kITunesTooOld, "Beep", "Close", "SetVisible 1"}},
        PlaylistsCase{
            "ToolMissing", ToolRun{false}, {"Beep", kNoTool, "Beep", "Close", "SetVisible 1"}},
        PlaylistsCase{"Cancelled",
                      ToolRun{true, kToolExitAdded, false, true},
                      {"SetRunFlag 0", "Beep", "Close", "SetVisible 1"}},
        PlaylistsCase{"FailedThenCancelled",
                      ToolRun{true, kToolExitImportFailed, false, true},
                      {"SetRunFlag 0", "Beep", kUnreadable, "Beep", "Close", "SetVisible 1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackupRunnerTest, TheiTunesMessageOfThePlaylistsCallComesBeforeAFailedFile) {
  launcher_.runs[3].exit_code = kToolExitImportFailed;
  launcher_.runs[6].exit_code = kToolExitNoITunes;
  runner_.RunBackup();
  EXPECT_EQ(log_, RunFrom(1, {kRestoringPlaylists, kPlaylists, "Beep", kNoITunes, "Beep",
                              kUnreadable, "Beep", "Close", "SetVisible 1"}));
}

// Files the tool failed on are counted over the run and named once at its end, before the
// unreadable-data message of a file iTunes refused; a stopped run names them too.
TEST_F(BackupRunnerTest, FilesTheToolFailedOnAreCountedAndNamedAtTheEnd) {
  launcher_.runs[1].exit_code = 3;
  launcher_.runs[2].exit_code = kToolExitImportFailed;
  launcher_.runs[4].exit_code = kToolExitToolFailed;
  runner_.RunBackup();
  EXPECT_EQ(log_, RunFrom(1, {kRestoringPlaylists, kPlaylists, "Beep", ToolFailed(2), "Beep",
                              kUnreadable, "Beep", "Close", "SetVisible 1"}));
  EXPECT_EQ(table_.HandedOver(), 5);

  Scan({"m", "m", "m", "v", "v"});
  launcher_.runs[7].exit_code = 0xC0000409u;  // calls are counted over the launcher's life
  launcher_.runs[8].exit_code = kToolExitNoITunes;
  runner_.RunBackup();
  CallLog expected = Opening(3, 2);
  AppendRow(expected, 1, "music");
  Append(expected, {Tool(2), "Beep", kNoITunes, "Beep", ToolFailed(1), "Close", "SetVisible 1"});
  EXPECT_EQ(log_, expected);
  EXPECT_EQ(table_.HandedOver(), 1);
}

// Files of which iTunes refused fields for good are counted over the run and named once at its
// end, before the files the tool failed on.
TEST_F(BackupRunnerTest, FilesWithFieldsRefusedAreCountedAndNamedAtTheEnd) {
  launcher_.runs[1].exit_code = kToolExitFieldsRefused;
  launcher_.runs[3].exit_code = kToolExitFieldsRefused;
  launcher_.runs[4].exit_code = kToolExitToolFailed;
  runner_.RunBackup();
  EXPECT_EQ(log_, RunFrom(1, {kRestoringPlaylists, kPlaylists, "Beep", FieldsRefused(2), "Beep",
                              ToolFailed(1), "Beep", "Close", "SetVisible 1"}));
  EXPECT_EQ(table_.HandedOver(), 5);
}

TEST_F(BackupRunnerTest, AnErrorOutsideTheToolStepsEndsTheRun) {
  progress_.fail_at = 3;  // the status line after the second row
  runner_.RunBackup();
  CallLog expected = Opening(3, 2);
  AppendRow(expected, 1, "music");
  AppendRow(expected, 2, "music");
  Append(expected, {"Beep", kUnknownError, "Close", "SetVisible 1"});
  EXPECT_EQ(log_, expected);
  EXPECT_EQ(table_.HandedOver(), 2);  // its tool had ended: the file is in iTunes
}

TEST_F(BackupRunnerTest, AnErrorBeforeTheFirstToolStartsNone) {
  progress_.fail_at = 1;
  runner_.RunBackup();
  EXPECT_EQ(log_, (CallLog{kStarting, "Beep", kUnknownError, "Close", "SetVisible 1"}));
  EXPECT_EQ(launcher_.calls(), 0);
  EXPECT_EQ(table_.HandedOver(), 0);
}

TEST_F(BackupRunnerTest, AnErrorFromACounterEndsTheRun) {
  int steps = 0;
  progress_.on_step = [&] {
    if (++steps == 4) throw std::runtime_error("counter gone");
  };
  runner_.RunBackup();
  CallLog expected = Opening(3, 2);
  AppendRow(expected, 1, "music");
  AppendRow(expected, 2, "music");
  AppendRow(expected, 3, "music");
  Append(expected,
         {Tool(4), "StepCounter movie -1", "Beep", kUnknownError, "Close", "SetVisible 1"});
  EXPECT_EQ(log_, expected);
}

TEST_F(BackupRunnerTest, ALongPathIsHandedOverWhole) {
  const std::string folder = "E:\\iPod_Control\\" + std::string(1100, 'a') + "\\";
  table_.ClearTable();
  table_.AppendFile(folder + "\x83\x5C.mp3", "m");  // ソ: a trail byte of 5C in the name
  table_.SealTable();
  runner_.RunBackup();
  const std::string command_line = "libinsert.exe \"" + folder + "\x83\x5C.mp3\"";
  ASSERT_GT(command_line.size(), 1023u);
  EXPECT_EQ(log_.at(8), "RunHidden " + command_line);
  EXPECT_EQ(table_.HandedOver(), 1);
}

TEST(BuildToolCommandLineTest, JoinsTheToolNameAndBothCellsWhole) {
  EXPECT_EQ(BuildToolCommandLine("\"E:\\iPod_Control\\", "a b.mp3\""),
            "libinsert.exe \"E:\\iPod_Control\\a b.mp3\"");
  const std::string folder = "\"E:\\" + std::string(4000, 'x') + "\\";
  EXPECT_EQ(BuildToolCommandLine(folder, "y.mp3\""), "libinsert.exe " + folder + "y.mp3\"");
}

TEST(BuildPlaylistsCommandLineTest, QuotesTheScanRoot) {
  EXPECT_EQ(BuildPlaylistsCommandLine("E:\\iPod_Control"),
            "libinsert.exe /playlists \"E:\\iPod_Control\"");
  EXPECT_EQ(BuildPlaylistsCommandLine("Z:\\iPod_Control"),
            "libinsert.exe /playlists \"Z:\\iPod_Control\"");
}

}  // namespace
}  // namespace tunesafe
