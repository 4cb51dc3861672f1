#include "tools/itunes_standin/operation_status.h"

#include <windows.h>

#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

#include "tools/itunes_standin/media_tags.h"
#include "tools/itunes_standin/standin_config.h"
#include "tools/itunes_standin/standin_log.h"
#include "tools/itunes_standin/text.h"
#include "tools/itunes_standin/track_objects.h"
#include "tools/itunes_standin/variants.h"

namespace itunes_standin {
namespace {

std::wstring FullPath(const std::wstring& path) {
  wchar_t full[MAX_PATH * 2];
  const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH * 2, full, nullptr);
  return length > 0 && length < MAX_PATH * 2 ? std::wstring(full, length) : path;
}

std::wstring ExtensionOf(const std::wstring& path) {
  const size_t name_at = path.find_last_of(L"\\/") + 1;
  const size_t dot = path.find_last_of(L'.');
  return dot == std::wstring::npos || dot < name_at ? L"" : Lowered(path.substr(dot));
}

// The copy of `source` in the library keeps the file's last folder and name:
// <library>\F14\RBVK.m4a. Empty when it cannot be made.
std::wstring CopyIntoLibrary(const std::wstring& source) {
  const size_t name_at = source.find_last_of(L"\\/") + 1;
  std::wstring folder;
  if (name_at >= 2) {
    const std::wstring parent = source.substr(0, name_at - 1);
    folder = parent.substr(parent.find_last_of(L"\\/:") + 1);
  }
  std::wstring target = Config().library_dir;
  CreateDirectoryW(target.c_str(), nullptr);
  if (!folder.empty()) {
    target += L"\\" + folder;
    CreateDirectoryW(target.c_str(), nullptr);
  }
  target += L"\\" + source.substr(name_at);
  return CopyFileW(source.c_str(), target.c_str(), FALSE) ? FullPath(target) : std::wstring();
}

// The track as iTunes makes it from the file: the tags the file has (media_tags.h); else the
// name without its extension as the title.
AddedTrack TrackOfFile(const std::wstring& source, const std::wstring& location) {
  AddedTrack track;
  MediaTags tags = ReadTagsOfFile(source);
  track.name = std::move(tags.title);
  track.artist = std::move(tags.artist);
  track.album = std::move(tags.album);
  track.album_artist = std::move(tags.album_artist);
  track.track_number = tags.track_number;
  track.track_count = tags.track_count;
  for (const auto& [key, text] : std::initializer_list<std::pair<const char*, std::wstring*>>{
           {"genre", &tags.genre},
           {"composer", &tags.composer},
           {"comment", &tags.comment},
           {"grouping", &tags.grouping},
           {"sort_name", &tags.sort_title},
           {"sort_artist", &tags.sort_artist},
           {"sort_album", &tags.sort_album},
           {"sort_album_artist", &tags.sort_album_artist},
           {"sort_composer", &tags.sort_composer},
           {"sort_show", &tags.sort_show}}) {
    if (!text->empty()) track.more[key] = Utf8FromWide(*text);
  }
  for (const auto& [key, number] :
       std::initializer_list<std::pair<const char*, long>>{{"year", tags.year},
                                                           {"disc_number", tags.disc_number},
                                                           {"disc_count", tags.disc_count}}) {
    if (number > 0) track.more[key] = number;
  }
  if (tags.compilation) track.more["compilation"] = true;
  track.duration = (tags.duration_ms + 500) / 1000;
  track.pictures = tags.pictures;
  if (track.name.empty()) {
    const std::wstring file_name = source.substr(source.find_last_of(L"\\/") + 1);
    track.name = file_name.substr(0, file_name.find_last_of(L'.'));
  }
  WIN32_FILE_ATTRIBUTE_DATA attributes = {};
  if (GetFileAttributesExW(source.c_str(), GetFileExInfoStandard, &attributes)) {
    track.size = static_cast<long long>(attributes.nFileSizeHigh) << 32 | attributes.nFileSizeLow;
  }
  track.location = location;
  return track;
}

// One add: it finishes at its time, by the server's timer or at an InProgress read that comes
// first; only then is the file copied into the library and its track made.
struct Add {
  std::shared_ptr<Library> library;
  std::wstring source;
  ULONGLONG due = 0;
  bool finished = false;
  long track_id = 0;

