// The folder target's playlists step (`libinsert.exe /playlists "<scan root>"` after a run's
// last row): the iPod's history as it is now goes into its export record, then the export
// root gets its "iTunes Library.xml" (every iPod exported into the root, each track once) and
// one "Playlists\<name>.m3u8" per playlist. Each file is written through a temporary file
// renamed over the old one, and only when its content changed.
#pragma once

#include <string>

#include "libinsert/export_setting.h"

namespace libinsert {

// What the step wrote.
struct LibraryExport {
  int exit_code = 0;      // a tunesafe::ToolExit
  std::wstring root;      // the export root
  int files_written = 0;  // library and playlist files whose content changed
};

// The step for the device whose scan root is `scan_root` (ANSI code page, "E:\iPod_Control").
// kToolExitNoSuchFile when it names no device, the export codes when the root cannot be
// written (its path left for the program's message), kToolExitRecordNotWritten when the store
// cannot be written.
LibraryExport ExportLibrary(const std::string& scan_root, const ExportSetting& setting);

// The message at the run's end: where the library went and how to bring it into another
// player; Explorer opens the root when the user says yes.
void TellWhereTheLibraryWent(const std::wstring& root);

}  // namespace libinsert
