#include "libinsert/itunes/itunes_import.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <optional>

#include "core/tool_exit_codes.h"
#include "itdb/track_values.h"
#include "libinsert/described_file.h"
#include "libinsert/file_in_hand.h"
#include "libinsert/itunes/automation.h"
#include "libinsert/itunes/dispatch.h"
#include "libinsert/itunes/history_update.h"
#include "libinsert/itunes/import_record.h"
#include "libinsert/itunes/itunes_session.h"
#include "libinsert/itunes/library_tracks.h"
#include "libinsert/itunes/restore_steps.h"
#include "libinsert/local_store.h"
#include "libinsert/wide_text.h"

namespace libinsert {
namespace {

using namespace tunesafe;

// The file in hand, what the iPod's database says about it (described_file.h), and the iPod
// its history comes from (IpodOfDatabase).
struct FileToImport : DescribedFile {
  std::string ipod_name;
};

// Before AddFile nothing was sent: a lost connection means iTunes could not be reached.
int ExitBeforeAdd(const AutomationError& error) {
  return IsConnectionLost(error.Result()) ? kToolExitNoITunes : kToolExitImportFailed;
}

// After AddFile iTunes may have taken the file: a lost connection is told apart, and the
// retry finds through the record what this try added.
int ExitAfterAdd(const AutomationError& error) {
  return IsConnectionLost(error.Result()) ? kToolExitLostAfterAdd : kToolExitImportFailed;
}

// One import's conversation with iTunes.
class Importer {
 public:
  Importer(IDispatch* application, const SessionSignals& signals, const FileToImport& file,
           const LocalStore& store, const ImportRecord& record, const ImportTimings& timings)
      : application_(application),
        signals_(signals),
        file_(file),
        store_(store),
        record_(record),
        timings_(timings) {}

  int Run() {
    Object library;
    std::optional<ImportEntry> entry;
    try {
      library = GetObject(application_, L"LibraryPlaylist");
      if (!library) return kToolExitNoITunes;
      signals_.reached();
      entry = record_.Find(file_.keys);
      // After a sync with this library the iPod's track carries the library track's persistent
      // id: it is that track, whatever the record says, and its counts include the library's.
      if (file_.ipod && file_.ipod->persistent_id != 0) {
        if (Object track = TrackById(library.Get(), file_.ipod->persistent_id)) {
          const PersistentId id = file_.ipod->persistent_id;
          ImportEntry synced = entry && entry->itunes_id == id ? *entry : EntryOfTrack(id);
          synced.adding_size.reset();
          return BringUpToDate(track.Get(), synced, TrackOrigin::kSynced);
        }
      }
      // An earlier import's track, still in the library.
      if (entry && entry->itunes_id != 0) {
        if (Object track = TrackById(library.Get(), entry->itunes_id)) {
          return BringUpToDate(track.Get(), *entry, TrackOrigin::kImported);
        }
      }
      // An earlier try handed the file over and lost sight of the add: iTunes finished it, or
      // never took it.
      if (entry && entry->adding_size) {
        LostAdd lost;
        if (file_.ipod) lost.names.push_back(Wide(file_.ipod->title));
        lost.names.push_back(file_.base_name);
        lost.size = *entry->adding_size;
        if (file_.ipod) lost.duration_ms = static_cast<long>(file_.ipod->length_ms);
        if (Object track = FindLostAdd(application_, library.Get(), lost, record_, file_.keys)) {
          const PersistentId id = PersistentIdOf(application_, track.Get());
          return Complete(track.Get(), id, AllRestoreSteps());
        }
      }
      // The user's own track of the same song, added before: recorded, and left as it is.
      if (file_.ipod && !file_.ipod->title.empty()) {
        if (const std::optional<PersistentId> same =
                FindSameTrack(application_, library.Get(), *file_.ipod, record_, file_.keys)) {
          return Store(EntryOfTrack(*same)) ? kToolExitAdded : kToolExitRecordNotWritten;
        }
      }
    } catch (const AutomationError& error) {
      return ExitBeforeAdd(error);
    }
    return Add(library.Get());
  }

 private:
  bool Store(const ImportEntry& entry) const { return record_.Store(file_.keys, entry); }

  // The file goes to iTunes. The record says so first, so that whatever happens to this try,
  // the next one looks for what iTunes added before it adds the file again.
  int Add(IDispatch* library) {
    long tracks_before = 0;
    try {
      tracks_before = LibraryTrackCount(library);
    } catch (const AutomationError& error) {
      return ExitBeforeAdd(error);
    }
    if (!Store(ImportEntry{0, file_.size, {}, {}})) return kToolExitRecordNotWritten;
    signals_.add_sent();
    Object track;
    const int added = AddAndWait(library, &track);
    if (added != kToolExitAdded) return added;
    try {
      // AddFile of a file that is already a track's location hands back that track: a track
      // the user added from the iPod before. It is the user's: kept, recorded, left as it is.
      const bool created = LibraryTrackCount(library) > tracks_before;
      const PersistentId id = PersistentIdOf(application_, track.Get());
      // A track that plays the file where it lies would go with the iPod: iTunes did not copy
      // it into its own folder.
      if (PlaysInPlace(file_, GetText(track.Get(), L"Location"))) {
        if (!created) {
          return Store(EntryOfTrack(id)) ? kToolExitAdded : kToolExitRecordNotWritten;
        }
        CallVoid(track.Get(), L"Delete");
        record_.Remove(file_.keys);
        return kToolExitCopySettingOff;
      }
      return Complete(track.Get(), id, AllRestoreSteps());
    } catch (const AutomationError& error) {
      return ExitAfterAdd(error);
    }
  }

