/*
 * The automation objects for tracks and track lists, backed by the shared Library's JSON entries.
 * A Track holds only the library and the track's id and looks its entry up on every call, so once
 * the track is deleted each call answers kObjectDeleted. Gets read a field by its position in
 * kFields; puts check the lock and read-only settings, then the value's type, range and relations,
 * store it, append a tag line to the copied file for tag fields and lock the track for relock_ms,
 * then save the library. TrackCollection keeps a list of ids and makes Track objects on demand
 * through NewTrack.
 */
#include "tools/itunes_standin/track_objects.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/win32/handle.h"
#include "tools/itunes_standin/picture_size.h"
#include "tools/itunes_standin/standin_config.h"
#include "tools/itunes_standin/standin_log.h"
#include "tools/itunes_standin/text.h"
#include "tools/itunes_standin/variants.h"

namespace itunes_standin {
namespace {

// A kReadOnly field gets only a get member, and a put on it returns DISP_E_MEMBERNOTFOUND.
enum class FieldType { kText, kNumber, kDate, kBool, kReadOnly };

struct Field {
  const wchar_t* name;
  const char* key;  // in the state file
  FieldType type;
  // Both bounds are inclusive; they stay 0 for fields that are not numbers.
  long lowest = 0;  // for numbers: the range a change may set
  long highest = 0;
  bool in_tag = false;  // iTunes writes it into the file
};

// The largest 32-bit long, so any value of 0 or more is accepted.
constexpr long kNoLimit = 0x7FFFFFFF;

// DISPIDs are the positions in this table, from 1.
constexpr Field kFields[] = {
    {L"Name", "name", FieldType::kText, 0, 0, true},
    {L"Artist", "artist", FieldType::kText, 0, 0, true},
    {L"Album", "album", FieldType::kText, 0, 0, true},
    {L"AlbumArtist", "album_artist", FieldType::kText, 0, 0, true},
    {L"Genre", "genre", FieldType::kText, 0, 0, true},
    {L"TrackNumber", "track_number", FieldType::kNumber, 0, kNoLimit, true},
    {L"Duration", "duration", FieldType::kReadOnly},
    {L"Size", "size", FieldType::kReadOnly},
    {L"Rating", "rating", FieldType::kNumber, 0, 100},
    {L"PlayedCount", "played_count", FieldType::kNumber, 0, kNoLimit},
    {L"PlayedDate", "played_date", FieldType::kDate},
    {L"SkippedCount", "skipped_count", FieldType::kNumber, 0, kNoLimit},
    {L"SkippedDate", "skipped_date", FieldType::kDate},
    {L"Location", "location", FieldType::kReadOnly},
    {L"VideoKind", "video_kind", FieldType::kNumber, 0, 3, true},
    {L"Show", "show", FieldType::kText, 0, 0, true},
    {L"SeasonNumber", "season_number", FieldType::kNumber, 0, kNoLimit, true},
    {L"EpisodeNumber", "episode_number", FieldType::kNumber, 0, kNoLimit, true},
    {L"EpisodeID", "episode_id", FieldType::kText, 0, 0, true},
    {L"BookmarkTime", "bookmark_time", FieldType::kNumber, 0, kNoLimit},
    {L"RememberBookmark", "remember_bookmark", FieldType::kBool},
    {L"ExcludeFromShuffle", "exclude_from_shuffle", FieldType::kBool},
    {L"Start", "start", FieldType::kNumber, 0, kNoLimit},
    {L"Finish", "finish", FieldType::kNumber, 0, kNoLimit},
    {L"VolumeAdjustment", "volume_adjustment", FieldType::kNumber, -100, 100},
    {L"Compilation", "compilation", FieldType::kBool, 0, 0, true},
    {L"Year", "year", FieldType::kNumber, 0, 9999, true},
    {L"DiscNumber", "disc_number", FieldType::kNumber, 0, kNoLimit, true},
    {L"DiscCount", "disc_count", FieldType::kNumber, 0, kNoLimit, true},
    {L"TrackCount", "track_count", FieldType::kNumber, 0, kNoLimit, true},
    {L"BPM", "bpm", FieldType::kNumber, 0, 65535, true},
    {L"Composer", "composer", FieldType::kText, 0, 0, true},
    {L"Comment", "comment", FieldType::kText, 0, 0, true},
    {L"Grouping", "grouping", FieldType::kText, 0, 0, true},
    {L"SortName", "sort_name", FieldType::kText, 0, 0, true},
    {L"SortArtist", "sort_artist", FieldType::kText, 0, 0, true},
    {L"SortAlbum", "sort_album", FieldType::kText, 0, 0, true},
    {L"SortAlbumArtist", "sort_album_artist", FieldType::kText, 0, 0, true},
    {L"SortComposer", "sort_composer", FieldType::kText, 0, 0, true},
    {L"SortShow", "sort_show", FieldType::kText, 0, 0, true},
};
// These must equal the fields' positions in kFields: Size is the 8th entry, VideoKind the 15th,
// Start the 23rd, Finish the 24th. The other members start at 100, clear of the table's 40
// entries.
constexpr DISPID kSize = 8;
constexpr DISPID kVideoKind = 15;
constexpr DISPID kStart = 23;
constexpr DISPID kFinish = 24;
constexpr DISPID kSize64High = 100;
constexpr DISPID kSize64Low = 101;
constexpr DISPID kArtwork = 102;
constexpr DISPID kAddArtworkFromFile = 103;
constexpr DISPID kDelete = 104;

// A track's members: the fields, then the rest.
const std::vector<Member>& TrackMembers() {
  // Built once by the lambda at the first call; each Track keeps a pointer to this vector's data,
  // so it must outlive every Track, as a static does.
  static const std::vector<Member> members = [] {
    std::vector<Member> list;
    for (size_t i = 0; i < std::size(kFields); ++i) {
      list.push_back({kFields[i].name, static_cast<DISPID>(i + 1),
                      kFields[i].type == FieldType::kReadOnly ? Access::kGet : Access::kGetPut});
    }
    list.push_back({L"Size64High", kSize64High, Access::kGet});
    list.push_back({L"Size64Low", kSize64Low, Access::kGet});
    list.push_back({L"Artwork", kArtwork, Access::kGet});
    list.push_back({L"AddArtworkFromFile", kAddArtworkFromFile, Access::kMethod, 1});
    list.push_back({L"Delete", kDelete, Access::kMethod});
    return list;
  }();
  return members;
}

// A track's artwork: Count, the number of pictures.
class ArtworkCollection final : public DispatchObject {
 public:
  explicit ArtworkCollection(long count)
      : DispatchObject(kMembers, std::size(kMembers)), count_(count) {}

