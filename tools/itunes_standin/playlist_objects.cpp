/*
 * Serves the library's playlists as dispatch objects, each keeping a shared_ptr to the Library and
 * reading it afresh at every call. LibrarySource hands out a PlaylistCollection, which snapshots
 * the user playlist ids and yields, by index, name or persistent id, the library playlist, the
 * special playlists of kSpecialPlaylists and the user playlists. Each Call switches on the DISPIDs
 * its kMembers table declares. LibraryPlaylist starts adds through StartAdd and searches tracks;
 * UserPlaylist edits the stored playlist and saves at once; SpecialPlaylistObject filters tracks
 * by video_kind and refuses changes. Config() is consulted at each call, so its failure and
 * language settings take effect without new objects.
 */
#include "tools/itunes_standin/playlist_objects.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "tools/itunes_standin/operation_status.h"
#include "tools/itunes_standin/standin_config.h"
#include "tools/itunes_standin/standin_log.h"
#include "tools/itunes_standin/text.h"
#include "tools/itunes_standin/track_objects.h"
#include "tools/itunes_standin/variants.h"

namespace itunes_standin {
namespace {

// Kind values: the library playlist is 1; user and special playlists both report 2.
constexpr long kLibraryKind = 1;
constexpr long kUserPlaylistKind = 2;
// A Search text longer than this gets E_INVALIDARG.
constexpr size_t kLongestSearch = 255;
// Compared with the (high, low) arguments of ItemByPersistentID through SplitPersistentId, like
// the special playlists' ids.
constexpr char kLibraryPersistentId[] = "5354414E44494E00";

// The library's name as iTunes in its language shows it (ライブラリ, Library).
const wchar_t* LibraryName() {
  // Every language other than English gets the Japanese name.
  return Config().language == Language::kEnglish ? L"Library" : L"\u30e9\u30a4\u30d6\u30e9\u30ea";
}

// The special playlists every library has, as iTunes names them in its language, in the order it
// lists them after the library; they are user playlists by kind, told apart by SpecialKind.
struct SpecialPlaylist {
  const wchar_t* japanese_name;
  const wchar_t* english_name;
  long special_kind;
  long video_kind;  // the tracks it shows: those of this VideoKind; -1: none
  const char* persistent_id;

