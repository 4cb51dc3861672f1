// The one bounds gate of the readers of the iPod's chunked files (iTunesDB, ArtworkDB): every
// chunk is opened through it, and a length that points outside the bytes ends the walk there
// with the walk marked damaged.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "itdb/byte_reader.h"
#include "itdb/database_layout.h"

namespace itdb {

// One chunk found at a position: where its header ends and where it ends.
struct Chunk {
  const std::uint8_t* p = nullptr;
  std::size_t header_length = 0;
  std::size_t length = 0;  // the whole chunk, children included (for lists: the header)
};

class ChunkWalker {
 public:
  explicit ChunkWalker(const std::uint8_t* data) : data_(data) {}

  bool damaged() const { return damaged_; }
  void MarkDamaged() { damaged_ = true; }

  enum class Kind {
    kRecord,   // whole or not at all
    kSection,  // cut short: what is there is read
    kList,     // states a count at +8 and is only its header long
  };

  // The chunk tagged `tag` at `pos`, with at least `min_header` header bytes, that ends by `end`.
  bool Open(std::size_t pos, std::size_t end, const char* tag, std::size_t min_header, Kind kind,
            Chunk* chunk) {
    if (pos > end || end - pos < chunk::kHead || !HasTag(data_ + pos, tag)) return Fail();
    const std::uint8_t* p = data_ + pos;
    const std::size_t header_length = Get32(p, chunk::kHeaderLength);
    std::size_t length = kind == Kind::kList ? header_length : Get32(p, chunk::kLengthOrCount);
    if (header_length < std::max(min_header, chunk::kHead) || header_length > end - pos ||
        length < header_length) {
      return Fail();
    }
    if (length > end - pos) {
      if (kind != Kind::kSection) return Fail();
      MarkDamaged();
      length = end - pos;
    }
    *chunk = Chunk{p, header_length, length};
    return true;
  }

 protected:
  bool Fail() {
    MarkDamaged();
    return false;
  }

  // Room for at most this many chunks of `min_size` bytes: a hostile count reserves no more.
  template <typename T>
  static void Reserve(std::vector<T>* items, std::uint32_t count, std::size_t room,
                      std::size_t min_size) {
    items->reserve(std::min<std::size_t>(count, room / min_size));
  }

  const std::uint8_t* data_;

 private:
  bool damaged_ = false;
};

}  // namespace itdb
