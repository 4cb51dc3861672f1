#include "libinsert/itunes/playlist_restore.h"

#include <windows.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/tool_exit_codes.h"
#include "libinsert/device_database.h"
#include "libinsert/device_path.h"
#include "libinsert/itunes/automation.h"
#include "libinsert/itunes/dispatch.h"
#include "libinsert/itunes/history_update.h"
#include "libinsert/itunes/import_record.h"
#include "libinsert/ipod_playlists.h"
#include "libinsert/itunes/itunes_session.h"
#include "libinsert/itunes/library_tracks.h"
#include "libinsert/itunes/playlist_record.h"
#include "libinsert/itunes/restore_steps.h"
#include "libinsert/local_store.h"
#include "libinsert/wide_text.h"

namespace libinsert {
namespace {

using namespace tunesafe;

// How long the tracks that earlier imports left locked are tried again.
constexpr std::chrono::seconds kPendingLockWait{15};

// A record that could not be written ends the restore: what it made would be made again.
struct RecordNotWritten {};

// The whole restore's limit once iTunes answered: an iTunes that hangs mid-call is given up.
constexpr std::chrono::minutes kPlaylistsWorkLimit{30};

// iTunes' answer to an edit of a playlist it takes for deleted.
constexpr HRESULT kObjectDeleted = static_cast<HRESULT>(0xA0040202);
// How often a playlist answered so is fetched again for one edit: some iTunes versions answer so
// while it is still there.
constexpr int kRefetchesPerEdit = 3;

// iTunes' own name for a playlist that has none, in iTunes' language as the name of its library
// shows it: 名称未設定プレイリスト in a Japanese iTunes (ライブラリ), "untitled playlist" in any
// other.
constexpr wchar_t kJapaneseLibrary[] = L"\u30e9\u30a4\u30d6\u30e9\u30ea";
constexpr wchar_t kJapaneseUntitled[] =
    L"\u540d\u79f0\u672a\u8a2d\u5b9a\u30d7\u30ec\u30a4\u30ea\u30b9\u30c8";
constexpr wchar_t kEnglishUntitled[] = L"untitled playlist";

std::wstring UntitledPlaylistName(IDispatch* library) {
  return GetText(library, L"Name") == kJapaneseLibrary ? kJapaneseUntitled : kEnglishUntitled;
}

// The library's tracks, read in one pass: their persistent ids and identities. No track object
// is kept: each is fetched by its persistent id when a playlist needs it and let go when that
// playlist is done, so that iTunes is never kept from quitting by objects the tool holds.
class LibraryIndex {
 public:
  LibraryIndex(IDispatch* application, IDispatch* tracks) : tracks_(tracks) {
    const long count = GetLong(tracks, L"Count");
    for (long i = 1; i <= count; ++i) {
      const Object track = ItemAt(tracks, i);
      if (!track) continue;
      const PersistentId id = PersistentIdOf(application, track.Get());
      const TrackIdentity identity = IdentityOfTrack(track.Get());
      by_identity_.emplace(IdentityText(identity), std::make_pair(identity, id));
      ids_.insert(id);
    }
  }

  // The library's track of `id`, fetched now; empty when it has gone since.
  Object Fetch(PersistentId id) const { return ItemByPersistentId(tracks_, id); }
  bool Holds(PersistentId id) const { return ids_.count(id) != 0; }

  // The library track of the iPod's `track`: the library track of its persistent id (after a
  // sync with this library, the iPod's track is that track); else the one the import record
  // names, if it is still there; else one of the same identity that no import took for another
  // iPod track.
  std::optional<PersistentId> Find(const itdb::Track& track, const ImportRecord& record) const {
    if (track.persistent_id != 0 && Holds(track.persistent_id)) return track.persistent_id;
    const RecordKeys keys = KeysOfIpodTrack(track);
    const std::optional<ImportEntry> entry = record.Find(keys);
    if (entry && entry->itunes_id != 0 && Holds(entry->itunes_id)) return entry->itunes_id;
    if (track.title.empty()) return std::nullopt;
    const TrackIdentity wanted = IdentityOfIpodTrack(track);
    const auto range = by_identity_.equal_range(IdentityText(wanted));
    for (auto it = range.first; it != range.second; ++it) {
      if (SameTrack(it->second.first, wanted) && !record.ClaimedByOther(it->second.second, keys)) {
        return it->second.second;
      }
    }
    return std::nullopt;
  }

