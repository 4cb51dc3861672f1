// The compressed database (iTunesCDB) inflated, never beyond a bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace itdb {

// The most an inflated database may hold. The largest iPod (the 160 GB classic) holds some
// 40,000 songs; a track takes a 624-byte record and a dozen short strings (about 2 KiB at the
// most seen), and each playlist entry about 0x70 bytes. 100,000 tracks of 2 KiB and a
// million playlist entries come to about 300 MB of which real files use a fraction: 256 MiB
// holds any real database with room to spare, and keeps a hostile stream (a few MB that
// inflate to gigabytes) from taking the import tool's memory. Anything larger is damaged.
constexpr std::size_t kMaxInflatedDatabase = std::size_t{256} << 20;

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
