#include "itdb/itunes_db.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "itdb/location_fold.h"

namespace itdb {
namespace {

// A database never comes near this once inflated; a stream that inflates to more is hostile.
constexpr std::size_t kMaxInflated = std::size_t{1} << 30;
// Where the compressed form sets its flag byte in the database header.
constexpr std::size_t kCompressedFlag = 0xA8;
// The smallest chunk: its tag, its header length and its total length (or count).
constexpr std::size_t kChunkHead = 12;
// A string record's text follows its own header (24 bytes) and a string header (16 bytes).
constexpr std::size_t kStringText = 40;
// Five stars.
constexpr std::uint32_t kMaxRating = 100;

std::uint32_t U16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint64_t U64(const std::uint8_t* p) {
  return U32(p) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
}

bool HasTag(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// One chunk found at a position: where its header ends and where it ends.
struct Chunk {
  const std::uint8_t* p = nullptr;
  std::size_t header_length = 0;
  std::size_t length = 0;  // the whole chunk, children included (for lists: the header)
};

// The walk over one database: every read goes through the bounds it was given, and any
// length that points outside ends the walk there with `damaged` set.
class Walker {
 public:
  Walker(const std::uint8_t* data, Database* database) : data_(data), database_(database) {}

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
    if (pos > end || end - pos < kChunkHead || !HasTag(data_ + pos, tag)) return Fail();
    const std::uint8_t* p = data_ + pos;
    const std::size_t header_length = U32(p + 4);
    std::size_t length = kind == Kind::kList ? header_length : U32(p + 8);
    if (header_length < std::max(min_header, kChunkHead) || header_length > end - pos ||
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

  void ReadSections(std::size_t pos, std::size_t end, std::uint32_t declared) {
    std::uint32_t count = 0;
    while (pos < end) {
      Chunk section;
      if (!Open(pos, end, "mhsd", 16, Kind::kSection, &section)) return;
      const std::size_t body = pos + section.header_length;
      const std::size_t section_end = pos + section.length;
      switch (U32(section.p + 12)) {
        case 1:
          ReadTracks(body, section_end);
          break;
        case 2:
          has_plain_ = true;
          ReadPlaylists(body, section_end, &plain_);
          break;
        case 3:
          ReadPlaylists(body, section_end, &grouped_);
          break;
        default:
          break;  // albums, artists and others this reader has no use for
      }
      pos = section_end;
      ++count;
    }
    if (count < declared) MarkDamaged();
  }

  void Finish() { database_->playlists = std::move(has_plain_ ? plain_ : grouped_); }

 private:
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

  void ReadTracks(std::size_t pos, std::size_t end) {
    Chunk list;
    if (!Open(pos, end, "mhlt", kChunkHead, Kind::kList, &list)) return;
    const std::uint32_t count = U32(list.p + 8);
    pos += list.header_length;
    Reserve(&database_->tracks, count, end - pos, kChunkHead);
    for (std::uint32_t i = 0; i < count; ++i) {
      Chunk record;
      if (!Open(pos, end, "mhit", kChunkHead, Kind::kRecord, &record)) return;
      database_->tracks.push_back(ReadTrack(record, pos));
      pos += record.length;
    }
  }

  Track ReadTrack(const Chunk& record, std::size_t pos) {
    const std::uint8_t* p = record.p;
    const std::size_t n = record.header_length;
    Track track;
    if (n >= 20) track.id = U32(p + 16);
    if (n >= 32) track.rating = std::min<std::uint32_t>(p[31], kMaxRating);
    if (n >= 40) track.size = U32(p + 36);
    if (n >= 44) track.length_ms = U32(p + 40);
    if (n >= 48) track.track_number = U32(p + 44);
    if (n >= 84) track.play_count = U32(p + 80);
    if (n >= 92) track.last_played = U32(p + 88);
    if (n >= 120) track.persistent_id = U64(p + 112);
    if (n >= 160) track.skip_count = U32(p + 156);
    if (n >= 164) track.last_skipped = U32(p + 160);
    const std::size_t end = pos + record.length;
    for (std::size_t at = pos + n; at < end;) {
      Chunk string;
      if (!Open(at, end, "mhod", 24, Kind::kRecord, &string)) return track;
      std::u16string* field = nullptr;
      switch (U32(string.p + 12)) {
        case 1:
          field = &track.title;
          break;
        case 2:
          field = &track.location;
          break;
        case 3:
          field = &track.album;
          break;
        case 4:
          field = &track.artist;
          break;
        case 5:
          field = &track.genre;
          break;
        case 22:
          field = &track.album_artist;
          break;
        default:
          break;
      }
      if (field != nullptr) ReadString(string, field);
      at += string.length;
    }
    return track;
  }

  void ReadString(const Chunk& string, std::u16string* text) {
    if (string.length < kStringText) return MarkDamaged();
    const std::uint8_t* p = string.p;
    const std::size_t length = U32(p + 28);
    if (length > string.length - kStringText) return MarkDamaged();
    const std::uint8_t* bytes = p + kStringText;
    if (U32(p + 24) == 2) {
      DecodeUtf8(bytes, length, text);
    } else {
      text->resize(length / 2);
      for (std::size_t i = 0; i < length / 2; ++i) {
        (*text)[i] = static_cast<char16_t>(U16(bytes + 2 * i));
      }
    }
  }

  static void DecodeUtf8(const std::uint8_t* s, std::size_t n, std::u16string* text) {
    text->clear();
    text->reserve(n);
    for (std::size_t i = 0; i < n;) {
      std::uint32_t c = s[i];
      std::size_t more = 0;
      std::uint32_t min = 0;
      if (c < 0x80) {
        more = 0;
      } else if ((c & 0xE0) == 0xC0) {
        more = 1, c &= 0x1F, min = 0x80;
      } else if ((c & 0xF0) == 0xE0) {
        more = 2, c &= 0x0F, min = 0x800;
      } else if ((c & 0xF8) == 0xF0) {
        more = 3, c &= 0x07, min = 0x10000;
      } else {
        text->push_back(u'\uFFFD');
        ++i;
        continue;
      }
      std::size_t j = 1;
      for (; j <= more && i + j < n && (s[i + j] & 0xC0) == 0x80; ++j)
        c = (c << 6) | (s[i + j] & 0x3F);
      if (j <= more || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        text->push_back(u'\uFFFD');
        i += j;
        continue;
      }
      i += j;
      if (c >= 0x10000) {
        c -= 0x10000;
        text->push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        text->push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
      } else {
        text->push_back(static_cast<char16_t>(c));
      }
    }
  }

  void ReadPlaylists(std::size_t pos, std::size_t end, std::vector<Playlist>* playlists) {
    Chunk list;
    if (!Open(pos, end, "mhlp", kChunkHead, Kind::kList, &list)) return;
    const std::uint32_t count = U32(list.p + 8);
    pos += list.header_length;
    Reserve(playlists, count, end - pos, kChunkHead);
    for (std::uint32_t i = 0; i < count; ++i) {
      Chunk record;
      if (!Open(pos, end, "mhyp", kChunkHead, Kind::kRecord, &record)) return;
      playlists->push_back(ReadPlaylist(record, pos));
      pos += record.length;
    }
  }

  Playlist ReadPlaylist(const Chunk& record, std::size_t pos) {
    const std::uint8_t* p = record.p;
    Playlist playlist;
    if (record.header_length > 20) playlist.master = p[20] != 0;
    if (record.header_length >= 44) playlist.podcast = U16(p + 42) != 0;
    if (record.header_length >= 20) {
      Reserve(&playlist.track_ids, U32(p + 16), record.length - record.header_length, kChunkHead);
    }
    const std::size_t end = pos + record.length;
    for (std::size_t at = pos + record.header_length; at < end;) {
      Chunk child;
      if (end - at >= 4 && HasTag(data_ + at, "mhip")) {
        if (!Open(at, end, "mhip", kChunkHead, Kind::kRecord, &child)) break;
        if (child.header_length >= 28) playlist.track_ids.push_back(U32(child.p + 24));
      } else {
        if (!Open(at, end, "mhod", 24, Kind::kRecord, &child)) break;
        const std::uint32_t type = U32(child.p + 12);
        if (type == 1) ReadString(child, &playlist.name);
        if (type == 50 || type == 51) playlist.smart = true;
      }
      at += child.length;
    }
    return playlist;
  }

  const std::uint8_t* data_;
  Database* database_;
  bool damaged_ = false;
  bool has_plain_ = false;
  std::vector<Playlist> plain_;
  std::vector<Playlist> grouped_;
};

bool LooksLikeZlib(const std::uint8_t* p, std::size_t n) {
  return n >= 2 && (p[0] & 0x0F) == 8 && ((p[0] << 8) | p[1]) % 31 == 0;
}

// Inflates one zlib stream onto the end of `out`. False when the stream is damaged, cut short
// or inflates to more than any database; what was inflated before the fault is kept.
bool Inflate(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>* out) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return false;
  const std::size_t start = out->size();
  std::size_t produced = 0;
  std::size_t consumed = 0;
  int status = Z_OK;
  for (;;) {
    if (start + produced == out->size()) {
      if (produced >= kMaxInflated) break;
      const std::size_t grown = std::max({produced * 2, size * 4, std::size_t{4096}});
      out->resize(start + std::min(grown, kMaxInflated));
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
  out->resize(start + produced);
  return status == Z_STREAM_END;
}

}  // namespace

ReadResult ReadDatabase(const std::uint8_t* data, std::size_t size, Database* database) {
  *database = Database{};
  if (data == nullptr || size < 24 || !HasTag(data, "mhbd")) return ReadResult::kUnusable;
  const std::size_t header_length = U32(data + 4);
  if (header_length < 24 || header_length > size) return ReadResult::kUnusable;
  const std::uint32_t sections = U32(data + 20);
  const std::size_t total = U32(data + 8);
  const std::uint8_t* body = data + header_length;
  const std::size_t body_size = size - header_length;

  const bool flagged = header_length > kCompressedFlag && data[kCompressedFlag] == 1;
  const bool compressed =
      (flagged || !(body_size >= 4 && HasTag(body, "mhsd"))) && LooksLikeZlib(body, body_size);
  if (compressed) {
    std::vector<std::uint8_t> whole(data, data + header_length);
    const bool inflated = Inflate(body, body_size, &whole);
    Walker walker(whole.data(), database);
    walker.ReadSections(header_length, whole.size(), sections);
    walker.Finish();
    if (!inflated && database->tracks.empty()) return ReadResult::kUnusable;
    return inflated && !walker.damaged() ? ReadResult::kComplete : ReadResult::kPartial;
  }

  Walker walker(data, database);
  if (total < header_length || total > size) walker.MarkDamaged();
  const std::size_t end = (total >= header_length && total <= size) ? total : size;
  walker.ReadSections(header_length, end, sections);
  walker.Finish();
  return walker.damaged() ? ReadResult::kPartial : ReadResult::kComplete;
}

bool ApplyPlayCounts(const std::uint8_t* data, std::size_t size, Database* database) {
  if (data == nullptr || size < 16 || !HasTag(data, "mhdp")) return false;
  const std::size_t header_length = U32(data + 4);
  const std::size_t entry_length = U32(data + 8);
  const std::size_t count = U32(data + 12);
  if (header_length < 16 || header_length > size || entry_length < 8) return false;
  // Whole entries only: a file cut short gives the entries before the cut.
  const std::size_t present = std::min(count, (size - header_length) / entry_length);
  const std::size_t applied = std::min(present, database->tracks.size());
  for (std::size_t i = 0; i < applied; ++i) {
    const std::uint8_t* entry = data + header_length + i * entry_length;
    Track& track = database->tracks[i];
    track.play_count += U32(entry);
    if (U32(entry + 4) != 0) track.last_played = U32(entry + 4);
    if (entry_length >= 16) track.rating = std::min(U32(entry + 12), kMaxRating);
    if (entry_length >= 24) track.skip_count += U32(entry + 20);
    if (entry_length >= 28 && U32(entry + 24) != 0) track.last_skipped = U32(entry + 24);
  }
  return true;
}

double OleDateFromMacTime(MacTime time) {
  // 1904-01-01 is day 1462 of the automation DATE; both count local wall-clock time.
  constexpr double kMacEpochInOleDays = 1462.0;
  if (time == 0) return 0.0;
  return kMacEpochInOleDays + static_cast<double>(time) / 86400.0;
}

bool LocationMatches(const std::u16string& location, const std::u16string& path_below_root) {
  std::size_t i = LocationStart(location);
  std::size_t j = LocationStart(path_below_root);
  if (location.size() - i != path_below_root.size() - j) return false;
  for (; i < location.size(); ++i, ++j) {
    if (FoldLocationChar(location[i]) != FoldLocationChar(path_below_root[j])) return false;
  }
  return true;
}

}  // namespace itdb
