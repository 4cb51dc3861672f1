#include "tests/itunes/standin/operation_status.h"

#include <windows.h>

#include <iterator>
#include <utility>
#include <vector>

#include "tests/itunes/standin/id3_tags.h"
#include "tests/itunes/standin/standin_config.h"
#include "tests/itunes/standin/standin_log.h"
#include "tests/itunes/standin/text.h"
#include "tests/itunes/standin/track_objects.h"
#include "tests/itunes/standin/variants.h"

namespace itunes_standin {
namespace {

std::wstring FullPath(const std::wstring& path) {
  wchar_t full[MAX_PATH * 2];
  const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH * 2, full, nullptr);
  return length > 0 && length < MAX_PATH * 2 ? std::wstring(full, length) : path;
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

// The track as iTunes makes it from the file: an mp3's ID3v2 title, artist and album; else the
// name without its extension as the title.
AddedTrack TrackOfFile(const std::wstring& source, const std::wstring& location) {
  AddedTrack track;
  const std::wstring file_name = source.substr(source.find_last_of(L"\\/") + 1);
  const size_t dot = file_name.find_last_of(L'.');
  const std::wstring extension = dot == std::wstring::npos ? L"" : Lowered(file_name.substr(dot));
  if (extension == L".mp3") {
    Id3Tags tags = ReadId3TagsOfFile(source);
    track.name = std::move(tags.title);
    track.artist = std::move(tags.artist);
    track.album = std::move(tags.album);
  }
  if (track.name.empty()) track.name = file_name.substr(0, dot);
  WIN32_FILE_ATTRIBUTE_DATA attributes = {};
  if (GetFileAttributesExW(source.c_str(), GetFileExInfoStandard, &attributes)) {
    track.size = static_cast<long long>(attributes.nFileSizeHigh) << 32 | attributes.nFileSizeLow;
  }
  track.location = location;
  return track;
}

// The add finishes at the first InProgress read after the configured delay and number of busy
// reads; only then is the file copied into the library and its track made, so a client that
// stops asking early finds nothing added.
class OperationStatus final : public DispatchObject {
 public:
  OperationStatus(std::shared_ptr<Library> library, std::wstring source)
      : DispatchObject(kMembers, std::size(kMembers)),
        library_(std::move(library)),
        source_(std::move(source)),
        started_(GetTickCount64()) {}

 protected:
  HRESULT Call(DISPID id, DISPPARAMS*, VARIANT* result, EXCEPINFO*) override {
    if (Config().failure == Failure::kQuit) {
      LogEvent("disconnected");
      return RPC_E_DISCONNECTED;
    }
    if (id == kInProgress) {
      const bool in_progress = !finished_ && !MayFinish();
      if (in_progress) {
        ++busy_reads_;
      } else if (!finished_) {
        Finish();
      }
      LogEvent("InProgress", in_progress ? L"1" : L"0");
      result->vt = VT_BOOL;
      result->boolVal = in_progress ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    }
    LogEvent("Tracks");
    std::vector<long> added;
    if (added_id_ != 0) added.push_back(added_id_);
    ReturnObject(NewTrackCollection(library_, std::move(added)), result);
    return S_OK;
  }

 private:
  static constexpr DISPID kInProgress = 1;
  static constexpr Member kMembers[] = {{L"InProgress", kInProgress, Access::kGet, 0, true},
                                        {L"Tracks", 2, Access::kGet, 0, true}};

  bool MayFinish() const {
    return GetTickCount64() - started_ >= Config().delay_ms && busy_reads_ >= Config().busy_polls;
  }

  // Told not to copy, iTunes leaves the file where it is and the track points at it.
  void Finish() {
    finished_ = true;
    if (Config().failure == Failure::kNoTracks) return;
    const std::wstring location =
        Config().copy_files ? CopyIntoLibrary(source_) : FullPath(source_);
    if (location.empty()) return;
    added_id_ = library_->AddTrack(TrackOfFile(source_, location));
    library_->SaveNow();
    LogEvent("added", location);
  }

  std::shared_ptr<Library> library_;
  std::wstring source_;
  ULONGLONG started_;
  long busy_reads_ = 0;
  bool finished_ = false;
  long added_id_ = 0;
};

}  // namespace

DispatchObject* NewOperationStatus(std::shared_ptr<Library> library, std::wstring source) {
  return new OperationStatus(std::move(library), std::move(source));
}

}  // namespace itunes_standin