  // Told not to copy, iTunes leaves the file where it is and the track points at it.
  void Finish() {
    if (finished) return;
    finished = true;
    NoteAddFinished();
    if (Config().failure == Failure::kNoTracks) return;
    const std::wstring location = Config().copy_files ? CopyIntoLibrary(source) : source;
    if (location.empty()) return;
    track_id = library->AddTrack(TrackOfFile(source, location));
    library->Lock(track_id, Config().locked_ms);
    library->SaveNow();
    LogEvent("added", location);
  }
};

std::vector<std::shared_ptr<Add>>& Unfinished() {
  static std::vector<std::shared_ptr<Add>> adds;
  return adds;
}

// The server's timer: finishes every add whose time has come, and waits for the next one.
UINT_PTR timer = 0;

void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);

void ScheduleNext() {
  std::vector<std::shared_ptr<Add>>& adds = Unfinished();
  if (timer != 0) KillTimer(nullptr, timer);
  timer = 0;
  ULONGLONG next = 0;
  for (const auto& add : adds) {
    if (next == 0 || add->due < next) next = add->due;
  }
  if (next == 0) return;
  const ULONGLONG now = GetTickCount64();
  timer = SetTimer(nullptr, 0, next > now ? static_cast<UINT>(next - now) : 1, OnTimer);
}

void FinishDue() {
  std::vector<std::shared_ptr<Add>>& adds = Unfinished();
  const ULONGLONG now = GetTickCount64();
  std::vector<std::shared_ptr<Add>> left;
  for (const auto& add : adds) {
    if (add->finished) continue;
    if (add->due <= now) {
      add->Finish();
    } else {
      left.push_back(add);
    }
  }
  adds = std::move(left);
  ScheduleNext();
}

void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) { FinishDue(); }

class OperationStatus final : public DispatchObject {
 public:
  explicit OperationStatus(std::shared_ptr<Add> add)
      : DispatchObject(kMembers, std::size(kMembers)), add_(std::move(add)) {}

 protected:
  HRESULT Call(DISPID id, DISPPARAMS*, VARIANT* result, EXCEPINFO*) override {
    if (Config().failure == Failure::kQuit) {
      // iTunes goes away: this call fails, and the server then cuts its clients off and ends.
      LogEvent("disconnected");
      PostQuitMessage(0);
      return RPC_E_DISCONNECTED;
    }
    if (!add_->finished && GetTickCount64() >= add_->due) FinishDue();
    if (id == kInProgress) {
      const bool in_progress = !add_->finished;
      LogEvent("InProgress", in_progress ? L"1" : L"0");
      result->vt = VT_BOOL;
      result->boolVal = in_progress ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    }
    LogEvent("Tracks");
    std::vector<long> added;
    if (add_->track_id != 0 && add_->library->FindTrack(add_->track_id) != nullptr) {
      added.push_back(add_->track_id);
    }
    ReturnObject(NewTrackCollection(add_->library, std::move(added)), result);
    return S_OK;
  }

 private:
  static constexpr DISPID kInProgress = 1;
  static constexpr Member kMembers[] = {{L"InProgress", kInProgress, Access::kGet, 0, true},
                                        {L"Tracks", 2, Access::kGet, 0, true}};

  std::shared_ptr<Add> add_;
};

}  // namespace

DispatchObject* StartAdd(std::shared_ptr<Library> library, const std::wstring& source,
                         HRESULT* refusal) {
  const std::wstring full = FullPath(source);
  // A file iTunes would have to convert first (Windows Media) is refused.
  if (ExtensionOf(full) == L".wma") {
    *refusal = E_INVALIDARG;
    return nullptr;
  }
  auto add = std::make_shared<Add>();
  add->library = std::move(library);
  add->source = full;
  // A file that is already a track's location gives back that track, at once.
  if (const long existing = add->library->TrackAt(full); existing != 0) {
    add->finished = true;
    add->track_id = existing;
    LogEvent("known", full);
    return new OperationStatus(std::move(add));
  }
  add->due = GetTickCount64() + Config().add_ms;
  if (Config().add_ms == 0) {
    add->Finish();
  } else {
    Unfinished().push_back(add);
    ScheduleNext();
  }
  return new OperationStatus(std::move(add));
}

}  // namespace itunes_standin
