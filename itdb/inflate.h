// The compressed database (iTunesCDB) inflated, never beyond a bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace itdb {

// The most an inflated database may hold. Only the iPod nanos of the 5th to 7th generation
// keep their database compressed (iTunesCDB); the largest of them holds 16 GB, some 4,000
// songs. A track takes a 624-byte record and a dozen short strings (about 2 KiB at the most
// seen): 4,000 tracks with their playlist entries come to under 10 MB. 32 MiB holds any real
// compressed database three times over and keeps a hostile stream (a few MB that inflate to
// gigabytes) from taking the import tool's time and memory: zlib inflates such a stream at
// 60 to 150 MB/s, so it is refused within about half a second. Anything larger is damaged.
constexpr std::size_t kMaxInflatedDatabase = std::size_t{32} << 20;

enum class InflateResult {
  kComplete,  // the stream ended where it said, within the bound
  kDamaged,   // not zlib, corrupt or cut short: what came before the fault is kept
  kTooLarge,  // inflates to more than `limit`: the first `limit` bytes are kept
};

// Inflates one zlib stream onto the end of `out`, at most `limit` bytes of it.
InflateResult InflateZlib(const std::uint8_t* data, std::size_t size, std::size_t limit,
                          std::vector<std::uint8_t>* out);

// Whether `data` starts as a zlib stream does (deflate, with a valid header check).
bool LooksLikeZlib(const std::uint8_t* data, std::size_t size);

}  // namespace itdb