 private:
  IDispatch* tracks_;  // the library's tracks, which the restore holds
  std::unordered_set<PersistentId> ids_;
  std::unordered_multimap<std::wstring, std::pair<TrackIdentity, PersistentId>> by_identity_;
};

// A playlist's Kind: the library playlist is 1, a user playlist 2.
constexpr long kUserPlaylist = 2;

// The library source's playlists as they are now (a collection may not follow later changes).
Object PlaylistsOf(IDispatch* source) {
  Object playlists = GetObject(source, L"Playlists");
  if (!playlists) throw AutomationError(E_FAIL);
  return playlists;
}

// The user playlist of `id`, fetched now from the library source's playlists.
Object PlaylistById(IDispatch* source, PersistentId id) {
  const Object playlists = PlaylistsOf(source);
  Object playlist = ItemByPersistentId(playlists.Get(), id);
  if (playlist && GetLong(playlist.Get(), L"Kind") != kUserPlaylist) playlist.Reset();
  return playlist;
}

// A user playlist being filled, known by its persistent id. Some iTunes versions answer an edit
// of a playlist that is still there as if it had been deleted: it is then fetched again by its
// persistent id and the edit made once more. A playlist really gone is not found again.
class PlaylistInHand {
 public:
  PlaylistInHand(IDispatch* source, Object playlist, PersistentId id)
      : source_(source), playlist_(std::move(playlist)), id_(id) {}

  IDispatch* Get() const { return playlist_.Get(); }

  void AddTrack(IDispatch* track) {
    for (int refetched = 0;; ++refetched) {
      try {
        CallWithObject(playlist_.Get(), L"AddTrack", track);
        return;
      } catch (const AutomationError& error) {
        if (error.Result() != kObjectDeleted || refetched == kRefetchesPerEdit) throw;
      }
      playlist_ = PlaylistById(source_, id_);
      if (!playlist_) throw AutomationError(kObjectDeleted);
    }
  }

