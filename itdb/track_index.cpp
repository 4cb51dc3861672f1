#include "itdb/track_index.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "itdb/location_fold.h"

// The index file, little-endian throughout:
//   header     magic "TSFTIDX\0", version, track count, bucket bits, total size (u32 each)
//   directory  (buckets + 1) u32: where each bucket's entries start; a hash's bucket is its top
//              bits
//   entries    per track {hash, record offset, record length} (u32 each), sorted by hash
//   records    per track: id, track number, length in ms, size, rating, play count, last
//              played, skip count, last skipped (u32 each), persistent id (u64), then location,
//              title, artist, album, album artist and genre, each a u32 count of UTF-16 code
//              units followed by them
namespace itdb {
namespace {

constexpr char kMagic[8] = {'T', 'S', 'F', 'T', 'I', 'D', 'X', '\0'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderSize = 24;
constexpr std::size_t kEntrySize = 12;
constexpr std::uint32_t kMaxBucketBits = 20;
constexpr std::size_t kRecordFixed = 9 * 4 + 8;
// No record of a real track comes near this; a larger stated length is damage.
constexpr std::size_t kMaxRecord = 1 << 24;

void PutU32(std::string* out, std::uint32_t v) {
  const char bytes[4] = {static_cast<char>(v), static_cast<char>(v >> 8),
                         static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
  out->append(bytes, 4);
}

void SetU32(std::string* out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) (*out)[at + i] = static_cast<char>(v >> (8 * i));
}

std::uint32_t GetU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void PutText(std::string* out, const std::u16string& text) {
  PutU32(out, static_cast<std::uint32_t>(text.size()));
  for (char16_t c : text) {
    out->push_back(static_cast<char>(c & 0xFF));
    out->push_back(static_cast<char>(c >> 8));
  }
}

std::string Record(const Track& t) {
  std::string out;
  for (std::uint32_t v : {t.id, t.track_number, t.length_ms, t.size, t.rating, t.play_count,
                          t.last_played, t.skip_count, t.last_skipped}) {
    PutU32(&out, v);
  }
  PutU32(&out, static_cast<std::uint32_t>(t.persistent_id));
  PutU32(&out, static_cast<std::uint32_t>(t.persistent_id >> 32));
  for (const std::u16string* text :
       {&t.location, &t.title, &t.artist, &t.album, &t.album_artist, &t.genre}) {
    PutText(&out, *text);
  }
  return out;
}

// Reads a record back; false when its lengths do not add up.
bool ParseRecord(const std::uint8_t* p, std::size_t size, Track* t) {
  if (size < kRecordFixed) return false;
  std::uint32_t* fields[] = {&t->id,          &t->track_number, &t->length_ms,
                             &t->size,        &t->rating,       &t->play_count,
                             &t->last_played, &t->skip_count,   &t->last_skipped};
  for (std::size_t i = 0; i < 9; ++i) *fields[i] = GetU32(p + 4 * i);
  t->persistent_id = GetU32(p + 36) | (static_cast<std::uint64_t>(GetU32(p + 40)) << 32);
  std::size_t at = kRecordFixed;
  for (std::u16string* text :
       {&t->location, &t->title, &t->artist, &t->album, &t->album_artist, &t->genre}) {
    if (size - at < 4) return false;
    const std::size_t units = GetU32(p + at);
    at += 4;
    if (units > (size - at) / 2) return false;
    text->resize(units);
    for (std::size_t i = 0; i < units; ++i) {
      (*text)[i] = static_cast<char16_t>(p[at + 2 * i] | (p[at + 2 * i + 1] << 8));
    }
    at += 2 * units;
  }
  return at == size;
}

std::uint32_t BucketOf(std::uint32_t hash, std::uint32_t bits) {
  return bits == 0 ? 0 : hash >> (32 - bits);
}

struct Entry {
  std::uint32_t hash;
  std::uint32_t offset;
  std::uint32_t length;
};

}  // namespace

bool MemoryByteSource::Read(std::uint64_t offset, std::size_t length, std::uint8_t* out) {
  if (offset > bytes_.size() || length > bytes_.size() - offset) return false;
  if (length != 0) std::memcpy(out, bytes_.data() + offset, length);
  return true;
}

std::uint32_t LocationHash(const std::u16string& location) {
  std::uint32_t hash = 2166136261u;  // 32-bit FNV-1a over the folded code units
  for (std::size_t i = LocationStart(location); i < location.size(); ++i) {
    const char16_t c = FoldLocationChar(location[i]);
    hash = (hash ^ (c & 0xFF)) * 16777619u;
    hash = (hash ^ (c >> 8)) * 16777619u;
  }
  return hash;
}

std::string BuildTrackIndex(const Database& database) {
  std::vector<std::string> records;
  std::vector<Entry> entries;
  std::size_t records_size = 0;
  for (const Track& track : database.tracks) {
    std::string record = Record(track);
    // Offsets are 32-bit: tracks beyond that are left out (and then not found).
    if (record.size() > kMaxRecord ||
        records_size + record.size() > std::numeric_limits<std::uint32_t>::max() / 2) {
      break;
    }
    entries.push_back(Entry{LocationHash(track.location), static_cast<std::uint32_t>(records_size),
                            static_cast<std::uint32_t>(record.size())});
    records_size += record.size();
    records.push_back(std::move(record));
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.hash < b.hash; });
  std::uint32_t bits = 0;
  while (bits < kMaxBucketBits && (std::size_t{1} << bits) < entries.size()) ++bits;
  const std::size_t buckets = std::size_t{1} << bits;

