// The ranges of a track's values as the iPod's files hold them.
#pragma once

#include <cstdint>

#include "itdb/itunes_db.h"

namespace itdb {

// Five stars.
constexpr std::uint32_t kMaxRating = 100;
// The volume adjustment runs from -255 to 255.
constexpr std::int32_t kMaxVolume = 255;
// 1970-01-01 00:00 in seconds since 1904-01-01. Real files hold 2082844799 (the Unix -1) for
// "never"; no iPod played anything before 1970, so every time up to this one means never.
constexpr MacTime kUnixEpoch = 2082844800u;

inline MacTime TimeOrNever(MacTime time) { return time <= kUnixEpoch ? 0 : time; }

}  // namespace itdb
