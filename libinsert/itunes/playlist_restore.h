// Bringing the iPod's playlists into the iTunes library after a run's last row: each playlist
// of the database except the master, smart and podcast ones (On-The-Go included), holding the
// tracks the library now has, in the iPod's order, repeats kept.
#pragma once

#include <chrono>
#include <string>

namespace libinsert {

// Restores the playlists of the device whose scan root is `scan_root` (ANSI code page,
// "E:\iPod_Control"). A playlist this tool made before is made again with the iPod's entries;
// a user's playlist of the same name is left alone and the iPod's is named "<name> (iPod)".
// First it sets what earlier imports of the iPod's tracks left pending (tracks iTunes kept
// locked). Returns a tunesafe::ToolExit: kToolExitAdded when done (also when the device has no
// database or no playlist), kToolExitHistoryPending when iTunes still refused part of a
// history, kToolExitNoITunes when iTunes cannot be reached, kToolExitImportFailed when iTunes
// failed a call, kToolExitRecordNotWritten when the tool's records cannot be written,
// kToolExitNoSuchFile when the scan root names no device.
int RestorePlaylists(const std::string& scan_root,
                     std::chrono::milliseconds connect_limit = std::chrono::seconds(60));

}  // namespace libinsert