 private:
  IDispatch* source_;
  Object playlist_;
  PersistentId id_;
};

bool NameTaken(IDispatch* playlists, const std::wstring& name) {
  return static_cast<bool>(CallWithText(playlists, L"ItemByName", name));
}

// The name of a new playlist for the iPod's `name`: the name itself, unless a playlist has it;
// then "<name> (<the iPod's name>)", then with a number.
std::wstring FreeName(IDispatch* source, const std::wstring& name, const std::wstring& ipod) {
  const Object playlists_now = PlaylistsOf(source);
  IDispatch* const playlists = playlists_now.Get();
  if (!NameTaken(playlists, name)) return name;
  std::wstring candidate = name + L" (" + ipod + L")";
  for (int n = 2; NameTaken(playlists, candidate); ++n) {
    candidate = name + L" (" + ipod + L" " + std::to_wstring(n) + L")";
  }
  return candidate;
}

// The persistent ids of the playlist's tracks, in its order.
std::vector<PersistentId> EntriesOf(IDispatch* application, IDispatch* playlist) {
  std::vector<PersistentId> ids;
  const Object tracks = GetObject(playlist, L"Tracks");
  if (!tracks) return ids;
  const long count = GetLong(tracks.Get(), L"Count");
  for (long i = 1; i <= count; ++i) {
    if (const Object track = ItemAt(tracks.Get(), i)) {
      ids.push_back(PersistentIdOf(application, track.Get()));
    }
  }
  return ids;
}

// What the iPod's entries add to a playlist that holds `present`: each entry the playlist does
// not hold as often as the iPod does, in the iPod's order. What the user added stays.
std::vector<PersistentId> MissingEntries(const std::vector<PersistentId>& wanted,
                                         const std::vector<PersistentId>& present) {
  std::unordered_map<PersistentId, int> left;
  for (const PersistentId id : present) ++left[id];
  std::vector<PersistentId> missing;
  for (const PersistentId id : wanted) {
    if (left[id] > 0) {
      --left[id];
    } else {
      missing.push_back(id);
    }
  }
  return missing;
}

// The user playlist named exactly `name` that no record names: the playlist a run made and was
// stopped before it could record it.
Object UnrecordedPlaylistNamed(IDispatch* application, IDispatch* source, const std::wstring& name,
                               const PlaylistRecord& made) {
  const Object playlists_now = PlaylistsOf(source);
  IDispatch* const playlists = playlists_now.Get();
  const long count = GetLong(playlists, L"Count");
  for (long i = 1; i <= count; ++i) {
    Object playlist = ItemAt(playlists, i);
    if (playlist && GetLong(playlist.Get(), L"Kind") == kUserPlaylist &&
        GetText(playlist.Get(), L"Name") == name &&
        !made.Names(PersistentIdOf(application, playlist.Get()))) {
      return playlist;
    }
  }
  return Object();
}

// After the record of the playlists made was found damaged: an unrecorded user playlist named
// as the tool names the iPod's (its name, or "<name> (<the iPod's name>...") that holds exactly
// the iPod's entries, in order. It is the one made before, or one no one could tell from it.
Object SameUnrecordedPlaylist(IDispatch* application, IDispatch* source, const IpodIdentity& ipod,
                              const IpodPlaylist& wanted, const std::vector<PersistentId>& entries,
                              const PlaylistRecord& made) {
  const std::wstring clash = wanted.name + L" (" + ipod.name;
  const Object playlists_now = PlaylistsOf(source);
  IDispatch* const playlists = playlists_now.Get();
  const long count = GetLong(playlists, L"Count");
  for (long i = 1; i <= count; ++i) {
    Object playlist = ItemAt(playlists, i);
    if (!playlist || GetLong(playlist.Get(), L"Kind") != kUserPlaylist) continue;
    const std::wstring name = GetText(playlist.Get(), L"Name");
    if ((name == wanted.name || name.compare(0, clash.size(), clash) == 0) &&
        !made.Names(PersistentIdOf(application, playlist.Get())) &&
        EntriesOf(application, playlist.Get()) == entries) {
      return playlist;
    }
  }
  return Object();
}

// Adds to the playlist what it lacks of `entries`, each track fetched for its add and let go.
void AddMissing(IDispatch* application, const LibraryIndex& index, PlaylistInHand* playlist,
                const std::vector<PersistentId>& entries) {
  for (const PersistentId id : MissingEntries(entries, EntriesOf(application, playlist->Get()))) {
    if (const Object track = index.Fetch(id)) playlist->AddTrack(track.Get());
  }
}

// A playlist this tool made from the iPod's before is brought up to date in place: iTunes has no
// call to insert or reorder, so what is missing is added at its end and nothing is removed. So
// is the library's own playlist that a sync put on the iPod (the iPod's playlist id is its
// persistent id). A playlist it never made (or one the user deleted) is made anew: recorded as
// being made under the name it gets before it is created, so that a run stopped between the two
// finds it by that name and never makes it twice.
void RestoreOne(IDispatch* application, const LibraryIndex& index, IDispatch* source,
                const IpodIdentity& ipod, const IpodPlaylist& wanted,
                const std::vector<PersistentId>& entries, PlaylistRecord* made) {
  if (wanted.persistent_id != 0) {
    if (Object synced = PlaylistById(source, wanted.persistent_id)) {
      PlaylistInHand playlist(source, std::move(synced), wanted.persistent_id);
      AddMissing(application, index, &playlist, entries);
      return;
    }
  }
  const std::optional<MadePlaylist> earlier = made->Find(ipod.key, wanted.source);
  if (earlier && !earlier->being_made) {
    if (Object found = PlaylistById(source, earlier->persistent_id)) {
      PlaylistInHand playlist(source, std::move(found), earlier->persistent_id);
      AddMissing(application, index, &playlist, entries);
      return;
    }
  }
  Object playlist;
  std::wstring name;
  if (earlier && earlier->being_made) {
    name = earlier->name;
    playlist = UnrecordedPlaylistNamed(application, source, name, *made);
  } else if (!earlier && made->WasDamaged()) {
    playlist = SameUnrecordedPlaylist(application, source, ipod, wanted, entries, *made);
    if (playlist) name = GetText(playlist.Get(), L"Name");
  }
  if (!playlist) {
    name = FreeName(source, wanted.name, ipod.name);
    if (!made->Store(ipod.key, wanted.source, MadePlaylist{name, 0, true})) {
      throw RecordNotWritten();
    }
    playlist = CallWithText(application, L"CreatePlaylist", name);
    if (!playlist) throw AutomationError(E_FAIL);
  }
  const PersistentId id = PersistentIdOf(application, playlist.Get());
  if (!made->Store(ipod.key, wanted.source, MadePlaylist{name, id, false})) {
    throw RecordNotWritten();
  }
  PlaylistInHand in_hand(source, std::move(playlist), id);
  AddMissing(application, index, &in_hand, entries);
}

// Sets what earlier imports of the iPod's tracks left pending (iTunes kept the new tracks
// locked), each after bringing the track's history up to date (a pending step never hides new
// plays); true when nothing is left pending.
bool CompletePending(const itdb::Database& database, const std::wstring& root,
                     const LibraryIndex& index, const ImportRecord& record,
                     const LocalStore& store) {
  bool complete = true;
  const auto give_up = std::chrono::steady_clock::now() + kPendingLockWait;
  const std::string ipod_name = IpodOfDatabase(database.id);
  for (const itdb::Track& track : database.tracks) {
    const RecordKeys keys = KeysOfIpodTrack(track);
    const std::optional<ImportEntry> entry = record.Find(keys);
    if (!entry || entry->itunes_id == 0 || entry->pending.empty() ||
        !index.Holds(entry->itunes_id)) {
      continue;
    }
    const Object library_track = index.Fetch(entry->itunes_id);
    if (!library_track) continue;
    ImportEntry updated =
        BringHistoryUpToDate(library_track.Get(), *entry, ipod_name, track, TrackOrigin::kImported);
    if (!record.Store(keys, updated)) throw RecordNotWritten();
    const std::wstring below_root = PathOfLocation(track.location);
    RestoreSource source{&track, FileName(below_root), root, {}};
    source.log = &store;
    const RestoreResult result =
        RestoreFields(library_track.Get(), source, updated.pending, give_up);
    updated.pending = result.pending;
    updated.refused.insert(updated.refused.end(), result.refused.begin(), result.refused.end());
    LogRefusals(result, root + L"\\" + below_root, store);
    if (!record.Store(keys, updated)) throw RecordNotWritten();
    complete = complete && updated.pending.empty();
  }
  return complete;
}

int Restore(IDispatch* application, const SessionSignals& signals, const itdb::Database& database,
            const std::wstring& root, const std::vector<IpodPlaylist>& wanted,
            const LocalStore& store) {
  try {
    const Object library = GetObject(application, L"LibraryPlaylist");
    if (!library) return kToolExitNoITunes;
    signals.reached();
    const Object library_tracks = GetObject(library.Get(), L"Tracks");
    if (!library_tracks) return kToolExitImportFailed;
    const ImportRecord record(store);
    const LibraryIndex index(application, library_tracks.Get());
    const bool history_complete = CompletePending(database, root, index, record, store);
    const Object source = GetObject(application, L"LibrarySource");
    if (!source) return kToolExitImportFailed;
    PlaylistRecord made(store);
    const IpodIdentity ipod = IdentityOf(database);
    const std::wstring untitled = UntitledPlaylistName(library.Get());
    for (IpodPlaylist playlist : wanted) {
      if (playlist.name.empty()) playlist.name = untitled;
      std::vector<PersistentId> entries;
      for (const itdb::Track* track : playlist.entries) {
        if (const std::optional<PersistentId> id = index.Find(*track, record)) {
          entries.push_back(*id);
        }
      }
      if (entries.empty()) continue;  // none of its tracks is in the library
      RestoreOne(application, index, source.Get(), ipod, playlist, entries, &made);
    }
    return history_complete ? kToolExitAdded : kToolExitHistoryPending;
  } catch (const RecordNotWritten&) {
    return kToolExitRecordNotWritten;
  } catch (const AutomationError& error) {
    return IsConnectionLost(error.Result()) ? kToolExitNoITunes : kToolExitImportFailed;
  }
}

}  // namespace

int RestorePlaylists(const std::string& scan_root, std::chrono::milliseconds connect_limit) {
  const std::optional<DevicePath> device = SplitDevicePath(WideFromAnsi(scan_root));
  if (!device) return kToolExitNoSuchFile;
  const DWORD attributes = GetFileAttributesW((device->root + L"\\iPod_Control").c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return kToolExitNoSuchFile;
  }
  const LocalStore store = LocalStore::OfUser();
  itdb::Database database;
  // A device without a database has nothing to restore.
  if (!ReadDeviceDatabase(device->root, store, &database)) return kToolExitAdded;
  std::vector<IpodPlaylist> wanted = PlaylistsToRestore(database);
  if (!store.Usable()) return kToolExitRecordNotWritten;
  // The database moves into the thread, which may outlive this call when iTunes never answers;
  // the entries point into its tracks, whose storage moves along.
  auto shared = std::make_shared<std::pair<itdb::Database, std::vector<IpodPlaylist>>>(
      std::move(database), std::move(wanted));
  return RunWithITunes(
      connect_limit, kPlaylistsWorkLimit,
      [shared, root = device->root, store](IDispatch* application, const SessionSignals& signals) {
        return Restore(application, signals, shared->first, root, shared->second, store);
      });
}

}  // namespace libinsert
