// When two tracks are the same song. Title, artist and album alone are not enough: an iPod
// holds different tracks that share all three (the movements of a piece, an album copied
// twice), so the track number must agree too, and the durations when both are known.
#pragma once

#include <cstdint>
#include <string>

namespace libinsert {

struct TrackIdentity {
  std::wstring name;
  std::wstring artist;
  std::wstring album;
  long track_number = 0;
  long duration_ms = 0;  // 0: not known
};

// Durations within this much of each other are the same track's.
constexpr long kDurationToleranceMs = 2000;

bool SameTrack(const TrackIdentity& a, const TrackIdentity& b);

// The fields that must agree exactly, as one text, for finding candidates in an index.
std::wstring IdentityText(const TrackIdentity& identity);

}  // namespace libinsert
