/*
 * Implements the playlist side of the object tree: the library playlist, user playlists, the
 * library source and its playlist collection. Each object holds the shared Library and looks it up
 * again on each call, except PlaylistCollection, which fixes its list of playlist ids when made. A
 * user playlist object knows its playlist only by persistent id. Once that playlist is deleted the
 * object remains, but its calls answer kObjectDeleted. In the collection the library playlist
 * always comes first, ahead of the user playlists.
 */
#include "tests/itunes/standin/playlist_objects.h"

#include <iterator>
#include <utility>
#include <vector>

#include "tests/itunes/standin/operation_status.h"
#include "tests/itunes/standin/standin_config.h"
#include "tests/itunes/standin/standin_log.h"
#include "tests/itunes/standin/text.h"
#include "tests/itunes/standin/track_objects.h"
#include "tests/itunes/standin/variants.h"

namespace itunes_standin {
namespace {

// ライブラリ: the library's name in a Japanese iTunes.
constexpr wchar_t kLibraryName[] = L"\u30e9\u30a4\u30d6\u30e9\u30ea";
// The values that Kind returns for the library and for a user playlist.
constexpr long kLibraryKind = 1;
constexpr long kUserPlaylistKind = 2;

// The fields Search looks in, by its field argument: 0 all, 1 visible, 2 artists, 3 albums,
// 4 composers, 5 song names.
const std::vector<const char*>& SearchedKeys(long field) {
  // Indexed by the field argument, which Search limits to 0 to 5 before calling; 0 and 1 search
  // the same fields here.
  static const std::vector<const char*> keys[] = {
      {"name", "artist", "album", "album_artist", "composer", "genre"},
      {"name", "artist", "album", "album_artist", "composer", "genre"},
      {"artist"},
      {"album"},
      {"composer"},
      {"name"},
  };
  return keys[field];
}

class LibraryPlaylist final : public DispatchObject {
 public:
  explicit LibraryPlaylist(std::shared_ptr<Library> library)
      : DispatchObject(kMembers, std::size(kMembers)), library_(std::move(library)) {}

 protected:
  // The default case is Kind, id 5.
  HRESULT Call(DISPID id, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception) override {
    switch (id) {
      case kAddFile:
        return AddFile(parameters, result, exception);
      case kSearch:
        return Search(parameters, result);
      case kTracks:
        ReturnObject(NewTrackCollection(library_, library_->TrackIds()), result);
        return S_OK;
      case kName:
        ReturnText(kLibraryName, result);
        return S_OK;
      default:
        ReturnLong(kLibraryKind, result);
        return S_OK;
    }
  }

 private:
  static constexpr DISPID kAddFile = 1;
  static constexpr DISPID kSearch = 2;
  static constexpr DISPID kTracks = 3;
  static constexpr DISPID kName = 4;
  static constexpr Member kMembers[] = {
      {L"AddFile", kAddFile, Access::kMethod, 1},
      {L"Search", kSearch, Access::kMethod, 2},
      {L"Tracks", kTracks, Access::kGet},
      {L"Name", kName, Access::kGet},
      {L"Kind", 5, Access::kGet},
  };

  HRESULT AddFile(DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception) {
    std::wstring source;
    if (FAILED(TextArgument(parameters, 0, &source))) return DISP_E_TYPEMISMATCH;
    // kAddFile answers with an automation exception that carries a description. kNoStatus succeeds
    // with no status, so the result stays empty as Invoke initialised it. Otherwise the status
    // object carries out the add.
    switch (Config().failure) {
      case Failure::kAddFile:
        if (exception != nullptr) {
          *exception = EXCEPINFO();
          exception->bstrDescription = SysAllocString(L"The file could not be added.");
          exception->scode = E_FAIL;
        }
        return DISP_E_EXCEPTION;
      case Failure::kNoStatus:
        return S_OK;
      default:
        ReturnObject(NewOperationStatus(library_, std::move(source)), result);
        return S_OK;
    }
  }

