#include "libinsert/itunes/track_identity.h"

namespace libinsert {

bool SameTrack(const TrackIdentity& a, const TrackIdentity& b) {
  if (a.name != b.name || a.artist != b.artist || a.album != b.album ||
      a.track_number != b.track_number) {
    return false;
  }
  if (a.duration_ms == 0 || b.duration_ms == 0) return true;
  const long difference =
      a.duration_ms > b.duration_ms ? a.duration_ms - b.duration_ms : b.duration_ms - a.duration_ms;
  return difference <= kDurationToleranceMs;
}

std::wstring IdentityText(const TrackIdentity& identity) {
  // U+0001 cannot occur in a tag typed by a user, so the fields cannot run into each other.
  const wchar_t separator = L'\x01';
  return identity.name + separator + identity.artist + separator + identity.album + separator +
         std::to_wstring(identity.track_number);
}

}  // namespace libinsert