  // iTunes adds files in the background: AddFile hands back an operation status that reports
  // InProgress until the add has finished; its Tracks then hold what was added. The wait is
  // bounded by AddTimeLimit. On kToolExitAdded, `added` is the new track.
  int AddAndWait(IDispatch* library, Object* added) {
    Object status;
    try {
      status = CallWithText(library, L"AddFile", file_.path);
    } catch (const AutomationError& error) {
      return ExitAfterAdd(error);
    }
    if (!status) return kToolExitImportFailed;
    try {
      const auto give_up = std::chrono::steady_clock::now() + AddTimeLimit(file_.size, timings_);
      while (GetBool(status.Get(), L"InProgress")) {
        if (std::chrono::steady_clock::now() >= give_up) return kToolExitAddTimedOut;
        Sleep(static_cast<DWORD>(timings_.poll_interval.count()));
      }
      const Object tracks = GetObject(status.Get(), L"Tracks");
      if (!tracks || GetLong(tracks.Get(), L"Count") < 1) return kToolExitImportFailed;
      *added = ItemAt(tracks.Get(), 1);
      return *added ? kToolExitAdded : kToolExitImportFailed;
    } catch (const AutomationError& error) {
      return ExitAfterAdd(error);
    }
  }

  // The file's track is `id`: recorded with `steps` pending, then each step set; what iTunes
  // still refuses stays pending in the record.
  int Complete(IDispatch* track, PersistentId id, std::vector<std::string> steps) {
    ImportEntry entry = EntryOfTrack(id);
    entry.pending = std::move(steps);
    return RunPending(track, std::move(entry));
  }

  // `entry`'s pending steps, each set on `track` (the record first says they are pending);
  // what iTunes still refuses for now stays pending, what it refuses for good is recorded as
  // refused and logged, never tried again. The iPod's history now is recorded as restored.
  int RunPending(IDispatch* track, ImportEntry entry) {
    if (!Store(entry)) return kToolExitRecordNotWritten;
    // Without the database nothing more is known of the file: its steps stay pending for a
    // backup (or the playlists step) that reads it.
    if (entry.pending.empty() || !file_.ipod) return kToolExitAdded;
    RestoreResult result;
    try {
      RestoreSource source{&*file_.ipod, file_.name, file_.device->root, {}};
      source.log = &store_;
      result = RestoreFields(track, source, entry.pending,
                             std::chrono::steady_clock::now() + timings_.lock_wait);
    } catch (const AutomationError& error) {
      return ExitAfterAdd(error);  // the record keeps every step pending
    }
    entry.pending = result.pending;
    entry.refused.insert(entry.refused.end(), result.refused.begin(), result.refused.end());
    entry.restored[file_.ipod_name] = HistoryOf(*file_.ipod);
    LogRefusals(result, file_.path, store_);
    if (!Store(entry)) return kToolExitRecordNotWritten;
    if (!entry.pending.empty()) return kToolExitHistoryPending;
    return result.refused.empty() ? kToolExitAdded : kToolExitFieldsRefused;
  }

  // A later backup: the history the iPod made since is brought up to date first, then what an
  // earlier import left pending is set (so a pending step never hides new plays).
  int BringUpToDate(IDispatch* track, const ImportEntry& entry, TrackOrigin origin) {
    if (!file_.ipod) return kToolExitAdded;
    ImportEntry updated;
    try {
      updated = BringHistoryUpToDate(track, entry, file_.ipod_name, *file_.ipod, origin);
    } catch (const AutomationError& error) {
      return ExitAfterAdd(error);
    }
    if (updated.pending.empty()) {
      return Store(updated) ? kToolExitAdded : kToolExitRecordNotWritten;
    }
    return RunPending(track, std::move(updated));
  }

  static long LibraryTrackCount(IDispatch* library) {
    const Object tracks = GetObject(library, L"Tracks");
    if (!tracks) throw AutomationError(E_FAIL);
    return GetLong(tracks.Get(), L"Count");
  }

  IDispatch* application_;
  const SessionSignals& signals_;
  const FileToImport& file_;
  const LocalStore& store_;
  const ImportRecord& record_;
  const ImportTimings& timings_;
};

}  // namespace

std::chrono::milliseconds AddTimeLimit(unsigned long long size, const ImportTimings& timings) {
  const unsigned long long megabytes = (size + (1 << 20) - 1) >> 20;
  return timings.add_floor + timings.add_per_megabyte * static_cast<long long>(megabytes);
}

int ImportFile(const std::string& path, const ImportTimings& timings) {
  std::optional<FileInHand> in_hand = FileInHandOf(path);
  if (!in_hand) return kToolExitNoSuchFile;
  // Without its record the tool cannot tell a file it added from a new one: nothing is sent.
  const LocalStore store = LocalStore::OfUser();
  if (!store.Usable()) return kToolExitRecordNotWritten;
  DescribedFile described = Describe(std::move(*in_hand), store);
  const std::string ipod_name = IpodOfDatabase(described.database_id);
  const FileToImport file{std::move(described), ipod_name};
  const ImportRecord record(store);
  const auto work_limit = AddTimeLimit(file.size, timings) + timings.lock_wait + timings.call_slack;
  // Copies: a thread given up on may outlive this call.
  return RunWithITunes(
      timings.connect_limit, work_limit,
      [file, store, record, timings](IDispatch* application, const SessionSignals& signals) {
        return Importer(application, signals, file, store, record, timings).Run();
      });
}

}  // namespace libinsert
