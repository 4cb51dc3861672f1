// Building the iPod's little-endian chunks ("mhbd", "mhit", "mhfd", ...) for the writers of test
// databases and covers: a zero-filled block with fields set in it, and a chunk with its tag,
// header length and children.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace itdb {

// A zero-filled block of bytes with little-endian fields set in it where it is long enough.
class Block {
 public:
  explicit Block(std::size_t length) : bytes_(length, '\0') {}
  void Set8(std::size_t at, std::uint8_t v) { Put(at, v, 1); }
  void Set16(std::size_t at, std::uint16_t v) { Put(at, v, 2); }
  void Set32(std::size_t at, std::uint32_t v) { Put(at, v, 4); }
  void Set64(std::size_t at, std::uint64_t v) { Put(at, v, 8); }
  const std::string& bytes() const { return bytes_; }

 private:
  void Put(std::size_t at, std::uint64_t v, std::size_t n) {
    if (at + n > bytes_.size()) return;
    for (std::size_t i = 0; i < n; ++i) bytes_[at + i] = static_cast<char>(v >> (8 * i));
  }
  std::string bytes_;
};

// A chunk under construction: its tag and header length, fields in its header, then children.
class Chunk : public Block {
 public:
  Chunk(const char* tag, std::uint32_t header_length) : Block(header_length) {
    for (int i = 0; i < 4; ++i) Set8(i, static_cast<std::uint8_t>(tag[i]));
    Set32(4, header_length);
  }
  void Append(const std::string& child) { children_ += child; }
  // The whole chunk with its total length at +8; a list states its count there instead.
  std::string Finish() {
    Set32(8, static_cast<std::uint32_t>(bytes().size() + children_.size()));
    return bytes() + children_;
  }
  std::string FinishList(std::uint32_t count) {
    Set32(8, count);
    return bytes() + children_;
  }

 private:
  std::string children_;
};

}  // namespace itdb
