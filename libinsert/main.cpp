// libinsert.exe "<full path>": adds one media file to the iTunes library, with what the iPod's
// database knows about it, and ends when iTunes has finished adding it.
// libinsert.exe /playlists "<scan root>": brings the iPod's playlists into the library.
// No window of its own; the exit code tells the outcome (core/tool_exit_codes.h). Whatever goes
// wrong inside the tool ends it with kToolExitToolFailed (libinsert/tool_guard.h).
#include <windows.h>

#include "libinsert/command_line.h"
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
    if (arguments.playlists) return libinsert::RestorePlaylists(arguments.path);
    return libinsert::ImportFile(arguments.path);
  });
  // A thread given up on (an iTunes that hangs mid-call) may still have one.
  libinsert::RemoveOwnCovers();
  return result;
}
