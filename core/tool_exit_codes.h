// The exit codes of the import tool libinsert.exe, shared by the tool, Tunesafe.exe and the
// tests: one per outcome of handing one file (or the playlists) to iTunes.
//
// Every code but 0 lies above 100, away from what the C runtime and Windows end a program with
// (an abort or an uncaught exception ends a MinGW program with 3, exit(1) is everywhere, an
// access violation gives 0xC0000005): a code Tunesafe.exe does not know is the tool's own
// failure, never an outcome of the import.
#pragma once

#include <cstdint>

namespace tunesafe {

enum ToolExit : std::uint32_t {
  // The file is in the library: added now, or already there from an earlier import.
  kToolExitAdded = 0,
  // iTunes refused or failed the file. The row is done; the run shows the error mark's message.
  kToolExitImportFailed = 101,
  // The file named on the command line does not exist (or the argument is missing).
  kToolExitNoSuchFile = 102,
  // iTunes could not be reached and nothing was sent. The row stays for the next run.
  kToolExitNoITunes = 103,
  // iTunes' copy setting is off: the added track pointed at the device and was taken out again.
  // The row stays for the next run.
  kToolExitCopySettingOff = 104,
  // iTunes took the file but stopped answering before the add was confirmed. The row stays:
  // a retry cannot add it twice, since the tool finds what an earlier try added.
  kToolExitLostAfterAdd = 105,
  // The add was still in progress when the tool's time limit for this file ran out. iTunes may
  // still finish it: the tool's record says so, and a retry completes that track.
  kToolExitAddTimedOut = 106,
  // The file is in the library and recorded, but iTunes kept part of its history or tags
  // locked past the tool's bound. The row is done: the record keeps the rest as pending, and the
  // playlists step at the run's end (or any later hand-over of the file) sets it. From the
  // playlists step: the playlists are made but a history is still pending; the next start runs
  // the step again.
  kToolExitHistoryPending = 107,
  // The tool's record (%LOCALAPPDATA%\Tunesafe) could not be written, so the file would be
  // added again by the next run. Nothing is counted as done: the row stays for the next run.
  kToolExitRecordNotWritten = 108,
  // The tool itself failed (an exception, memory it could not get): caught at its top. As any
  // code Tunesafe.exe does not know, the row is done and counted as a file the tool failed on.
  kToolExitToolFailed = 109,

  // The folder export (no iTunes, or libinsert.ini chose the folder) could not write into its
  // folder. Nothing half-copied stays under a final name and the row stays for the next run;
  // the tool leaves the folder's path for the program's message (ports.h, ExportReport).
  // The export root, or a folder in it, refuses to be written (no right, read-only, missing).
  kToolExitExportNotWritable = 110,
  // The disk of the export root is full.
  kToolExitExportDiskFull = 111,
  // The file system refused a name the export gave (the disk's own rules, a path too long).
  kToolExitExportNameRefused = 112,

  // The file is in the library and recorded, but iTunes refuses some of its fields for good (a
  // read-only file, a protected purchase): the tool's log names them and the record keeps them
  // as refused, never tried again. The row is done; the run's end says how many files so.
  kToolExitFieldsRefused = 120,
  // iTunes is older than 7.7 and gives no persistent ids, by which the tool knows what it
  // imported: nothing was sent. The run stops with a message of its own; the row stays.
  kToolExitITunesTooOld = 121,
};

// Where a failed folder export leaves the folder it could not write (UTF-8, one line): this
// file in the tool's store, %LOCALAPPDATA%\Tunesafe. Written just before the tool exits with
// one of the export codes above; the program reads it for its message.
constexpr char kExportFailureFile[] = "export-failure.txt";

}  // namespace tunesafe
