#include "core/backup_runner.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace tunesafe {

namespace {

const char kToolName[] = "libinsert.exe ";

// iTunes 起動中です...
const char kStatusStarting[] =
    "iTunes \x8B"
    "N\x93\xAE\x92\x86\x82\xC5\x82\xB7...";

// PC(iTunes)へバックアップ中です...
const char kStatusBackingUp[] =
    "PC(iTunes)\x82\xD6\x83o\x83"
    "b\x83N\x83"
    "A\x83"
    "b\x83v\x92\x86\x82\xC5\x82\xB7...";

// すべてのファイルをバックアップしました。もう一度バックアップするには「更新」を押してください。
const char kMessageAllDone[] =
    "\x82\xB7\x82\xD7\x82\xC4\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xF0\x83o\x83"
    "b\x83N\x83"
    "A\x83"
    "b\x83v\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81"
    "B\x82\xE0\x82\xA4\x88\xEA\x93x\x83o\x83"
    "b\x83N\x83"
    "A\x83"
    "b\x83v\x82\xB7\x82\xE9\x82\xC9\x82\xCD\x81u\x8D"
    "X\x90V\x81v\x82\xF0"
    "\x89\x9F\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81"
    "B";

// libinsert.exe を起動できませんでした。Tunesafe.exe と同じフォルダーに置いてください。
const char kMessageNoTool[] =
    "libinsert.exe \x82\xF0\x8B"
    "N\x93\xAE\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82"
    "\xB5\x82\xBD\x81"
    "BTunesafe.exe \x82\xC6\x93\xAF\x82\xB6\x83t\x83H\x83\x8B\x83_\x81[\x82"
    "\xC9\x92u\x82\xA2\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81"
    "B";

// iTunes に接続できませんでした。iTunes がインストールされているか確認してください。
const char kMessageNoITunes[] =
    "iTunes \x82\xC9\x90\xDA\x91\xB1\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82"
    "\xBD\x81"
    "BiTunes \x82\xAA\x83"
    "C\x83\x93\x83X\x83g\x81[\x83\x8B\x82\xB3\x82\xEA\x82\xC4"
    "\x82\xA2\x82\xE9\x82\xA9\x8A"
    "m\x94"
    "F\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81"
    "B";

// iPod本体から読み取れないデータが含まれていました。iTunesでバックアップ結果をご確認下さい。
const char kMessageUnreadable[] =
    "iPod\x96{\x91\xCC\x82\xA9\x82\xE7\x93\xC7\x82\xDD\x8E\xE6\x82\xEA\x82\xC8\x82\xA2\x83"
    "f\x81["
    "\x83^\x82\xAA\x8A\xDC\x82\xDC\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB5\x82\xBD\x81"
    "BiTunes\x82\xC5\x83o\x83"
    "b\x83N\x83"
    "A\x83"
    "b\x83v\x8C\x8B\x89\xCA\x82\xF0\x82\xB2\x8A"
    "m\x94"
    "F\x89\xBA\x82\xB3\x82\xA2\x81"
    "B";

// 原因が特定できないエラーが生じました。処理を中止します。
const char kMessageUnknownError[] =
    "\x8C\xB4\x88\xF6\x82\xAA\x93\xC1\x92\xE8\x82\xC5\x82\xAB\x82\xC8\x82\xA2\x83G\x83\x89\x81[\x82"
    "\xAA\x90\xB6\x82\xB6\x82\xDC\x82\xB5\x82\xBD\x81"
    "B\x8F\x88\x97\x9D\x82\xF0\x92\x86\x8E~\x82"
    "\xB5\x82\xDC\x82\xB7\x81"
    "B";

// iTunes の設定で「ライブラリへの追加時にファイルを [iTunes Music]
// フォルダにコピーする」にチェックを入れてから、もう一度お試しください。
const char kMessageCopySettingOff[] =
    "iTunes \x82\xCC\x90\xDD\x92\xE8\x82\xC5\x81u\x83\x89\x83"
    "C\x83u\x83\x89\x83\x8A\x82\xD6\x82\xCC\x92\xC7\x89\xC1\x8E\x9E\x82\xC9\x83t\x83@\x83"
    "C\x83\x8B\x82\xF0 [iTunes Music] \x83t\x83H\x83\x8B\x83_\x82\xC9\x83R\x83s\x81[\x82\xB7"
    "\x82\xE9\x81v\x82\xC9\x83`\x83"
    "F\x83"
    "b\x83N\x82\xF0\x93\xFC\x82\xEA\x82\xC4\x82\xA9\x82\xE7\x81"
    "A\x82\xE0\x82\xA4\x88\xEA\x93x\x82\xA8\x8E\x8E\x82\xB5\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81"
    "B";

// iPod が見つかりません。iPod をつなぎ直してから「更新」を押してください。
const char kMessageDeviceGone[] =
    "iPod \x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "BiPod \x82\xF0\x82\xC2\x82\xC8\x82\xAC\x92\xBC\x82\xB5\x82\xC4\x82\xA9\x82\xE7\x81u"
    "\x8DX\x90V\x81v\x82\xF0\x89\x9F\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81"
    "B";

// プレイリストを復元中です...
const char kStatusPlaylists[] =
    "\x83v\x83\x8C\x83"
    "C\x83\x8A\x83X\x83g\x82\xF0\x95\x9C\x8C\xB3\x92\x86\x82\xC5\x82\xB7...";

}  // namespace

std::string BuildToolCommandLine(const std::string& folder_cell, const std::string& file_cell) {
  return kToolName + folder_cell + file_cell;
}