  // Chosen at each call, so a change of Config().language shows in the next Name read.
  const wchar_t* Name() const {
    return Config().language == Language::kEnglish ? english_name : japanese_name;
  }
};
// This order is the collection's: entry i is item 1 + i (0-based), right after the library. The
// special kinds are not in that order (6, 7, 8, 3, 9).
constexpr SpecialPlaylist kSpecialPlaylists[] = {
    {L"\u30df\u30e5\u30fc\u30b8\u30c3\u30af", L"Music", 6, 0, "5354414E44494E06"},  // ミュージック
    {L"\u30e0\u30fc\u30d3\u30fc", L"Movies", 7, 1, "5354414E44494E07"},             // ムービー
    {L"\u30c6\u30ec\u30d3\u756a\u7d44", L"TV Shows", 8, 3, "5354414E44494E08"},  // テレビ番組
    {L"Podcast", L"Podcasts", 3, -1, "5354414E44494E03"},
    {L"\u30aa\u30fc\u30c7\u30a3\u30aa\u30d6\u30c3\u30af", L"Audiobooks", 9, -1,
     "5354414E44494E09"},  // オーディオブック
};

// The fields Search looks in, by its field argument: 0 all, 1 visible, 2 artists, 3 albums,
// 4 composers, 5 song names.
const std::vector<const char*>& SearchedKeys(long field) {
  // Fields 0 and 1 search the same six keys. Indexed by field directly; Search checks the range 0
  // to 5 before calling.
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
  HRESULT Call(DISPID id, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception) override {
    // Kind (DISPID 5) has no case of its own and falls to the default, which answers kLibraryKind.
    switch (id) {
      case kAddFile:
        return AddFile(parameters, result, exception);
      case kSearch:
        return Search(parameters, result);
      case kTracks:
        // Every track of the library, in the library's order at the moment of the call.
        ReturnObject(NewTrackCollection(library_, library_->TrackIds()), result);
        return S_OK;
      case kName:
        ReturnText(LibraryName(), result);
        return S_OK;
      case kSpecialKind:
        // The library playlist is no special playlist, so its SpecialKind is 0.
        ReturnLong(0, result);
        return S_OK;
      default:
        ReturnLong(kLibraryKind, result);
        return S_OK;
    }
  }

  std::string PersistentId() const override { return kLibraryPersistentId; }

 private:
  static constexpr DISPID kAddFile = 1;
  static constexpr DISPID kSearch = 2;
  static constexpr DISPID kTracks = 3;
  static constexpr DISPID kName = 4;
  static constexpr DISPID kSpecialKind = 6;
  static constexpr Member kMembers[] = {
      {L"AddFile", kAddFile, Access::kMethod, 1},
      {L"Search", kSearch, Access::kMethod, 2},
      {L"Tracks", kTracks, Access::kGet},
      {L"Name", kName, Access::kGet},
      {L"Kind", 5, Access::kGet},
      {L"SpecialKind", kSpecialKind, Access::kGet},
  };

  HRESULT AddFile(DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception) {
    std::wstring source;
    // The path is the only argument; anything not text is a type mismatch.
    if (FAILED(TextArgument(parameters, 0, &source))) return DISP_E_TYPEMISMATCH;
    HRESULT refusal = S_OK;
    DispatchObject* status = nullptr;
    // Config().failure imitates iTunes failing: kAddFile raises a dispatch exception, kNoStatus
    // succeeds without setting result, and anything else starts a real add.
    switch (Config().failure) {
      case Failure::kAddFile:
        // The caller may pass no EXCEPINFO; DISP_E_EXCEPTION is returned either way.
        if (exception != nullptr) {
          *exception = EXCEPINFO();
          exception->bstrDescription = SysAllocString(L"The file could not be added.");
          exception->scode = E_FAIL;
        }
        return DISP_E_EXCEPTION;
      case Failure::kNoStatus:
        return S_OK;
      default:
        status = StartAdd(library_, source, &refusal);
        // A refused file, such as a .wma, makes the call fail with StartAdd's error instead of
        // returning an object.
        if (status == nullptr) return refusal;
        ReturnObject(status, result);
        return S_OK;
    }
  }

  // As iTunes searches: the text is split into words, and a track matches when each word is
  // part of one of the searched fields, without regard to case. Nothing found is the null
  // object, not an empty collection; a text longer than iTunes takes is refused.
  HRESULT Search(DISPPARAMS* parameters, VARIANT* result) {
    std::wstring text;
    long field = 0;
    if (FAILED(TextArgument(parameters, 0, &text)) || FAILED(LongArgument(parameters, 1, &field))) {
      return DISP_E_TYPEMISMATCH;
    }
    // The field range matches SearchedKeys' six rows, so its index cannot run past the table.
    if (field < 0 || field > 5 || text.size() > kLongestSearch) return E_INVALIDARG;
    std::vector<std::wstring> words;
    // Words are split on space, tab and the ideographic space; stop > at drops empty words, so "a
    // b" gives "a" and "b".
    for (size_t at = 0; at < text.size();) {
      const size_t end = text.find_first_of(L" \t\u3000", at);
      const size_t stop = end == std::wstring::npos ? text.size() : end;
      if (stop > at) words.push_back(Lowered(text.substr(at, stop - at)));
      at = stop + 1;
    }
    std::vector<long> found;
    for (const long id : library_->TrackIds()) {
      // A text of only separators gives no words, so nothing matches and the null object is
      // returned.
      if (words.empty()) break;
      const Json& track = *library_->FindTrack(id);
      std::vector<std::wstring> fields;
      for (const char* key : SearchedKeys(field)) fields.push_back(Lowered(TextField(track, key)));
      // Each word may match a different field: "love beat" matches a track named "Love Song" by
      // the artist "Beat Crew", but not one where "beat" appears in no searched field.
      const bool all = std::all_of(words.begin(), words.end(), [&](const std::wstring& word) {
        return std::any_of(fields.begin(), fields.end(), [&](const std::wstring& value) {
          return value.find(word) != std::wstring::npos;
        });
      });
      if (all) found.push_back(id);
    }
    if (found.empty()) {
      ReturnNothing(result);
    } else {
      ReturnObject(NewTrackCollection(library_, std::move(found)), result);
    }
    return S_OK;
  }

  std::shared_ptr<Library> library_;
};

// The members of a playlist, the user's or a special one: both answer the same calls, a special
// one refusing every change.
struct PlaylistMembers {
  // DISPIDs shared by UserPlaylist and SpecialPlaylistObject; Delete (5) has no constant and
  // reaches each class's default case.
  static constexpr DISPID kName = 1;
  static constexpr DISPID kKind = 2;
  static constexpr DISPID kTracks = 3;
  static constexpr DISPID kAddTrack = 4;
  static constexpr DISPID kSpecialKind = 6;
  static constexpr Member kMembers[] = {
      {L"Name", kName, Access::kGet},     {L"Kind", kKind, Access::kGet},
      {L"Tracks", kTracks, Access::kGet}, {L"AddTrack", kAddTrack, Access::kMethod, 1},
      {L"Delete", 5, Access::kMethod},    {L"SpecialKind", kSpecialKind, Access::kGet},
  };
};

// Keeps only the persistent id and looks the playlist up at each call, so a playlist deleted by
// any object makes this one answer kObjectDeleted.
class UserPlaylist final : public DispatchObject, private PlaylistMembers {
 public:
  UserPlaylist(std::shared_ptr<Library> library, std::string persistent_id)
      : DispatchObject(kMembers, std::size(kMembers)),
        library_(std::move(library)),
        persistent_id_(std::move(persistent_id)) {}