 protected:
  // Count is the only member, so every call answers the count fixed at creation; pictures added
  // later don't change an existing collection.
  HRESULT Call(DISPID, DISPPARAMS*, VARIANT* result, EXCEPINFO*) override {
    ReturnLong(count_, result);
    return S_OK;
  }

 private:
  static constexpr Member kMembers[] = {{L"Count", 1, Access::kGet}};
  long count_;
};

// iTunes writes a changed tag into its copy of the file: here a line that names the field and
// value is appended to the copy, and the track's size follows the file. Without a copy (copying
// off, or the file gone) only the size the library records changes.
void WriteTag(Json* track, const char* key, const std::string& value) {
  // Example: key "year" and value "2001" give the 10-byte line "year=2001\n".
  const std::string line = std::string(key) + "=" + value + "\n";
  // The fallback: the recorded size grown by the line, kept when there is no copy or the write or
  // size query fails.
  long long size = NumberField(*track, "size") + static_cast<long long>(line.size());
  if (Config().copy_files) {
    const std::wstring location = TextField(*track, "location");
    // OPEN_EXISTING: a copy that has gone is not created again, and the invalid handle leaves the
    // fallback size.
    const tunesafe::UniqueHandle file(CreateFileW(location.c_str(), FILE_APPEND_DATA,
                                                  FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    LARGE_INTEGER file_size = {};
    if (file.IsValid() &&
        WriteFile(file.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
        GetFileSizeEx(file.Get(), &file_size)) {
      // After a successful append, the size is the file's real size, not the recorded size plus
      // the line.
      size = file_size.QuadPart;
    }
  }
  (*track)["size"] = size;
}

// A track of an audio file: iTunes refuses to give it a video kind. A track without a location
// (a hand-written library's) is taken for either.
bool IsAudio(const Json& track) {
  // Example: "C:\Music\Song.MP3" gives ".mp3", which is audio; an empty location has no dot and is
  // not audio.
  const std::wstring location = Lowered(TextField(track, "location"));
  const size_t dot = location.find_last_of(L'.');
  if (dot == std::wstring::npos) return false;
  const std::wstring extension = location.substr(dot);
  for (const wchar_t* audio :
       {L".mp3", L".m4a", L".m4b", L".m4p", L".aac", L".aa", L".wav", L".aif", L".aiff"}) {
    if (extension == audio) return true;
  }
  return false;
}

// Finish is the track's whole length until it is set.
long FinishOf(const Json& track) {
  // Without a stored "finish", the duration is reported.
  return track.contains("finish") ? static_cast<long>(NumberField(track, "finish"))
                                  : static_cast<long>(NumberField(track, "duration"));
}

class Track final : public DispatchObject {
 public:
  Track(std::shared_ptr<Library> library, long id)
      : DispatchObject(TrackMembers().data(), TrackMembers().size()),
        library_(std::move(library)),
        id_(id) {}

  // 0 once the track is gone from the library.
  long TrackId() const override { return library_->FindTrack(id_) != nullptr ? id_ : 0; }
  std::string PersistentId() const override {
    const Json* track = library_->FindTrack(id_);
    return track != nullptr ? TextFieldUtf8(*track, "persistent_id") : std::string();
  }

 protected:
  HRESULT Call(DISPID id, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO*) override {
    Json* track = library_->FindTrack(id_);
    // The track may have been deleted through another object, so every call checks first.
    if (track == nullptr) return kObjectDeleted;
    const auto size = static_cast<unsigned long long>(NumberField(*track, "size"));
    switch (id) {
      case kDelete:
        library_->DeleteTrack(id_);
        library_->SaveNow();
        return S_OK;
      case kSize:  // 32 bits, as iTunes gives it: a file of 2 GB or more goes negative
      case kSize64Low:
        // Example: a size of 3,000,000,000 bytes keeps its low 32 bits and reads as
        // -1,294,967,296; Size64High gives the upper 32 bits, 0 here.
        ReturnLong(static_cast<long>(static_cast<uint32_t>(size)), result);
        return S_OK;
      case kSize64High:
        ReturnLong(static_cast<long>(size >> 32), result);
        return S_OK;
      case kArtwork: {
        const auto found = track->find("artwork");
        // A missing or non-array "artwork" counts as no pictures.
        const size_t count = found != track->end() && found->is_array() ? found->size() : 0;
        ReturnObject(new ArtworkCollection(static_cast<long>(count)), result);
        return S_OK;
      }
      case kAddArtworkFromFile:
        return AddArtwork(track, parameters);
      default:
        break;
    }
    // Only field DISPIDs 1 to 40 get here, since every member numbered from 100 has returned
    // above.
    const Field& field = kFields[id - 1];
    switch (field.type) {
      case FieldType::kText:
        ReturnText(TextField(*track, field.key), result);
        break;
      case FieldType::kDate:
        // Dates are kept as text in the state file and turned into a date each time they are read.
        ReturnDate(DateFromText(TextFieldUtf8(*track, field.key)), result);
        break;
      case FieldType::kBool:
        result->vt = VT_BOOL;
        result->boolVal = BoolField(*track, field.key) ? VARIANT_TRUE : VARIANT_FALSE;
        break;
      case FieldType::kNumber:
        ReturnLong(
            id == kFinish ? FinishOf(*track) : static_cast<long>(NumberField(*track, field.key)),
            result);
        break;
      case FieldType::kReadOnly:
        // Location is the only read-only text field; of the number fields only Duration gets here,
        // since Size returned above.
        if (std::string(field.key) == "location") {
          ReturnText(TextField(*track, field.key), result);
        } else {
          ReturnLong(static_cast<long>(NumberField(*track, field.key)), result);
        }
        break;
    }
    return S_OK;
  }

  // Steps in order: the track must exist; the lock and read-only checks come before the value is
  // looked at, so a locked track answers kObjectLocked even for a wrong value; then type, range
  // and the Start, Finish and VideoKind rules; only then is the value stored.
  HRESULT Put(DISPID id, const VARIANT& value) override {
    Json* track = library_->FindTrack(id_);
    if (track == nullptr) return kObjectDeleted;
    const Field& field = kFields[id - 1];
    if (const HRESULT refused = Refusal(*track, field.name, field.in_tag); FAILED(refused)) {
      return refused;
    }
    Json changed;
    switch (field.type) {
      case FieldType::kText: {
        std::wstring text;
        if (FAILED(TextValue(value, &text))) return DISP_E_TYPEMISMATCH;
        changed = Utf8FromWide(text);
        break;
      }
      case FieldType::kNumber: {
        long number = 0;
        if (FAILED(LongValue(value, &number))) return DISP_E_TYPEMISMATCH;
        // Example: Rating 101 or VolumeAdjustment -101 gives E_INVALIDARG.
        if (number < field.lowest || number > field.highest) return E_INVALIDARG;
        // A part to play lies within the track: Start up to Finish, Finish from Start up to the
        // track's length; audio has no video kind.
        if (id == kStart && number > FinishOf(*track)) return E_INVALIDARG;
        // Example: with a duration of 200000 and a Start of 1000, a Finish of 500 or 200001 is
        // refused; Start is checked against FinishOf, so it may go up to the duration while Finish
        // is unset.
        if (id == kFinish &&
            (number < NumberField(*track, "start") || number > NumberField(*track, "duration"))) {
          return E_INVALIDARG;
        }
        // On an audio file every VideoKind is refused, 0 included.
        if (id == kVideoKind && IsAudio(*track)) return E_INVALIDARG;
        changed = number;
        break;
      }
      case FieldType::kDate: {
        double date = 0;
        if (FAILED(DateValue(value, &date))) return DISP_E_TYPEMISMATCH;
        changed = TextFromDate(date);
        break;
      }
      case FieldType::kBool: {
        bool flag = false;
        if (FAILED(BoolValue(value, &flag))) return DISP_E_TYPEMISMATCH;
        changed = flag;
        break;
      }
      case FieldType::kReadOnly:
        // A read-only field has no put member, so this answer is the same one a missing member
        // would give.
        return DISP_E_MEMBERNOTFOUND;
    }
    (*track)[field.key] = changed;
    // dump() gives JSON text, so a text value is written quoted, e.g. name="Title". Fields outside
    // the tag, such as Rating, are stored and saved without any lock.
    if (field.in_tag) WriteTagAndRelock(track, field.key, changed.dump());
    library_->SaveNow();
    return S_OK;
  }

 private:
  // A picture's size is read from the file (BMP or PNG) and kept; anything else is E_FAIL.
  HRESULT AddArtwork(Json* track, DISPPARAMS* parameters) {
    std::wstring path;
    // Argument 0 is the picture's path and must be text.
    if (FAILED(TextArgument(parameters, 0, &path))) return DISP_E_TYPEMISMATCH;
    // Checked under the name "Artwork" and counted as a tag field, so a listed "tags" refuses it
    // too; the refusal comes before the file is read.
    if (const HRESULT refused = Refusal(*track, L"Artwork", true); FAILED(refused)) return refused;
    Picture picture;
    // A file that is not read as a picture leaves the artwork unchanged.
    if (!ReadPicture(path, &picture)) return E_FAIL;
    if (Config().failure == Failure::kHangArtwork) {
      // iTunes stuck with the picture file open, as it keeps it while it reads it.
      const tunesafe::UniqueHandle open(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                                    nullptr));
      LogEvent("hang", L"AddArtworkFromFile");
      for (;;) Sleep(INFINITE);
    }
    Json& artwork = (*track)["artwork"];
    // A non-array value is replaced by an empty list before the picture is added.
    if (!artwork.is_array()) artwork = Json::array();
    artwork.push_back(
        {{"width", picture.width}, {"height", picture.height}, {"format", picture.format}});
    // The tag line gives the picture's size, e.g. "artwork=640x480", and the track is locked after
    // it.
    WriteTagAndRelock(track, "artwork",
                      std::to_string(picture.width) + "x" + std::to_string(picture.height));
    library_->SaveNow();
    return S_OK;
  }

  // Why a change of member `name` is refused now: the track is locked (just added, or its file
  // being written), or the field is refused for good (a read-only file); S_OK when it is not.
  HRESULT Refusal(const Json& track, const wchar_t* name, bool in_tag) const {
    // The lock is checked first, so a just-added track logs "locked" even when its field is also
    // read-only; both refusals give the same HRESULT.
    if (library_->IsLocked(id_)) {
      LogEvent("locked", name);
      return kObjectLocked;
    }
    // Matched against the track's current name, so renaming a track can change whether it refuses.
    if (RefusedForGood(TextField(track, "name"), name, in_tag)) {
      LogEvent("readonly", name);
      return kObjectLocked;
    }
    return S_OK;
  }

  // iTunes writes the changed tag into the file, and the track refuses changes while it does.
  void WriteTagAndRelock(Json* track, const char* key, const std::string& value) {
    WriteTag(track, key, value);
    // The lock starts after the write, so any change within relock_ms of this one is refused.
    library_->Lock(id_, Config().relock_ms);
  }

  std::shared_ptr<Library> library_;
  long id_;
};

// The ids are fixed when the collection is made. Item still gives a Track for an id deleted since,
// which then answers kObjectDeleted, while ItemByName skips such ids.
class TrackCollection final : public DispatchObject {
 public:
  TrackCollection(std::shared_ptr<Library> library, std::vector<long> ids)
      : DispatchObject(kMembers, std::size(kMembers)),
        library_(std::move(library)),
        ids_(std::move(ids)) {}

 protected:
  HRESULT Call(DISPID id, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO*) override {
    switch (id) {
      case kCount:
        // Each Count query is logged with the number it returns.
        LogEvent("Count", std::to_wstring(ids_.size()));
        ReturnLong(static_cast<long>(ids_.size()), result);
        return S_OK;
      case kItem: {
        long index = 0;
        if (FAILED(LongArgument(parameters, 0, &index))) return DISP_E_TYPEMISMATCH;
        // Indexes start at 1: 0, negatives and anything past Count give E_INVALIDARG.
        if (index < 1 || static_cast<size_t>(index) > ids_.size()) return E_INVALIDARG;
        ReturnObject(NewTrack(library_, ids_[index - 1]), result);
        return S_OK;
      }
      case kItemByName: {
        std::wstring name;
        if (FAILED(TextArgument(parameters, 0, &name))) return DISP_E_TYPEMISMATCH;
        // The whole name is compared without regard to case; the first match in collection order
        // wins, and no match gives nothing with S_OK.
        return ReturnFirst(
            [&](const Json& track) { return Lowered(TextField(track, "name")) == Lowered(name); },
            result);
      }
      // ItemByPersistentID (DISPID 4) lands here, as would any other DISPID.
      default: {
        long high = 0, low = 0;
        if (FAILED(LongArgument(parameters, 0, &high)) ||
            FAILED(LongArgument(parameters, 1, &low))) {
          return DISP_E_TYPEMISMATCH;
        }
        // Looked up as iTunes does, without walking the collection.
        char text[17];
        // Example: high 0x1A2B and low 0xFF give "00001A2B000000FF": 16 hex digits plus the
        // terminator fill the 17 characters. A negative half is printed by its bits, e.g. -1 as
        // FFFFFFFF.
        std::snprintf(text, sizeof text, "%08lX%08lX", static_cast<unsigned long>(high),
                      static_cast<unsigned long>(low));
        const long id = library_->TrackWithPersistentId(text);
        // The id must name a track in the library and be listed in this collection; anything else
        // gives nothing, still with S_OK.
        if (id != 0 && Holds(id)) {
          ReturnObject(NewTrack(library_, id), result);
        } else {
          ReturnNothing(result);
        }
        return S_OK;
      }
    }
  }

 private:
  // Whether the collection lists the track.
  bool Holds(long id) {
    // Filled at the first lookup; an empty collection stays empty however often this runs.
    if (members_.empty()) members_.insert(ids_.begin(), ids_.end());
    return members_.count(id) != 0;
  }

  static constexpr DISPID kCount = 1;
  static constexpr DISPID kItem = 2;
  static constexpr DISPID kItemByName = 3;
  static constexpr Member kMembers[] = {
      {L"Count", kCount, Access::kGet, 0, true},
      {L"Item", kItem, Access::kGet, 1},
      {L"ItemByName", kItemByName, Access::kGet, 1},
      {L"ItemByPersistentID", 4, Access::kGet, 2},
  };

  // The first track of the collection that `matches`, or nothing.
  template <typename Matches>
  HRESULT ReturnFirst(Matches matches, VARIANT* result) {
    for (const long id : ids_) {
      const Json* track = library_->FindTrack(id);
      if (track != nullptr && matches(*track)) {
        ReturnObject(NewTrack(library_, id), result);
        return S_OK;
      }
    }
    ReturnNothing(result);
    return S_OK;
  }

  std::shared_ptr<Library> library_;
  std::vector<long> ids_;
  std::unordered_set<long> members_;  // ids_, made at the first lookup by persistent id
};

}  // namespace

// Returns a new Track object for the id; its existence is checked only when it is called.
DispatchObject* NewTrack(std::shared_ptr<Library> library, long id) {
  return new Track(std::move(library), id);
}

DispatchObject* NewTrackCollection(std::shared_ptr<Library> library, std::vector<long> ids) {
  return new TrackCollection(std::move(library), std::move(ids));
}

}  // namespace itunes_standin
