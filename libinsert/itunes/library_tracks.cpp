#include "libinsert/itunes/library_tracks.h"

#include <cstdlib>

#include "libinsert/wide_text.h"

namespace libinsert {
namespace {

// iTunes' Search field for song names.
constexpr long kSearchSongNames = 5;

// The tracks Search finds for `text` among song names; empty when none matches.
Object SearchSongNames(IDispatch* library_playlist, const std::wstring& text) {
  return CallWithTextAndLong(library_playlist, L"Search", SearchText(text), kSearchSongNames);
}

bool IsLostAdd(IDispatch* application, IDispatch* candidate, const LostAdd& lost,
               const ImportRecord& record, const RecordKeys& keys) {
  if (TrackSize(candidate) != lost.size) return false;
  if (lost.duration_ms != 0) {
    const long seconds = GetLong(candidate, L"Duration");
    if (seconds != 0 && std::labs(seconds * 1000 - lost.duration_ms) > kDurationToleranceMs) {
      return false;
    }
  }
  return !record.ClaimedByOther(PersistentIdOf(application, candidate), keys);
}

}  // namespace

TrackIdentity IdentityOfTrack(IDispatch* track) {
  TrackIdentity identity;
  identity.name = GetText(track, L"Name");
  identity.artist = GetText(track, L"Artist");
  identity.album = GetText(track, L"Album");
  identity.track_number = GetLong(track, L"TrackNumber");
  identity.duration_ms = GetLong(track, L"Duration") * 1000;
  return identity;
}

TrackIdentity IdentityOfIpodTrack(const itdb::Track& track) {
  TrackIdentity identity;
  identity.name = Wide(track.title);
  identity.artist = Wide(track.artist);
  identity.album = Wide(track.album);
  identity.track_number = static_cast<long>(track.track_number);
  identity.duration_ms = static_cast<long>(track.length_ms);
  return identity;
}

unsigned long long TrackSize(IDispatch* track) {
  try {
    const unsigned long high = static_cast<unsigned long>(GetLong(track, L"Size64High"));
    const unsigned long low = static_cast<unsigned long>(GetLong(track, L"Size64Low"));
    return static_cast<unsigned long long>(high) << 32 | low;
  } catch (const AutomationError& error) {
    // iTunes before the 64-bit sizes: Size alone, a 32-bit number.
    if (error.Result() != DISP_E_UNKNOWNNAME && error.Result() != DISP_E_MEMBERNOTFOUND) throw;
  }
  return static_cast<unsigned long>(GetLong(track, L"Size"));
}

Object TrackById(IDispatch* library_playlist, PersistentId id) {
  const Object tracks = GetObject(library_playlist, L"Tracks");
  if (!tracks) return Object();
  return ItemByPersistentId(tracks.Get(), id);
}

std::wstring SearchText(const std::wstring& text) {
  if (text.size() <= kMostSearchCharacters) return text;
  size_t end = kMostSearchCharacters;
  // A high surrogate whose low half would be cut off goes too.
  if (text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF) --end;
  const size_t blank = text.find_last_of(L' ', end);
  if (blank != std::wstring::npos && blank > 0 && blank <= end) end = blank;
  return text.substr(0, end);
}

std::optional<PersistentId> FindSameTrack(IDispatch* application, IDispatch* library_playlist,
                                          const itdb::Track& track, const ImportRecord& record,
                                          const RecordKeys& keys) {
  const TrackIdentity wanted = IdentityOfIpodTrack(track);
  const Object found = SearchSongNames(library_playlist, wanted.name);
  if (!found) return std::nullopt;  // nothing matches
  const long count = GetLong(found.Get(), L"Count");
  for (long i = 1; i <= count; ++i) {
    const Object candidate = ItemAt(found.Get(), i);
    if (!candidate || !SameTrack(IdentityOfTrack(candidate.Get()), wanted)) continue;
    // A track that an import took for another iPod track is that track's, however alike.
    const PersistentId id = PersistentIdOf(application, candidate.Get());
    if (!record.ClaimedByOther(id, keys)) return id;
  }
  return std::nullopt;
}

Object FindLostAdd(IDispatch* application, IDispatch* library_playlist, const LostAdd& lost,
                   const ImportRecord& record, const RecordKeys& keys) {
  for (const std::wstring& name : lost.names) {
    if (name.empty()) continue;
    const Object found = SearchSongNames(library_playlist, name);
    if (!found) continue;
    const long count = GetLong(found.Get(), L"Count");
    for (long i = 1; i <= count; ++i) {
      Object candidate = ItemAt(found.Get(), i);
      if (candidate && GetText(candidate.Get(), L"Name") == name &&
          IsLostAdd(application, candidate.Get(), lost, record, keys)) {
        return candidate;
      }
    }
  }
  // A name the tool cannot foresee (a tag the database does not know): every track, newest
  // first. This happens only after an add was lost, so its cost is paid rarely.
  const Object tracks = GetObject(library_playlist, L"Tracks");
  if (!tracks) return Object();
  for (long i = GetLong(tracks.Get(), L"Count"); i >= 1; --i) {
    Object candidate = ItemAt(tracks.Get(), i);
    if (candidate && IsLostAdd(application, candidate.Get(), lost, record, keys)) return candidate;
  }
  return Object();
}

}  // namespace libinsert