  std::string PersistentId() const override {
    // Empty once the playlist is no longer in the library.
    return library_->FindPlaylist(persistent_id_) != nullptr ? persistent_id_ : std::string();
  }

 protected:
  HRESULT Call(DISPID id, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO*) override {
    Json* playlist = library_->FindPlaylist(persistent_id_);
    // falsely_deleted_ never resets, so this object keeps answering kObjectDeleted even though the
    // playlist still exists.
    if (playlist == nullptr || falsely_deleted_) return kObjectDeleted;
    // Some iTunes versions take the first edit of a playlist for an edit of a deleted one; the
    // object then stays so, and only the playlist fetched again takes edits.
    if (id == kAddTrack && Config().false_delete && library_->FirstEditOfPlaylist(persistent_id_)) {
      falsely_deleted_ = true;
      LogEvent("falsely-deleted", TextField(*playlist, "name"));
      return kObjectDeleted;
    }
    switch (id) {
      case kName:
        ReturnText(TextField(*playlist, "name"), result);
        return S_OK;
      case kKind:
        ReturnLong(kUserPlaylistKind, result);
        return S_OK;
      case kSpecialKind:
        ReturnLong(0, result);
        return S_OK;
      case kTracks: {
        std::vector<long> ids;
        // Entries that are not integers, or name tracks no longer in the library, are left out of
        // the collection but stay in the stored list.
        for (const Json& entry : (*playlist)["tracks"]) {
          if (entry.is_number_integer() && library_->FindTrack(entry.get<long>()) != nullptr) {
            ids.push_back(entry.get<long>());
          }
        }
        ReturnObject(NewTrackCollection(library_, std::move(ids)), result);
        return S_OK;
      }
      case kAddTrack: {
        const DispatchObject* track = ObjectArgument(parameters, 0);
        // A missing argument, or an object whose TrackId is 0, is refused. The id is appended even
        // if the playlist already holds it.
        const long track_id = track != nullptr ? track->TrackId() : 0;
        if (track_id == 0) return E_INVALIDARG;
        (*playlist)["tracks"].push_back(track_id);
        // Saved at once, so the change is on disk before the call returns.
        library_->SaveNow();
        ReturnObject(NewTrack(library_, track_id), result);
        return S_OK;
      }
      default:
        // Delete: the playlist is removed and saved, and from then on this object's calls find
        // nothing and answer kObjectDeleted.
        library_->DeletePlaylist(persistent_id_);
        library_->SaveNow();
        return S_OK;
    }
  }

