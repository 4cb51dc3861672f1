/*
 * These functions translate between iTunes automation tracks and the iPod database's tracks. They
 * build a TrackIdentity from either side so that SameTrack can compare them, and check a recorded
 * persistent id against the library. FindSameTrack searches the library playlist by song name and
 * keeps the first candidate that matches. Two further functions write the iPod's play history and
 * its missing tags onto a track.
 */
#include "libinsert/library_tracks.h"

#include <algorithm>

#include "libinsert/wide_text.h"

namespace libinsert {
namespace {

// iTunes' Search field for song names.
constexpr long kSearchSongNames = 5;
// Candidates beyond this many are not looked at: a title shared by more tracks than this is
// not one a duplicate check can settle anyway.
constexpr long kMostCandidates = 200;

// Writes only when the iPod has a value and the track's field is empty, so a tag the file carried
// stays.
void FillIfEmpty(IDispatch* track, const wchar_t* name, const std::u16string& value) {
  if (!value.empty() && GetText(track, name).empty()) PutText(track, name, Wide(value));
}

}  // namespace

TrackIdentity IdentityOfTrack(IDispatch* track) {
  TrackIdentity identity;
  identity.name = GetText(track, L"Name");
  identity.artist = GetText(track, L"Artist");
  identity.album = GetText(track, L"Album");
  identity.track_number = GetLong(track, L"TrackNumber");
  // iTunes gives seconds and the iPod milliseconds. For example, 215 s becomes 215000 ms, which is
  // 1400 ms from an iPod length of 216400, within kDurationToleranceMs. A Duration of 0 stays 0,
  // meaning not known.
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

bool LibraryHoldsTrack(IDispatch* library_playlist, PersistentId id, unsigned long long size) {
  const Object tracks = GetObject(library_playlist, L"Tracks");
  if (!tracks) return false;
  const Object track = ItemByPersistentId(tracks.Get(), id);
  // A missing id gives no track, which counts as not held; a different Size (the file replaced)
  // does too.
  return track && static_cast<unsigned long long>(GetLong(track.Get(), L"Size")) == size;
}

std::optional<PersistentId> FindSameTrack(IDispatch* application, IDispatch* library_playlist,
                                          const itdb::Track& track) {
  const TrackIdentity wanted = IdentityOfIpodTrack(track);
  const Object found =
      CallWithTextAndLong(library_playlist, L"Search", wanted.name, kSearchSongNames);
  // Search gives no collection when no track matches.
  if (!found) return std::nullopt;  // nothing matches
  // The collection counts from 1, so candidates 1 to count are read, at most kMostCandidates of
  // them.
  const long count = std::min(GetLong(found.Get(), L"Count"), kMostCandidates);
  for (long i = 1; i <= count; ++i) {
    const Object candidate = ItemAt(found.Get(), i);
    if (candidate && SameTrack(IdentityOfTrack(candidate.Get()), wanted)) {
      return PersistentIdOf(application, candidate.Get());
    }
  }
  return std::nullopt;
}

// A zero is taken as never set by the iPod and is skipped, so whatever iTunes already has for that
// field stays.
void RestoreHistory(IDispatch* track, const itdb::Track& ipod) {
  if (ipod.rating != 0) PutLong(track, L"Rating", static_cast<long>(ipod.rating));
  if (ipod.play_count != 0) PutLong(track, L"PlayedCount", static_cast<long>(ipod.play_count));
  if (ipod.last_played != 0) {
    // The iPod keeps Mac times; PutDate takes an OLE date.
    PutDate(track, L"PlayedDate", itdb::OleDateFromMacTime(ipod.last_played));
  }
  if (ipod.skip_count != 0) PutLong(track, L"SkippedCount", static_cast<long>(ipod.skip_count));
  if (ipod.last_skipped != 0) {
    PutDate(track, L"SkippedDate", itdb::OleDateFromMacTime(ipod.last_skipped));
  }
}

void RestoreMissingTags(IDispatch* track, const itdb::Track& ipod, const std::wstring& base_name) {
  // Replaced only when the Name equals the base name, the one iTunes gives a file without a title.
  if (!ipod.title.empty() && GetText(track, L"Name") == base_name) {
    PutText(track, L"Name", Wide(ipod.title));
  }
  FillIfEmpty(track, L"Artist", ipod.artist);
  FillIfEmpty(track, L"Album", ipod.album);
  FillIfEmpty(track, L"AlbumArtist", ipod.album_artist);
  FillIfEmpty(track, L"Genre", ipod.genre);
  if (ipod.track_number != 0 && GetLong(track, L"TrackNumber") == 0) {
    PutLong(track, L"TrackNumber", static_cast<long>(ipod.track_number));
  }
}

}  // namespace libinsert
