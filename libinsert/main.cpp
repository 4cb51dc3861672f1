// libinsert.exe "<full path>": adds one media file to the iTunes library, with what the iPod's
// database knows about it, and ends when iTunes has finished adding it.
// libinsert.exe /playlists "<scan root>": brings the iPod's playlists into the library.
// Without iTunes (or when libinsert.ini chooses the folder, export_setting.h) the same two
// commands export instead: the file copied into the export root under its database name, and
// at the end the root's library file and playlists, then one message to the user.
// No window of its own; the exit code tells the outcome (core/tool_exit_codes.h). Whatever goes
// wrong inside the tool ends it with kToolExitToolFailed (libinsert/tool_guard.h).
#include <windows.h>

#include "core/tool_exit_codes.h"
#include "libinsert/command_line.h"
#include "libinsert/export_setting.h"
#include "libinsert/folder/folder_export.h"
#include "libinsert/folder/folder_library.h"
#include "libinsert/cover_file.h"
#include "libinsert/itunes/itunes_import.h"
#include "libinsert/itunes/playlist_restore.h"
#include "libinsert/tool_guard.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  libinsert::EndEveryFailureAsToolFailure();
  const int result = libinsert::RunGuarded([] {
    // The covers handed to iTunes by tools that were ended mid-cover go first.
    libinsert::RemoveLeftCovers();
    const libinsert::ToolArguments arguments = libinsert::ParseArguments(GetCommandLineA());
    const libinsert::ExportSetting setting = libinsert::ReadExportSetting();
    if (libinsert::ExportsToFolder(setting)) {
      if (!arguments.playlists) return libinsert::ExportFile(arguments.path, setting);
      const libinsert::LibraryExport exported = libinsert::ExportLibrary(arguments.path, setting);
      if (exported.exit_code == tunesafe::kToolExitAdded) {
        libinsert::TellWhereTheLibraryWent(exported.root);
      }
      return exported.exit_code;
    }
    if (arguments.playlists) return libinsert::RestorePlaylists(arguments.path);
    return libinsert::ImportFile(arguments.path);
  });
  // A thread given up on (an iTunes that hangs mid-call) may still have one.
  libinsert::RemoveOwnCovers();
  return result;
}