  // A track matches when the text is part of one of the searched fields, without regard to
  // case. Nothing found is the null object, not an empty collection.
  HRESULT Search(DISPPARAMS* parameters, VARIANT* result) {
    std::wstring text;
    long field = 0;
    if (FAILED(TextArgument(parameters, 0, &text)) || FAILED(LongArgument(parameters, 1, &field))) {
      return DISP_E_TYPEMISMATCH;
    }
    // Out-of-range fields are refused here so that SearchedKeys never indexes past its table.
    if (field < 0 || field > 5) return E_INVALIDARG;
    const std::wstring wanted = Lowered(text);
    std::vector<long> found;
    for (const long id : library_->TrackIds()) {
      const Json& track = *library_->FindTrack(id);
      for (const char* key : SearchedKeys(field)) {
        // Both sides are lowered, so "beat" matches the artist "The Beatles"; the break adds a
        // track once even when several fields match.
        if (Lowered(TextField(track, key)).find(wanted) != std::wstring::npos) {
          found.push_back(id);
          break;
        }
      }
    }
    // Callers must test for the null object rather than for a Count of 0.
    if (found.empty()) {
      ReturnNothing(result);
    } else {
      ReturnObject(NewTrackCollection(library_, std::move(found)), result);
    }
    return S_OK;
  }

  std::shared_ptr<Library> library_;
};

class UserPlaylist final : public DispatchObject {
 public:
  UserPlaylist(std::shared_ptr<Library> library, std::string persistent_id)
      : DispatchObject(kMembers, std::size(kMembers)),
        library_(std::move(library)),
        persistent_id_(std::move(persistent_id)) {}

  std::string PersistentId() const override {
    // Empty once the playlist is gone from the library, which makes GetITObjectPersistentIDs give
    // E_INVALIDARG.
    return library_->FindPlaylist(persistent_id_) != nullptr ? persistent_id_ : std::string();
  }

 protected:
  HRESULT Call(DISPID id, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO*) override {
    // Looked up on each call, so a playlist deleted through any object answers kObjectDeleted
    // here.
    Json* playlist = library_->FindPlaylist(persistent_id_);
    if (playlist == nullptr) return kObjectDeleted;
    switch (id) {
      case kName:
        ReturnText(TextField(*playlist, "name"), result);
        return S_OK;
      case kKind:
        ReturnLong(kUserPlaylistKind, result);
        return S_OK;
      case kTracks: {
        std::vector<long> ids;
        // Leaves out entries that are not integers or that name tracks no longer in the library.
        for (const Json& entry : (*playlist)["tracks"]) {
          if (entry.is_number_integer() && library_->FindTrack(entry.get<long>()) != nullptr) {
            ids.push_back(entry.get<long>());
          }
        }
        ReturnObject(NewTrackCollection(library_, std::move(ids)), result);
        return S_OK;
      }
      case kAddTrack: {
        // Entries are saved with the next save.
        const DispatchObject* track = ObjectArgument(parameters, 0);
        const long track_id = track != nullptr ? track->TrackId() : 0;
        if (track_id == 0) return E_INVALIDARG;
        (*playlist)["tracks"].push_back(track_id);
        library_->ChangedUnsaved();
        // Answers with a new track object for the added id.
        ReturnObject(NewTrack(library_, track_id), result);
        return S_OK;
      }
      default:
        // The default case is Delete, id 5; the library is saved at once.
        library_->DeletePlaylist(persistent_id_);
        library_->SaveNow();
        return S_OK;
    }
  }

 private:
  static constexpr DISPID kName = 1;
  static constexpr DISPID kKind = 2;
  static constexpr DISPID kTracks = 3;
  static constexpr DISPID kAddTrack = 4;
  static constexpr Member kMembers[] = {
      {L"Name", kName, Access::kGet},     {L"Kind", kKind, Access::kGet},
      {L"Tracks", kTracks, Access::kGet}, {L"AddTrack", kAddTrack, Access::kMethod, 1},
      {L"Delete", 5, Access::kMethod},
  };

  std::shared_ptr<Library> library_;
  std::string persistent_id_;
};

// The library's playlists at the moment they were asked for.
class PlaylistCollection final : public DispatchObject {
 public:
  // The ids are copied here, so playlists made later are missing from this collection and deleted
  // ones are still counted.
  explicit PlaylistCollection(std::shared_ptr<Library> library)
      : DispatchObject(kMembers, std::size(kMembers)),
        library_(std::move(library)),
        ids_(library_->PlaylistIds()) {}