 private:
  std::shared_ptr<Library> library_;
  std::string persistent_id_;
  bool falsely_deleted_ = false;
};

// A special playlist: it shows the library's tracks of its kind and refuses every change.
class SpecialPlaylistObject final : public DispatchObject, private PlaylistMembers {
 public:
  // playlist_ refers into kSpecialPlaylists, which is static, so the reference stays valid as long
  // as the object does.
  SpecialPlaylistObject(std::shared_ptr<Library> library, const SpecialPlaylist& playlist)
      : DispatchObject(kMembers, std::size(kMembers)),
        library_(std::move(library)),
        playlist_(playlist) {}

  std::string PersistentId() const override { return playlist_.persistent_id; }

 protected:
  HRESULT Call(DISPID id, DISPPARAMS*, VARIANT* result, EXCEPINFO*) override {
    switch (id) {
      case kName:
        ReturnText(playlist_.Name(), result);
        return S_OK;
      case kKind:
        ReturnLong(kUserPlaylistKind, result);
        return S_OK;
      case kSpecialKind:
        ReturnLong(playlist_.special_kind, result);
        return S_OK;
      case kTracks: {
        std::vector<long> ids;
        for (const long track_id : library_->TrackIds()) {
          // Each library track is checked, and only those whose video_kind number equals this
          // playlist's are shown.
          if (NumberField(*library_->FindTrack(track_id), "video_kind") == playlist_.video_kind) {
            ids.push_back(track_id);
          }
        }
        ReturnObject(NewTrackCollection(library_, std::move(ids)), result);
        return S_OK;
      }
      default:  // AddTrack, Delete
        // kObjectLocked is returned and nothing in the library changes.
        return kObjectLocked;
    }
  }

 private:
  std::shared_ptr<Library> library_;
  const SpecialPlaylist& playlist_;
};

// The library's playlists at the moment they were asked for: the library playlist, the special
// playlists, then the user playlists in the library's order.
class PlaylistCollection final : public DispatchObject {
 public:
  // ids_ is the snapshot: playlists made later are not in it, and one deleted later still counts
  // until looked up.
  explicit PlaylistCollection(std::shared_ptr<Library> library)
      : DispatchObject(kMembers, std::size(kMembers)),
        library_(std::move(library)),
        ids_(library_->PlaylistIds()) {}

 protected:
  HRESULT Call(DISPID id, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO*) override {
    // One library playlist, the special ones and the snapshot's user playlists: with two user
    // playlists, 1 + 5 + 2 = 8.
    const size_t count = 1 + std::size(kSpecialPlaylists) + ids_.size();
    if (id == kCount) {
      LogEvent("Count", std::to_wstring(count));
      ReturnLong(static_cast<long>(count), result);
      return S_OK;
    }
    if (id == kItem) {
      long index = 0;
      if (FAILED(LongArgument(parameters, 0, &index))) return DISP_E_TYPEMISMATCH;
      // Item is 1-based: 1 is the library, 2 to 6 the special playlists, 7 onward the user
      // playlists.
      if (index < 1 || static_cast<size_t>(index) > count) return E_INVALIDARG;
      ReturnObject(Item(static_cast<size_t>(index - 1)), result);
      return S_OK;
    }
    // Any other DISPID here is ItemByName (3).
    if (id == kItemByPersistentId) return ItemByPersistentId(parameters, result);
    // The first playlist of the name, in the collection's order: a user playlist that has the
    // name of a special one is not found by name.
    std::wstring name;
    if (FAILED(TextArgument(parameters, 0, &name))) return DISP_E_TYPEMISMATCH;
    const std::wstring wanted = Lowered(name);
    // Both sides are lowered, so case is ignored; only the name in the current language is found.
    if (Lowered(LibraryName()) == wanted) {
      ReturnObject(Item(0), result);
      return S_OK;
    }
    for (size_t i = 0; i < std::size(kSpecialPlaylists); ++i) {
      if (Lowered(kSpecialPlaylists[i].Name()) == wanted) {
        ReturnObject(Item(1 + i), result);
        return S_OK;
      }
    }
    for (const std::string& playlist_id : ids_) {
      // A playlist deleted since the snapshot is skipped rather than returned.
      const Json* playlist = library_->FindPlaylist(playlist_id);
      if (playlist != nullptr && Lowered(TextField(*playlist, "name")) == wanted) {
        ReturnObject(NewUserPlaylist(library_, playlist_id), result);
        return S_OK;
      }
    }
    ReturnNothing(result);
    return S_OK;
  }

