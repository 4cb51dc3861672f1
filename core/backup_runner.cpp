#include "core/backup_runner.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/core_texts.h"

namespace tunesafe {

namespace {

const char kToolName[] = "libinsert.exe ";

}  // namespace

std::string BuildToolCommandLine(const std::string& folder_cell, const std::string& file_cell) {
  return kToolName + folder_cell + file_cell;
}

std::string BuildPlaylistsCommandLine(const std::string& scan_root) {
  return std::string(kToolName) + "/playlists \"" + scan_root + "\"";
}

BackupRunner::BackupRunner(MediaTable& table, ProgressSink& progress, MainFields& fields,
                           DriveSystem& drives, ProcessLauncher& launcher, Alerts& alerts,
                           ExportReport* export_report)
    : table_(table),
      progress_(progress),
      fields_(fields),
      drives_(drives),
      launcher_(launcher),
      alerts_(alerts),
      export_report_(export_report) {}

void BackupRunner::RunBackup() {
  const std::int32_t row_count = table_.RowCount();
  if (row_count <= 0) return;
  // iTunes copies every file it is given, so a row handed over once is never handed over
  // again until a new scan has cleared the table.
  const std::int32_t first_row = std::max<std::int32_t>(table_.HandedOver(), 0) + 1;
  if (first_row > row_count) {
    // A run cancelled during its last file handed every row over without the playlists.
    if (!table_.PlaylistsRestored()) return RestorePlaylistsOnly();
    alerts_.Beep();
    alerts_.Message(kMessageAllDone);
    return;
  }

  error_mark_ = false;
  tool_failures_ = 0;
  refused_files_ = 0;
  try {
    progress_.SetStatus(kStatusStarting);
    progress_.SetCounterColour(CounterKind::kMusic, kClBlue);
    progress_.SetCounterColour(CounterKind::kMovie, kClBlue);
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
      if (const std::string message = StopMessage(outcome); !message.empty()) {
        // Nothing of this file reached the library for good: the row stays for the next run.
        EndStopped(message);
        return;
      }
      if (IsToolFailure(outcome.exit_code)) {
        ++tool_failures_;
      } else if (!FileIsInLibrary(outcome.exit_code)) {
        error_mark_ = true;
      }
      if (outcome.exit_code == kToolExitFieldsRefused) ++refused_files_;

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
    RunPlaylists();
    End();
  } catch (...) {
    alerts_.Beep();
    alerts_.Message(kMessageUnknownError);
    progress_.Close();
    fields_.SetVisible(true);
  }
}

bool BackupRunner::RunPlaylists() {
  const ProcessOutcome outcome = RunTool(BuildPlaylistsCommandLine(fields_.ScanRoot()));
  if (const std::string message = PlaylistsMessage(outcome); !message.empty()) {
    // The files are in the library all the same; only the playlists are missing.
    alerts_.Beep();
    alerts_.Message(message);
    return false;
  }
  if (!FileIsInLibrary(outcome.exit_code)) {
    error_mark_ = true;
    return false;
  }
  table_.SetPlaylistsRestored(true);
  return true;
}

// The files are all in the library but the playlists are not: the run shows the progress
// window for the playlists step alone, then one message for both.
void BackupRunner::RestorePlaylistsOnly() {
  error_mark_ = false;
  tool_failures_ = 0;
  refused_files_ = 0;
  try {
    progress_.SetStatus(kStatusPlaylists);
    progress_.SetRunFlag(1);
    progress_.Show();
    fields_.SetVisible(false);
    const bool restored = RunPlaylists();
    progress_.Close();
    fields_.SetVisible(true);
    if (restored) {
      alerts_.Beep();
      alerts_.Message(kMessageAllDone);
    } else if (error_mark_) {
      alerts_.Beep();
      alerts_.Message(kMessageUnreadable);
    }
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

// The file is in the library and recorded; a history still pending is completed by the tool at
// the playlists step or at a later hand-over.
bool BackupRunner::FileIsInLibrary(std::uint32_t exit_code) {
  return exit_code == kToolExitAdded || exit_code == kToolExitHistoryPending ||
         exit_code == kToolExitFieldsRefused;
}

// Every code the tool gives for an outcome; anything else (its own failure caught at its top,
// an abort's 3, a crash's exception code) is the tool failing, never an outcome of the import.
bool BackupRunner::IsToolFailure(std::uint32_t exit_code) {
  switch (exit_code) {
    case kToolExitAdded:
    case kToolExitImportFailed:
    case kToolExitNoSuchFile:
    case kToolExitNoITunes:
    case kToolExitCopySettingOff:
    case kToolExitLostAfterAdd:
    case kToolExitAddTimedOut:
    case kToolExitHistoryPending:
    case kToolExitRecordNotWritten:
    case kToolExitExportNotWritable:
    case kToolExitExportDiskFull:
    case kToolExitExportNameRefused:
    case kToolExitFieldsRefused:
    case kToolExitITunesTooOld:
      return false;
    default:
      return true;
  }
}

std::string BackupRunner::ExportMessage(std::uint32_t exit_code) {
  const char* text = nullptr;
  switch (exit_code) {
    case kToolExitExportNotWritable:
      text = kMessageExportNotWritable;
      break;
    case kToolExitExportDiskFull:
      text = kMessageExportDiskFull;
      break;
    case kToolExitExportNameRefused:
      text = kMessageExportNameRefused;
      break;
    default:
      return {};
  }
  std::string folder;
  try {
    if (export_report_) folder = export_report_->FailedFolder();
  } catch (...) {
    folder.clear();  // the message goes without the folder
  }
  return folder.empty() ? std::string(text) : std::string(text) + "\n\n" + folder;
}

std::string BackupRunner::PlaylistsMessage(const ProcessOutcome& outcome) {
  if (!outcome.started) return kMessageNoTool;
  if (std::string message = ExportMessage(outcome.exit_code); !message.empty()) return message;
  if (IsToolFailure(outcome.exit_code)) return kMessagePlaylistsToolFailed;
  switch (outcome.exit_code) {
    // The playlists are made, but a history is still pending: said, and the step runs again at
    // the next start.
    case kToolExitHistoryPending:
      return kMessageHistoryPending;
    case kToolExitNoITunes:
      return kMessageNoITunes;
    case kToolExitITunesTooOld:
      return kMessageITunesTooOld;
    case kToolExitLostAfterAdd:
      return kMessageLostDuringAdd;
    case kToolExitRecordNotWritten:
      return kMessageRecordNotWritten;
    default:
      return {};
  }
}

std::string BackupRunner::StopMessage(const ProcessOutcome& outcome) {
  if (!outcome.started) return kMessageNoTool;
  // Nothing half-copied stays in the folder: the row goes to the next run.
  if (std::string message = ExportMessage(outcome.exit_code); !message.empty()) return message;
  switch (outcome.exit_code) {
    case kToolExitNoITunes:
      return kMessageNoITunes;
    case kToolExitITunesTooOld:
      return kMessageITunesTooOld;
    case kToolExitLostAfterAdd:  // the tool finds what iTunes took when the row is retried
      return kMessageLostDuringAdd;
    case kToolExitRecordNotWritten:
      return kMessageRecordNotWritten;
    case kToolExitCopySettingOff:
      return kMessageCopySettingOff;
    case kToolExitNoSuchFile:
      // With the scan root gone the device was pulled out, and every file after this one
      // would be missing too; a single missing file on a present device is only marked.
      return ScanRootIsFolder() ? "" : kMessageDeviceGone;
    default:
      return {};
  }
}

bool BackupRunner::ScanRootIsFolder() {
  try {
    return drives_.DirectoryExists(fields_.ScanRoot());
  } catch (...) {
    return false;  // a drive that cannot even be probed is as good as gone
  }
}

void BackupRunner::ReportToolFailures() {
  if (refused_files_ != 0) {
    alerts_.Beep();
    alerts_.Message(kMessageFieldsRefusedBefore + std::to_string(refused_files_) +
                    kMessageFieldsRefusedAfter);
  }
  if (tool_failures_ == 0) return;
  alerts_.Beep();
  alerts_.Message(kMessageToolFailedBefore + std::to_string(tool_failures_) +
                  kMessageToolFailedAfter);
}

void BackupRunner::EndStopped(const std::string& message) {
  alerts_.Beep();
  alerts_.Message(message);
  ReportToolFailures();
  if (error_mark_) {
    alerts_.Beep();
    alerts_.Message(kMessageUnreadable);
  }
  progress_.Close();
  fields_.SetVisible(true);
}

void BackupRunner::End() {
  ReportToolFailures();
  if (error_mark_) {
    alerts_.Beep();
    alerts_.Message(kMessageUnreadable);
  }
  alerts_.Beep();
  progress_.Close();
  fields_.SetVisible(true);
}

}  // namespace tunesafe