std::string BuildPlaylistsCommandLine(const std::string& scan_root) {
  return std::string(kToolName) + "/playlists \"" + scan_root + "\"";
}

BackupRunner::BackupRunner(MediaTable& table, ProgressSink& progress, MainFields& fields,
                           DriveSystem& drives, ProcessLauncher& launcher, Alerts& alerts)
    : table_(table),
      progress_(progress),
      fields_(fields),
      drives_(drives),
      launcher_(launcher),
      alerts_(alerts) {}

void BackupRunner::RunBackup() {
  const std::int32_t row_count = table_.RowCount();
  if (row_count <= 0) return;
  // iTunes copies every file it is given, so a row handed over once is never handed over
  // again until a new scan has cleared the table.
  const std::int32_t first_row = std::max<std::int32_t>(table_.HandedOver(), 0) + 1;
  if (first_row > row_count) {
    alerts_.Beep();
    alerts_.Message(kMessageAllDone);
    return;
  }

  error_mark_ = false;
  try {
    progress_.SetStatus(kStatusStarting);
    progress_.SetCounterColour(CounterKind::kMusic, kColourBlue);
    progress_.SetCounterColour(CounterKind::kMovie, kColourBlue);
    // The counters show what remains, whatever an earlier run or scan left in them.
    std::int32_t music_left = 0;
    std::int32_t movies_left = 0;
    for (std::int32_t row = first_row; row <= row_count; ++row) {
      const std::string kind = table_.Cell(kKindColumn, row);
      if (kind == kKindMusic) ++music_left;
      if (kind == kKindMovie) ++movies_left;
    }
    progress_.SetCounter(CounterKind::kMusic, music_left);
    progress_.SetCounter(CounterKind::kMovie, movies_left);
    progress_.SetRunFlag(1);
    progress_.Show();
    fields_.SetVisible(false);

    for (std::int32_t row = first_row; row <= row_count; ++row) {
      const ProcessOutcome outcome = RunTool(
          BuildToolCommandLine(table_.Cell(kFolderColumn, row), table_.Cell(kFileColumn, row)));
      if (const char* message = StopMessage(outcome)) {
        // Nothing of this file reached the library for good: the row stays for the next run.
        EndStopped(message);
        return;
      }
      if (outcome.exit_code != kToolExitAdded) error_mark_ = true;

      table_.SetHandedOver(row);
      const std::string kind = table_.Cell(kKindColumn, row);
      if (kind == kKindMusic) {
        progress_.StepCounter(CounterKind::kMusic, -1);
      } else if (kind == kKindMovie) {
        progress_.StepCounter(CounterKind::kMovie, -1);
      }
      // "×" was pressed while the file in hand was imported.
      if (progress_.RunFlag() == 0) {
        End();
        return;
      }
      progress_.SetStatus(kStatusBackingUp);
    }

    // Every row has been handed over: the tool now puts the files into the iPod's playlists.
    progress_.SetStatus(kStatusPlaylists);
    const ProcessOutcome outcome = RunTool(BuildPlaylistsCommandLine(fields_.ScanRoot()));
    if (!outcome.started ||
        (outcome.exit_code == kToolExitNoITunes || outcome.exit_code == kToolExitLostAfterAdd)) {
      // The files are in the library all the same; only the playlists are missing.
      alerts_.Beep();
      alerts_.Message(outcome.started ? kMessageNoITunes : kMessageNoTool);
    } else if (outcome.exit_code != kToolExitAdded) {
      error_mark_ = true;
    }
    End();
  } catch (...) {
    alerts_.Beep();
    alerts_.Message(kMessageUnknownError);
    progress_.Close();
    fields_.SetVisible(true);
  }
}

ProcessOutcome BackupRunner::RunTool(const std::string& command_line) {
  try {
    return launcher_.RunHidden(command_line);
  } catch (...) {
    // The wait failed: the tool may have done its work, so it counts as ended.
    error_mark_ = true;
    ProcessOutcome outcome;
    outcome.started = true;
    outcome.exit_code = kToolExitAdded;
    return outcome;
  }
}

const char* BackupRunner::StopMessage(const ProcessOutcome& outcome) {
  if (!outcome.started) return kMessageNoTool;
  switch (outcome.exit_code) {
    case kToolExitNoITunes:
    case kToolExitLostAfterAdd:  // the tool finds what iTunes took when the row is retried
      return kMessageNoITunes;
    case kToolExitCopySettingOff:
      return kMessageCopySettingOff;
    case kToolExitNoSuchFile:
      // With the scan root gone the device was pulled out, and every file after this one
      // would be missing too; a single missing file on a present device is only marked.
      return ScanRootIsFolder() ? nullptr : kMessageDeviceGone;
    default:
      return nullptr;
  }
}

bool BackupRunner::ScanRootIsFolder() {
  try {
    return drives_.DirectoryExists(fields_.ScanRoot());
  } catch (...) {
    return false;  // a drive that cannot even be probed is as good as gone
  }
}

void BackupRunner::EndStopped(const char* message) {
  alerts_.Beep();
  alerts_.Message(message);
  if (error_mark_) {
    alerts_.Beep();
    alerts_.Message(kMessageUnreadable);
  }
  progress_.Close();
  fields_.SetVisible(true);
}

void BackupRunner::End() {
  if (error_mark_) {
    alerts_.Beep();
    alerts_.Message(kMessageUnreadable);
  }
  alerts_.Beep();
  progress_.Close();
  fields_.SetVisible(true);
}

}  // namespace tunesafe