 private:
  static constexpr DISPID kCount = 1;
  static constexpr DISPID kItem = 2;
  static constexpr DISPID kItemByPersistentId = 4;
  static constexpr Member kMembers[] = {
      {L"Count", kCount, Access::kGet, 0, true},
      {L"Item", kItem, Access::kGet, 1},
      {L"ItemByName", 3, Access::kGet, 1},
      {L"ItemByPersistentID", kItemByPersistentId, Access::kGet, 2},
  };

  // The playlist of the persistent id (high, low) among the collection's, or nothing.
  HRESULT ItemByPersistentId(DISPPARAMS* parameters, VARIANT* result) const {
    long high = 0, low = 0;
    if (FAILED(LongArgument(parameters, 0, &high)) || FAILED(LongArgument(parameters, 1, &low))) {
      return DISP_E_TYPEMISMATCH;
    }
    const auto is = [&](const std::string& id) {
      long id_high = 0, id_low = 0;
      return SplitPersistentId(id, &id_high, &id_low) && id_high == high && id_low == low;
    };
    const size_t count = 1 + std::size(kSpecialPlaylists) + ids_.size();
    for (size_t i = 0; i < count; ++i) {
      // The candidate id for position i follows the same layout Item uses.
      const std::string id = i == 0 ? kLibraryPersistentId
                             : i <= std::size(kSpecialPlaylists)
                                 ? kSpecialPlaylists[i - 1].persistent_id
                                 : ids_[i - 1 - std::size(kSpecialPlaylists)];
      // The library and special playlists always exist; a user playlist's id must still be in the
      // library to be returned.
      if (is(id) && (i <= std::size(kSpecialPlaylists) || library_->FindPlaylist(id) != nullptr)) {
        ReturnObject(Item(i), result);
        return S_OK;
      }
    }
    ReturnNothing(result);
    return S_OK;
  }

  // The playlist at `index`, 0-based.
  DispatchObject* Item(size_t index) const {
    // Each call makes a new object, so two Item reads of one index give two distinct objects.
    if (index == 0) return NewLibraryPlaylist(library_);
    if (index <= std::size(kSpecialPlaylists)) {
      return new SpecialPlaylistObject(library_, kSpecialPlaylists[index - 1]);
    }
    return NewUserPlaylist(library_, ids_[index - 1 - std::size(kSpecialPlaylists)]);
  }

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
      ReturnText(LibraryName(), result);
    } else if (id == kKind) {
      ReturnLong(kLibraryKind, result);
    } else {
      // Playlists: each read makes a new collection with its own snapshot of the playlist ids.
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

DispatchObject* NewLibraryPlaylist(std::shared_ptr<Library> library) {
  return new LibraryPlaylist(std::move(library));
}

// Only the persistent id is stored; whether the playlist exists is checked at each call.
DispatchObject* NewUserPlaylist(std::shared_ptr<Library> library, std::string persistent_id) {
  return new UserPlaylist(std::move(library), std::move(persistent_id));
}

DispatchObject* NewLibrarySource(std::shared_ptr<Library> library) {
  return new LibrarySource(std::move(library));
}

}  // namespace itunes_standin
