#include "itdb/track_index.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "itdb/byte_reader.h"
#include "itdb/location_fold.h"

// The index file, little-endian throughout:
//   header     magic "TSFTIDX\0", version, track count, bucket bits, total size (u32 each)
//   directory  (buckets + 1) u32: where each bucket's entries start; a hash's bucket is its top
//              bits
//   entries    per track {hash, record offset, record length, record checksum} (u32 each),
//              sorted by hash; the checksum (FNV-1a of the record's bytes) tells a damaged
//              record from a good one
//   records    per track: its numbers (u32 each, in the order of kNumbers), its persistent id,
//              where its record lies in the database file and that record's hash (u64 each),
//              then its texts (in the order of kTexts), each a u32 count of UTF-16 code units
//              followed by them
namespace itdb {
namespace {

constexpr char kMagic[8] = {'T', 'S', 'F', 'T', 'I', 'D', 'X', '\0'};
// 4: the date added and modified, bit and sample rate, unchecked, file type and kind; the
// database's own counts beside those the history files bring.
constexpr std::uint32_t kVersion = 4;
constexpr std::size_t kHeaderSize = 24;
constexpr std::size_t kEntrySize = 16;
constexpr std::uint32_t kMaxBucketBits = 20;
// No record of a real track comes near this; a larger stated length is damage.
constexpr std::size_t kMaxRecord = 1 << 24;

// Every value of a track the index keeps, as u32 fields of the record.
struct Number {
  std::uint32_t (*get)(const Track&);
  void (*set)(Track&, std::uint32_t);
};
#define TSF_NUMBER(field)                                                              \
  Number {                                                                             \
    [](const Track& t) { return static_cast<std::uint32_t>(t.field); },                \
        [](Track& t, std::uint32_t v) { t.field = static_cast<decltype(t.field)>(v); } \
  }
const Number kNumbers[] = {
    TSF_NUMBER(id),
    TSF_NUMBER(track_number),
    TSF_NUMBER(length_ms),
    TSF_NUMBER(size),
    TSF_NUMBER(rating),
    TSF_NUMBER(play_count),
    TSF_NUMBER(last_played),
    TSF_NUMBER(skip_count),
    TSF_NUMBER(last_skipped),
    TSF_NUMBER(synced_rating),
    TSF_NUMBER(synced_play_count),
    TSF_NUMBER(synced_last_played),
    TSF_NUMBER(synced_skip_count),
    TSF_NUMBER(synced_last_skipped),
    TSF_NUMBER(media_type),
    TSF_NUMBER(season),
    TSF_NUMBER(episode),
    TSF_NUMBER(compilation),
    TSF_NUMBER(year),
    TSF_NUMBER(track_count),
    TSF_NUMBER(disc_number),
    TSF_NUMBER(disc_count),
    TSF_NUMBER(bookmark_ms),
    TSF_NUMBER(bpm),
    TSF_NUMBER(skip_when_shuffling),
    TSF_NUMBER(remember_position),
    TSF_NUMBER(volume),
    TSF_NUMBER(start_ms),
    TSF_NUMBER(stop_ms),
    TSF_NUMBER(artwork_id),
    TSF_NUMBER(record_length),
    TSF_NUMBER(date_added),
    TSF_NUMBER(date_modified),
    TSF_NUMBER(bit_rate),
    TSF_NUMBER(sample_rate),
    TSF_NUMBER(unchecked),
    TSF_NUMBER(file_type),
};
#undef TSF_NUMBER

std::u16string Track::*const kTexts[] = {
    &Track::location,      &Track::title,        &Track::artist,
    &Track::album,         &Track::album_artist, &Track::genre,
    &Track::composer,      &Track::comment,      &Track::grouping,
    &Track::show,          &Track::episode_id,   &Track::sort_title,
    &Track::sort_artist,   &Track::sort_album,   &Track::sort_album_artist,
    &Track::sort_composer, &Track::sort_show,    &Track::kind,
};

constexpr std::size_t kNumberCount = sizeof kNumbers / sizeof kNumbers[0];
constexpr std::size_t kRecordFixed = kNumberCount * 4 + 3 * 8;

void PutU32(std::string* out, std::uint32_t v) {
  const char bytes[4] = {static_cast<char>(v), static_cast<char>(v >> 8),
                         static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
  out->append(bytes, 4);
}

void PutU64(std::string* out, std::uint64_t v) {
  PutU32(out, static_cast<std::uint32_t>(v));
  PutU32(out, static_cast<std::uint32_t>(v >> 32));
}

void SetU32(std::string* out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) (*out)[at + i] = static_cast<char>(v >> (8 * i));
}

std::uint32_t Checksum(const std::uint8_t* p, std::size_t size) {
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 16777619u;
  return hash;
}

void PutText(std::string* out, const std::u16string& text) {
  PutU32(out, static_cast<std::uint32_t>(text.size()));
  for (char16_t c : text) {
    out->push_back(static_cast<char>(c & 0xFF));
    out->push_back(static_cast<char>(c >> 8));
  }
}

std::string Record(const Track& t, std::uint64_t record_hash) {
  std::string out;
  for (const Number& number : kNumbers) PutU32(&out, number.get(t));
  PutU64(&out, t.persistent_id);
  PutU64(&out, t.record_offset);
  PutU64(&out, record_hash);
  for (std::u16string Track::*text : kTexts) PutText(&out, t.*text);
  return out;
}

// Reads a record back; false when its lengths do not add up.
bool ParseRecord(const std::uint8_t* p, std::size_t size, Track* t, std::uint64_t* record_hash) {
  if (size < kRecordFixed) return false;
  std::size_t at = 0;
  for (const Number& number : kNumbers) {
    number.set(*t, U32(p + at));
    at += 4;
  }
  t->persistent_id = U64(p + at);
  t->record_offset = U64(p + at + 8);
  *record_hash = U64(p + at + 16);
  at += 24;
  for (std::u16string Track::*member : kTexts) {
    std::u16string& text = t->*member;
    if (size - at < 4) return false;
    const std::size_t units = U32(p + at);
    at += 4;
    if (units > (size - at) / 2) return false;
    text.resize(units);
    for (std::size_t i = 0; i < units; ++i) {
      text[i] = static_cast<char16_t>(p[at + 2 * i] | (p[at + 2 * i + 1] << 8));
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
  std::uint32_t checksum;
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

std::uint64_t RecordHash(const std::uint8_t* data, std::size_t size) {
  std::uint64_t hash = 0xcbf29ce484222325ull;  // 64-bit FNV-1a
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 0x100000001b3ull;
  return hash;
}

std::string BuildTrackIndex(const Database& database, const std::string* database_file) {
  std::vector<std::string> records;
  std::vector<Entry> entries;
  std::size_t records_size = 0;
  for (const Track& track : database.tracks) {
    std::uint64_t record_hash = 0;
    Track kept = track;
    if (database_file != nullptr && track.record_length != 0 &&
        track.record_offset <= database_file->size() &&
        track.record_length <= database_file->size() - track.record_offset) {
      record_hash = RecordHash(
          reinterpret_cast<const std::uint8_t*>(database_file->data()) + track.record_offset,
          track.record_length);
    } else {
      kept.record_offset = 0;
      kept.record_length = 0;
    }
    std::string record = Record(kept, record_hash);
    // Offsets are 32-bit: tracks beyond that are left out (and then not found).
    if (record.size() > kMaxRecord ||
        records_size + record.size() > std::numeric_limits<std::uint32_t>::max() / 2) {
      break;
    }
    entries.push_back(
        Entry{LocationHash(track.location), static_cast<std::uint32_t>(records_size),
              static_cast<std::uint32_t>(record.size()),
              Checksum(reinterpret_cast<const std::uint8_t*>(record.data()), record.size())});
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
    PutU32(&out, entry.checksum);
  }
  out.reserve(out.size() + records_size);
  for (const std::string& record : records) out += record;
  SetU32(&out, 20, static_cast<std::uint32_t>(out.size()));
  return out;
}

bool FindTrack(ByteSource& index, const std::u16string& path_below_root, Track* track,
               std::uint64_t* record_hash) {
  std::uint8_t header[kHeaderSize];
  if (index.Size() < kHeaderSize || !index.Read(0, kHeaderSize, header) ||
      std::memcmp(header, kMagic, sizeof kMagic) != 0 || U32(header + 8) != kVersion) {
    return false;
  }
  const std::uint64_t count = U32(header + 12);
  const std::uint32_t bits = U32(header + 16);
  const std::uint64_t total = U32(header + 20);
  if (bits > kMaxBucketBits || total != index.Size()) return false;
  const std::uint64_t directory = kHeaderSize;
  const std::uint64_t entries = directory + ((std::uint64_t{1} << bits) + 1) * 4;
  const std::uint64_t records = entries + count * kEntrySize;
  if (records > total) return false;

  const std::uint32_t hash = LocationHash(path_below_root);
  std::uint8_t slot[8];
  if (!index.Read(directory + BucketOf(hash, bits) * 4, sizeof slot, slot)) return false;
  const std::uint32_t first = U32(slot);
  const std::uint32_t last = U32(slot + 4);
  if (first >= last || last > count) return false;
  std::vector<std::uint8_t> bucket((last - first) * kEntrySize);
  if (!index.Read(entries + first * kEntrySize, bucket.size(), bucket.data())) return false;

  // The bucket's entries are sorted by hash: search for the first with this one.
  std::size_t low = 0;
  std::size_t high = last - first;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (U32(&bucket[middle * kEntrySize]) < hash) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  std::vector<std::uint8_t> record;
  for (std::size_t i = low; i < last - first; ++i) {
    const std::uint8_t* entry = &bucket[i * kEntrySize];
    if (U32(entry) != hash) break;
    const std::uint64_t offset = records + U32(entry + 4);
    const std::size_t length = U32(entry + 8);
    if (length > kMaxRecord || offset > total || length > total - offset) return false;
    record.resize(length);
    Track candidate;
    std::uint64_t candidate_hash = 0;
    if (!index.Read(offset, length, record.data()) ||
        Checksum(record.data(), record.size()) != U32(entry + 12) ||
        !ParseRecord(record.data(), record.size(), &candidate, &candidate_hash)) {
      return false;
    }
    // Different locations can share a hash: only the whole location tells.
    if (LocationMatches(candidate.location, path_below_root)) {
      *track = std::move(candidate);
      if (record_hash != nullptr) *record_hash = candidate_hash;
      return true;
    }
  }
  return false;
}

}  // namespace itdb
