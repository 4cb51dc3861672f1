// The folder target: the file in hand copied into the export root under the name the iPod's
// database gives it (folder/media_layout.h), exactly once per iPod track, and recorded in the
// tool's store (folder/export_store.h). The playlists step then writes the root's library file
// and playlists (folder/folder_library.h).
//
// Exactly once: a track already exported is not copied again while its copy is where the record
// says, of the recorded size. A copy the user deleted is copied again, to its recorded name. A
// copy the user renamed or moved within the export root is found again by its bytes (the files
// of its size below the root, outside Playlists, compared with the iPod's file; searched only
// when the recorded name is gone) and the record follows it, so it is not doubled. A file found
// at the name a track is given, byte for byte the iPod's file (a record lost with the store), is
// taken as that track's copy; any other file there keeps its name and the track gets a number.
#pragma once

#include <string>

#include "libinsert/export_setting.h"

namespace libinsert {

// Exports the file named by `path` (ANSI code page, as the command line gives it). The result
// is a tunesafe::ToolExit: kToolExitAdded when the copy is there (made now or before), the
// export codes when the root cannot be written (its path left for the program's message),
// kToolExitNoSuchFile, kToolExitImportFailed for a file that could not be read whole,
// kToolExitRecordNotWritten when the store cannot be written.
int ExportFile(const std::string& path, const ExportSetting& setting);

// Leaves `folder` for the program's message (core/tool_exit_codes.h, kExportFailureFile) and
// returns `exit_code`.
class LocalStore;
int ReportExportFailure(const LocalStore& store, const std::wstring& folder, int exit_code);

}  // namespace libinsert
