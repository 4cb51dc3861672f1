// Little-endian fields of the iPod's files, read from bytes the caller has already bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace itdb {

inline std::uint32_t U8(const std::uint8_t* p) { return p[0]; }
inline std::uint32_t U16(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8);
}
// The iPod shuffle's statistics count in 3 bytes.
inline std::uint32_t U24(const std::uint8_t* p) {
  return U16(p) | (static_cast<std::uint32_t>(p[2]) << 16);
}
inline std::uint32_t U32(const std::uint8_t* p) {
  return U24(p) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::uint64_t U64(const std::uint8_t* p) {
  return U32(p) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
}

inline bool HasTag(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

}  // namespace itdb
