#include "libinsert/itunes_import.h"

#include <windows.h>

#include <optional>

#include "core/tool_exit_codes.h"
#include "libinsert/automation.h"
#include "libinsert/device_database.h"
#include "libinsert/device_path.h"
#include "libinsert/dispatch.h"
#include "libinsert/import_record.h"
#include "libinsert/itunes_session.h"
#include "libinsert/library_tracks.h"
#include "libinsert/local_data.h"
#include "libinsert/wide_text.h"

namespace libinsert {
namespace {

using namespace tunesafe;

// The file in hand and what the iPod's database says about it.
struct FileToImport {
  std::wstring path;  // full
  unsigned long long size = 0;
  std::wstring device_root;         // empty when the file is not on an iPod
  std::optional<itdb::Track> ipod;  // the database's track of the file
  std::string key;                  // its key in the import record
};

// iTunes runs in its own process with its own current folder, so a relative path is made full
// here. Empty when the path names no file.
std::wstring FullPathOfFile(const std::string& path) {
  if (path.empty()) return {};
  const std::wstring wide = WideFromAnsi(path);
  // Paths of any length: the first call tells the size the full path needs.
  const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return {};
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return {};
  full.resize(length);
  const DWORD attributes = GetFileAttributesW(ExtendedLengthPath(full).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return {};
  }
  return full;
}

FileToImport Describe(const std::wstring& full_path, const std::wstring& data_folder) {
  FileToImport file;
  file.path = full_path;
  if (const std::optional<FileStamp> stamp = StampOf(ExtendedLengthPath(full_path))) {
    file.size = stamp->size;
  }
  std::wstring below = full_path;
  if (const std::optional<DevicePath> device = SplitDevicePath(full_path)) {
    file.device_root = device->root;
    below = device->below_root;
    itdb::Track track;
    if (FindDeviceTrack(device->root, below, data_folder, &track) == Lookup::kFound) {
      file.ipod = track;
    }
  }
  file.key = file.ipod ? KeyOfIpodTrack(*file.ipod) : KeyOfLocation(below, file.size);
  return file;
}

// Before AddFile nothing was sent: a lost connection means iTunes could not be reached.
int ExitBeforeAdd(const AutomationError& error) {
  return IsConnectionLost(error.Result()) ? kToolExitNoITunes : kToolExitImportFailed;
}

// After AddFile iTunes may have taken the file: a lost connection is told apart, and the
// retry finds through the record or the tags what this try added.
int ExitAfterAdd(const AutomationError& error) {
  return IsConnectionLost(error.Result()) ? kToolExitLostAfterAdd : kToolExitImportFailed;
}

// True when the file's track is in the library already: recorded by an earlier import and
// still there with the file's size, or a track of the same identity (which is then recorded).
bool AlreadyInLibrary(IDispatch* application, IDispatch* library, const FileToImport& file,
                      const ImportRecord& record) {
  if (const std::optional<PersistentId> recorded = record.Find(file.key)) {
    if (LibraryHoldsTrack(library, *recorded, file.size)) return true;
  }
  if (!file.ipod || file.ipod->title.empty()) return false;
  const std::optional<PersistentId> same = FindSameTrack(application, library, *file.ipod);
  if (!same) return false;
  record.Store(file.key, *same);
  return true;
}

// iTunes adds files in the background: AddFile hands back an operation status that reports
// InProgress until the add has finished; its Tracks then hold what was added. The wait is
// bounded by AddTimeLimit. On kToolExitAdded, `added` is the new track.
int AddAndWait(IDispatch* library, const FileToImport& file, const ImportTimings& timings,
               Object* added) {
  Object status;
  try {
    status = CallWithText(library, L"AddFile", file.path);
  } catch (const AutomationError& error) {
    // Calls refused as busy were never carried out.
    if (IsCallRejected(error.Result())) return kToolExitNoITunes;
    return ExitAfterAdd(error);
  }
  if (!status) return kToolExitImportFailed;
  try {
    const auto give_up = std::chrono::steady_clock::now() + AddTimeLimit(file.size, timings);
    while (GetBool(status.Get(), L"InProgress")) {
      if (std::chrono::steady_clock::now() >= give_up) return kToolExitAddTimedOut;
      Sleep(static_cast<DWORD>(timings.poll_interval.count()));
    }
    const Object tracks = GetObject(status.Get(), L"Tracks");
    if (!tracks || GetLong(tracks.Get(), L"Count") < 1) return kToolExitImportFailed;
    *added = ItemAt(tracks.Get(), 1);
    return *added ? kToolExitAdded : kToolExitImportFailed;
  } catch (const AutomationError& error) {
    return ExitAfterAdd(error);
  }
}

// True when the track plays the file where it was added from: iTunes did not copy it into
// its own folder (its copy setting is off), and the song would go with the iPod.
bool PlaysFromDevice(const std::wstring& location, const FileToImport& file) {
  if (!file.device_root.empty()) return IsBelow(location, file.device_root);
  return FoldAscii(location) == FoldAscii(file.path);
}

int Import(IDispatch* application, const ReachedSignal& reached, const FileToImport& file,
           const ImportRecord& record, const ImportTimings& timings) {
  Object library;
  try {
    library = GetObject(application, L"LibraryPlaylist");
    if (!library) return kToolExitNoITunes;
    reached();
    if (AlreadyInLibrary(application, library.Get(), file, record)) return kToolExitAdded;
  } catch (const AutomationError& error) {
    return ExitBeforeAdd(error);
  }

  Object track;
  const int added = AddAndWait(library.Get(), file, timings, &track);
  library.Reset();
  if (added != kToolExitAdded) return added;
  try {
    if (PlaysFromDevice(GetText(track.Get(), L"Location"), file)) {
      CallVoid(track.Get(), L"Delete");
      return kToolExitCopySettingOff;
    }
    record.Store(file.key, PersistentIdOf(application, track.Get()));
  } catch (const AutomationError& error) {
    return ExitAfterAdd(error);
  }
  if (file.ipod) {
    // The file is in the library and recorded: a history that cannot be set does not undo that.
    try {
      RestoreHistory(track.Get(), *file.ipod);
      RestoreMissingTags(track.Get(), *file.ipod, BaseName(file.path));
    } catch (const AutomationError&) {
    }
  }
  return kToolExitAdded;
}

}  // namespace

std::chrono::milliseconds AddTimeLimit(unsigned long long size, const ImportTimings& timings) {
  const unsigned long long megabytes = (size + (1 << 20) - 1) >> 20;
  return timings.add_floor + timings.add_per_megabyte * static_cast<long long>(megabytes);
}

int ImportFile(const std::string& path, const ImportTimings& timings) {
  const std::wstring full_path = FullPathOfFile(path);
  if (full_path.empty()) return kToolExitNoSuchFile;
  const std::wstring data_folder = DataFolder();
  const FileToImport file = Describe(full_path, data_folder);
  const ImportRecord record(data_folder);
  // Copies: a thread given up on may outlive this call.
  return RunWithITunes(
      timings.connect_limit,
      [file, record, timings](IDispatch* application, const ReachedSignal& reached) {
        return Import(application, reached, file, record, timings);
      });
}

}  // namespace libinsert