  std::string out(kMagic, sizeof kMagic);
  PutU32(&out, kVersion);
  PutU32(&out, static_cast<std::uint32_t>(entries.size()));
  PutU32(&out, bits);
  PutU32(&out, 0);  // the total size, set below
  std::size_t next = 0;
  for (std::size_t bucket = 0; bucket <= buckets; ++bucket) {
    while (next < entries.size() && BucketOf(entries[next].hash, bits) < bucket) ++next;
    PutU32(&out, static_cast<std::uint32_t>(next));
  }
  for (const Entry& entry : entries) {
    PutU32(&out, entry.hash);
    PutU32(&out, entry.offset);
    PutU32(&out, entry.length);
  }
  out.reserve(out.size() + records_size);
  for (const std::string& record : records) out += record;
  SetU32(&out, 20, static_cast<std::uint32_t>(out.size()));
  return out;
}

bool FindTrack(ByteSource& index, const std::u16string& path_below_root, Track* track) {
  std::uint8_t header[kHeaderSize];
  if (index.Size() < kHeaderSize || !index.Read(0, kHeaderSize, header) ||
      std::memcmp(header, kMagic, sizeof kMagic) != 0 || GetU32(header + 8) != kVersion) {
    return false;
  }
  const std::uint64_t count = GetU32(header + 12);
  const std::uint32_t bits = GetU32(header + 16);
  const std::uint64_t total = GetU32(header + 20);
  if (bits > kMaxBucketBits || total != index.Size()) return false;
  const std::uint64_t directory = kHeaderSize;
  const std::uint64_t entries = directory + ((std::uint64_t{1} << bits) + 1) * 4;
  const std::uint64_t records = entries + count * kEntrySize;
  if (records > total) return false;

  const std::uint32_t hash = LocationHash(path_below_root);
  std::uint8_t slot[8];
  if (!index.Read(directory + BucketOf(hash, bits) * 4, sizeof slot, slot)) return false;
  const std::uint32_t first = GetU32(slot);
  const std::uint32_t last = GetU32(slot + 4);
  if (first >= last || last > count) return false;
  std::vector<std::uint8_t> bucket((last - first) * kEntrySize);
  if (!index.Read(entries + first * kEntrySize, bucket.size(), bucket.data())) return false;

  // The bucket's entries are sorted by hash: search for the first with this one.
  std::size_t low = 0;
  std::size_t high = last - first;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (GetU32(&bucket[middle * kEntrySize]) < hash) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  std::vector<std::uint8_t> record;
  for (std::size_t i = low; i < last - first; ++i) {
    const std::uint8_t* entry = &bucket[i * kEntrySize];
    if (GetU32(entry) != hash) break;
    const std::uint64_t offset = records + GetU32(entry + 4);
    const std::size_t length = GetU32(entry + 8);
    if (length > kMaxRecord || offset > total || length > total - offset) return false;
    record.resize(length);
    Track candidate;
    if (!index.Read(offset, length, record.data()) ||
        !ParseRecord(record.data(), record.size(), &candidate)) {
      return false;
    }
    // Different locations can share a hash: only the whole location tells.
    if (LocationMatches(candidate.location, path_below_root)) {
      *track = std::move(candidate);
      return true;
    }
  }
  return false;
}

}  // namespace itdb
