/*
 * Serves tracks and track collections to late-bound callers as live views onto a shared Library.
 * Each object looks up its track by id on every call. A Track maps each dispatch id through
 * kFields to a JSON key and a type. It reads through the text, number and date helpers, and it
 * range-checks writes before marking the library changed. Delete calls DeleteTrack and then saves
 * at once. A TrackCollection holds the ids it was made with and answers Count, 1-based Item, and
 * name or persistent-id lookups that return the first matching track still in the library, or
 * nothing.
 */
#include "tests/itunes/standin/track_objects.h"

#include <iterator>
#include <string>
#include <utility>

#include "tests/itunes/standin/standin_log.h"
#include "tests/itunes/standin/text.h"
#include "tests/itunes/standin/variants.h"

namespace itunes_standin {
namespace {

enum class FieldType { kText, kNumber, kDate };

struct Field {
  DISPID id;
  const char* key;  // in the state file
  FieldType type;
  // Numbers are accepted from 0 up to this value, e.g. a rating from 0 to 100; text and date
  // fields leave it 0 and never read it.
  long highest;  // for numbers: the largest value a change may set
};

constexpr DISPID kDelete = 100;
// The largest long, so counts and lengths only need to be non-negative.
constexpr long kNoLimit = 0x7FFFFFFF;

constexpr Field kFields[] = {
    {1, "name", FieldType::kText, 0},
    {2, "artist", FieldType::kText, 0},
    {3, "album", FieldType::kText, 0},
    {4, "album_artist", FieldType::kText, 0},
    {5, "genre", FieldType::kText, 0},
    {6, "track_number", FieldType::kNumber, kNoLimit},
    {7, "duration", FieldType::kNumber, kNoLimit},
    {8, "size", FieldType::kNumber, kNoLimit},
    {9, "rating", FieldType::kNumber, 100},
    {10, "played_count", FieldType::kNumber, kNoLimit},
    {11, "played_date", FieldType::kDate, 0},
    {12, "skipped_count", FieldType::kNumber, kNoLimit},
    {13, "skipped_date", FieldType::kDate, 0},
    {14, "location", FieldType::kText, 0},
};

// A linear scan; kFields and kMembers share the property ids 1 to 14, and an id listed in neither
// gives nullptr.
const Field* FieldOf(DISPID id) {
  for (const Field& field : kFields) {
    if (field.id == id) return &field;
  }
  return nullptr;
}

class Track final : public DispatchObject {
 public:
  Track(std::shared_ptr<Library> library, long id)
      : DispatchObject(kMembers, std::size(kMembers)), library_(std::move(library)), id_(id) {}

  // Answers 0 once the track has left the library, so a deleted track has no id.
  long TrackId() const override { return library_->FindTrack(id_) != nullptr ? id_ : 0; }
  std::string PersistentId() const override {
    const Json* track = library_->FindTrack(id_);
    return track != nullptr ? TextFieldUtf8(*track, "persistent_id") : std::string();
  }

 protected:
  HRESULT Call(DISPID id, DISPPARAMS*, VARIANT* result, EXCEPINFO*) override {
    const Json* track = library_->FindTrack(id_);
    // Once the track is gone, every read and a second Delete answer kObjectDeleted.
    if (track == nullptr) return kObjectDeleted;
    if (id == kDelete) {
      library_->DeleteTrack(id_);
      library_->SaveNow();
      return S_OK;
    }
    const Field& field = *FieldOf(id);
    switch (field.type) {
      case FieldType::kText:
        ReturnText(TextField(*track, field.key), result);
        break;
      case FieldType::kNumber:
        ReturnLong(static_cast<long>(NumberField(*track, field.key)), result);
        break;
      case FieldType::kDate:
        // Dates are kept as text in the state file and turned into a variant date on each read.
        ReturnDate(DateFromText(TextFieldUtf8(*track, field.key)), result);
        break;
    }
    return S_OK;
  }