 protected:
  HRESULT Call(DISPID id, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO*) override {
    if (id == kCount) {
      // One more than the user playlists for the library playlist, which is item 1; with two user
      // playlists, Count is 3.
      LogEvent("Count", std::to_wstring(ids_.size() + 1));
      ReturnLong(static_cast<long>(ids_.size() + 1), result);
      return S_OK;
    }
    if (id == kItem) {
      long index = 0;
      if (FAILED(LongArgument(parameters, 0, &index))) return DISP_E_TYPEMISMATCH;
      // Item is 1-based: 1 is the library playlist and k from 2 up is ids_[k - 2], so Item(3) with
      // two user playlists gives ids_[1].
      if (index < 1 || static_cast<size_t>(index) > ids_.size() + 1) return E_INVALIDARG;
      ReturnObject(
          index == 1 ? NewLibraryPlaylist(library_) : NewUserPlaylist(library_, ids_[index - 2]),
          result);
      return S_OK;
    }
    // What remains is ItemByName, id 3.
    std::wstring name;
    if (FAILED(TextArgument(parameters, 0, &name))) return DISP_E_TYPEMISMATCH;
    const std::wstring wanted = Lowered(name);
    // The library's name is checked first and without regard to case.
    if (Lowered(kLibraryName) == wanted) {
      ReturnObject(NewLibraryPlaylist(library_), result);
      return S_OK;
    }
    // The first name match in snapshot order wins; playlists deleted since the snapshot are passed
    // over.
    for (const std::string& playlist_id : ids_) {
      const Json* playlist = library_->FindPlaylist(playlist_id);
      if (playlist != nullptr && Lowered(TextField(*playlist, "name")) == wanted) {
        ReturnObject(NewUserPlaylist(library_, playlist_id), result);
        return S_OK;
      }
    }
    // No match gives the null object.
    ReturnNothing(result);
    return S_OK;
  }

 private:
  static constexpr DISPID kCount = 1;
  static constexpr DISPID kItem = 2;
  static constexpr Member kMembers[] = {
      {L"Count", kCount, Access::kGet, 0, true},
      {L"Item", kItem, Access::kGet, 1},
      {L"ItemByName", 3, Access::kGet, 1},
  };

  std::shared_ptr<Library> library_;
  std::vector<std::string> ids_;
};

class LibrarySource final : public DispatchObject {
 public:
  explicit LibrarySource(std::shared_ptr<Library> library)
      : DispatchObject(kMembers, std::size(kMembers)), library_(std::move(library)) {}

 protected:
  HRESULT Call(DISPID id, DISPPARAMS*, VARIANT* result, EXCEPINFO*) override {
    if (id == kName) {
      ReturnText(kLibraryName, result);
    } else if (id == kKind) {
      ReturnLong(kLibraryKind, result);
    } else {
      // Playlists, id 3: each read makes a new collection with a fresh snapshot.
      ReturnObject(new PlaylistCollection(library_), result);
    }
    return S_OK;
  }

 private:
  static constexpr DISPID kName = 1;
  static constexpr DISPID kKind = 2;
  static constexpr Member kMembers[] = {
      {L"Name", kName, Access::kGet},
      {L"Kind", kKind, Access::kGet},
      {L"Playlists", 3, Access::kGet},
  };

  std::shared_ptr<Library> library_;
};

}  // namespace

// Each object starts with one reference, which ReturnObject passes to the caller's VARIANT.
DispatchObject* NewLibraryPlaylist(std::shared_ptr<Library> library) {
  return new LibraryPlaylist(std::move(library));
}

DispatchObject* NewUserPlaylist(std::shared_ptr<Library> library, std::string persistent_id) {
  return new UserPlaylist(std::move(library), std::move(persistent_id));
}

DispatchObject* NewLibrarySource(std::shared_ptr<Library> library) {
  return new LibrarySource(std::move(library));
}

}  // namespace itunes_standin
