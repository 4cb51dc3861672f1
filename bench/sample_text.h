// Names for the benchmarks' generated tracks: Japanese and Latin words of realistic length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tunesafe::bench {

// A text of `length` characters drawn from `alphabet`, varied by `seed`.
inline std::u16string Words(std::uint32_t seed, std::size_t length,
                            const std::u16string& alphabet) {
  std::u16string text;
  for (std::size_t i = 0; i < length; ++i) {
    seed = seed * 1103515245u + 12345u;
    text.push_back((seed >> 16) % 7 == 0 ? u' ' : alphabet[(seed >> 16) % alphabet.size()]);
  }
  return text;
}

}  // namespace tunesafe::bench