  // Field changes are saved with the next save.
  HRESULT Put(DISPID id, const VARIANT& value) override {
    Json* track = library_->FindTrack(id_);
    if (track == nullptr) return kObjectDeleted;
    const Field& field = *FieldOf(id);
    switch (field.type) {
      case FieldType::kText: {
        std::wstring text;
        if (FAILED(TextValue(value, &text))) return DISP_E_TYPEMISMATCH;
        (*track)[field.key] = Utf8FromWide(text);
        break;
      }
      case FieldType::kNumber: {
        long number = 0;
        if (FAILED(LongValue(value, &number))) return DISP_E_TYPEMISMATCH;
        // e.g. a Rating of 101 exceeds its highest of 100 and a PlayedCount of -1 is negative:
        // both give E_INVALIDARG and leave the field as it was.
        if (number < 0 || number > field.highest) return E_INVALIDARG;
        (*track)[field.key] = number;
        break;
      }
      case FieldType::kDate: {
        double date = 0;
        if (FAILED(DateValue(value, &date))) return DISP_E_TYPEMISMATCH;
        (*track)[field.key] = TextFromDate(date);
        break;
      }
    }
    // Only marks the library changed; unlike Delete, the file is written by a later save.
    library_->ChangedUnsaved();
    return S_OK;
  }

 private:
  static constexpr Member kMembers[] = {
      {L"Name", 1, Access::kGetPut},         {L"Artist", 2, Access::kGetPut},
      {L"Album", 3, Access::kGetPut},        {L"AlbumArtist", 4, Access::kGetPut},
      {L"Genre", 5, Access::kGetPut},        {L"TrackNumber", 6, Access::kGetPut},
      {L"Duration", 7, Access::kGet},        {L"Size", 8, Access::kGet},
      {L"Rating", 9, Access::kGetPut},       {L"PlayedCount", 10, Access::kGetPut},
      {L"PlayedDate", 11, Access::kGetPut},  {L"SkippedCount", 12, Access::kGetPut},
      {L"SkippedDate", 13, Access::kGetPut}, {L"Location", 14, Access::kGet},
      {L"Delete", kDelete, Access::kMethod},
  };

  std::shared_ptr<Library> library_;
  // A library track id, not a position, so the view stays bound to its entry while other tracks
  // are added or deleted.
  long id_;
};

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
        // Each Count read is logged with the number it answers.
        LogEvent("Count", std::to_wstring(ids_.size()));
        ReturnLong(static_cast<long>(ids_.size()), result);
        return S_OK;
      case kItem: {
        long index = 0;
        if (FAILED(LongArgument(parameters, 0, &index))) return DISP_E_TYPEMISMATCH;
        // 1-based: with three ids, 1 to 3 are taken, while 0 and 4 give E_INVALIDARG.
        if (index < 1 || static_cast<size_t>(index) > ids_.size()) return E_INVALIDARG;
        ReturnObject(NewTrack(library_, ids_[index - 1]), result);
        return S_OK;
      }
      case kItemByName: {
        std::wstring name;
        if (FAILED(TextArgument(parameters, 0, &name))) return DISP_E_TYPEMISMATCH;
        // Compares whole names with both sides lowered, so "natsu" finds "Natsu" but "Nats" finds
        // nothing.
        return ReturnFirst(
            [&](const Json& track) { return Lowered(TextField(track, "name")) == Lowered(name); },
            result);
      }
      // The only member left is ItemByPersistentID, whose arguments are high then low; each
      // track's stored persistent id is split into the same two halves and both must match.
      default: {
        long high = 0, low = 0;
        if (FAILED(LongArgument(parameters, 0, &high)) ||
            FAILED(LongArgument(parameters, 1, &low))) {
          return DISP_E_TYPEMISMATCH;
        }
        return ReturnFirst(
            [&](const Json& track) {
              long track_high = 0, track_low = 0;
              return SplitPersistentId(TextFieldUtf8(track, "persistent_id"), &track_high,
                                       &track_low) &&
                     track_high == high && track_low == low;
            },
            result);
      }
    }
  }

 private:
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
    // Walks the ids in the collection's order and skips ids deleted since it was made, so only
    // this collection's tracks can be found.
    for (const long id : ids_) {
      const Json* track = library_->FindTrack(id);
      if (track != nullptr && matches(*track)) {
        ReturnObject(NewTrack(library_, id), result);
        return S_OK;
      }
    }
    // Finding nothing is not an error: the answer is S_OK with no object.
    ReturnNothing(result);
    return S_OK;
  }

  std::shared_ptr<Library> library_;
  std::vector<long> ids_;
};

}  // namespace

DispatchObject* NewTrack(std::shared_ptr<Library> library, long id) {
  return new Track(std::move(library), id);
}

DispatchObject* NewTrackCollection(std::shared_ptr<Library> library, std::vector<long> ids) {
  return new TrackCollection(std::move(library), std::move(ids));
}

}  // namespace itunes_standin
