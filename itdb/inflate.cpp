#include "itdb/inflate.h"

#include <zlib.h>

#include <algorithm>

namespace itdb {

bool LooksLikeZlib(const std::uint8_t* p, std::size_t n) {
  return n >= 2 && (p[0] & 0x0F) == 8 && ((p[0] << 8) | p[1]) % 31 == 0;
}

InflateResult InflateZlib(const std::uint8_t* data, std::size_t size, std::size_t limit,
                          std::vector<std::uint8_t>* out) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return InflateResult::kDamaged;
  // One byte beyond the bound tells a stream that ends exactly there from one that goes on.
  const std::size_t room = limit + 1;
  const std::size_t start = out->size();
  std::size_t produced = 0;
  std::size_t consumed = 0;
  int status = Z_OK;
  for (;;) {
    if (start + produced == out->size()) {
      if (produced >= room) break;
      const std::size_t grown = std::max({produced * 2, size * 4, std::size_t{4096}});
      out->resize(start + std::min(grown, room));
    }
    // zlib counts in 32 bits: larger spans are handed over in steps.
    const std::size_t in_step = std::min<std::size_t>(size - consumed, 1u << 30);
    const std::size_t out_step = std::min<std::size_t>(out->size() - start - produced, 1u << 30);
    stream.next_in = const_cast<Bytef*>(data + consumed);
    stream.avail_in = static_cast<uInt>(in_step);
    stream.next_out = out->data() + start + produced;
    stream.avail_out = static_cast<uInt>(out_step);
    status = inflate(&stream, Z_NO_FLUSH);
    consumed += in_step - stream.avail_in;
    produced += out_step - stream.avail_out;
    if (status == Z_STREAM_END || (status != Z_OK && status != Z_BUF_ERROR)) break;
    // No progress with room left to write: the stream was cut short.
    if (status == Z_BUF_ERROR && consumed == size && stream.avail_out != 0) break;
  }
  inflateEnd(&stream);
  if (produced > limit) {
    out->resize(start + limit);
    return InflateResult::kTooLarge;
  }
  out->resize(start + produced);
  return status == Z_STREAM_END ? InflateResult::kComplete : InflateResult::kDamaged;
}

}  // namespace itdb
