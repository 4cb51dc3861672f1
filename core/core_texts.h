// Every text the core shows or writes, once: the application title, the scan's and the backup's
// statuses and messages. core_texts.cpp holds them as Japanese; the compiler writes them in
// code page 932 (-fexec-charset=CP932), so each is Shift-JIS bytes here.
#pragma once

namespace tunesafe {

// The application title, the caption of the main window and of every message box.
extern const char kApplicationTitle[];

// The media table's header cells of row 0: a blank and half-width katakana.
extern const char kHeaderFolder[];
extern const char kHeaderFile[];

// The device locator's drive field: the prefix before the drive, and the text without one.
extern const char kDriveTextPrefix[];
extern const char kNotConnected[];

// The scan: its status, the count field's unit after the number, and the message after a scan
// that skipped entries no name opens, around their number.
extern const char kScanningStatus[];
extern const char kFilesUnit[];
extern const char kUnnamedBefore[];
extern const char kUnnamedAfter[];

// The settings file's message after its path when it cannot be written.
extern const char kCannotWriteSuffix[];

// The backup run's statuses and messages.
extern const char kStatusStarting[];
extern const char kStatusBackingUp[];
extern const char kStatusPlaylists[];
extern const char kMessageAllDone[];
extern const char kMessageNoTool[];
extern const char kMessageNoITunes[];
extern const char kMessageLostDuringAdd[];
extern const char kMessageRecordNotWritten[];
extern const char kMessageUnreadable[];
extern const char kMessageUnknownError[];
extern const char kMessageCopySettingOff[];
extern const char kMessageDeviceGone[];
// The run's end after files on which the tool failed (ended with a code it does not give for an
// outcome: an exception, an abort, a crash), around their number.
extern const char kMessageToolFailedBefore[];
extern const char kMessageToolFailedAfter[];
// The run's end after files of which iTunes refuses some fields for good, around their number.
extern const char kMessageFieldsRefusedBefore[];
extern const char kMessageFieldsRefusedAfter[];
// iTunes is older than 7.7 (no persistent ids): the run stops.
extern const char kMessageITunesTooOld[];
// The playlists step failed so: it runs again at the next start.
extern const char kMessagePlaylistsToolFailed[];
// The playlists step ended with a history iTunes still refused: it runs again at the next start.
extern const char kMessageHistoryPending[];
// The folder export's failures; the program adds the folder's path on a line of its own.
extern const char kMessageExportNotWritable[];
extern const char kMessageExportDiskFull[];
extern const char kMessageExportNameRefused[];
// The import tool's one message at the end of a folder export: where the library went (the
// folder's path between the first two parts, each part after an empty line) and how to bring
// it into another player, with the question whether to open the folder.
extern const char kMessageExportedBefore[];
extern const char kMessageExportedAfter[];
extern const char kMessageExportedQuestion[];

}  // namespace tunesafe
