// The backup run: every listed file not yet handed over goes to the import tool, in order, and
// after the last one the tool restores the iPod's playlists.
#pragma once

#include <cstdint>
#include <string>

#include "core/media_table.h"
#include "core/ports.h"
#include "core/tool_exit_codes.h"

namespace tunesafe {

// "libinsert.exe " + folder cell + file cell, whole, however long.
std::string BuildToolCommandLine(const std::string& folder_cell, const std::string& file_cell);

// "libinsert.exe /playlists " + the scan root in double quotes.
std::string BuildPlaylistsCommandLine(const std::string& scan_root);

class BackupRunner {
 public:
  // `export_report` names the folder of a failed folder export in its message (none: the
  // message goes without it).
  BackupRunner(MediaTable& table, ProgressSink& progress, MainFields& fields, DriveSystem& drives,
               ProcessLauncher& launcher, Alerts& alerts, ExportReport* export_report = nullptr);
  // Button10Click.
  void RunBackup();

 private:
  // Starts one tool and waits for it; a failed wait sets the error mark and counts as ended.
  ProcessOutcome RunTool(const std::string& command_line);
  // The playlists step; true when the playlists were restored (else its message was shown or
  // the error mark set).
  bool RunPlaylists();
  void RestorePlaylistsOnly();
  // The message that stops the run after a row's tool ended so, or "" to go on.
  std::string StopMessage(const ProcessOutcome& outcome);
  // The message after the playlists step ended so, or "" when there is none to show.
  std::string PlaylistsMessage(const ProcessOutcome& outcome);
  // A folder export's failure, or "": its text, and the failed folder after an empty line.
  std::string ExportMessage(std::uint32_t exit_code);
  static bool FileIsInLibrary(std::uint32_t exit_code);
  static bool IsToolFailure(std::uint32_t exit_code);
  // The messages naming how many files iTunes refused fields of and how many the tool failed
  // on, when there were any.
  void ReportToolFailures();
  bool ScanRootIsFolder();
  // The ends of a run: each reports a failed file first, then closes the progress window and
  // shows the main window again.
  void EndStopped(const std::string& message);
  void End();

  MediaTable& table_;
  ProgressSink& progress_;
  MainFields& fields_;
  DriveSystem& drives_;
  ProcessLauncher& launcher_;
  Alerts& alerts_;
  ExportReport* export_report_;
  // Set when a file of this run may not have reached iTunes whole.
  bool error_mark_ = false;
  // Files of this run on which the tool itself failed (see IsToolFailure): each row is done.
  std::int32_t tool_failures_ = 0;
  // Files of this run of which iTunes refuses some fields for good (kToolExitFieldsRefused).
  std::int32_t refused_files_ = 0;
};

}  // namespace tunesafe
