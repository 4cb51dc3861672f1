#include "libinsert/device_database.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "itdb/track_index.h"
#include "libinsert/device_path.h"
#include "libinsert/file_access.h"
#include "libinsert/wide_text.h"

namespace libinsert {
namespace {

struct DatabaseFiles {
  std::wstring database;  // the compressed form when present, else the plain one
  std::wstring play_counts;
  std::wstring shuffle_stats;  // an iPod shuffle's plays, read when there is no Play Counts
};

DatabaseFiles FilesOf(const std::wstring& root) {
  const std::wstring folder = root + L"\\iPod_Control\\iTunes\\";
  DatabaseFiles files{folder + L"iTunesCDB", folder + L"Play Counts", folder + L"iTunesStats"};
  if (!StampOf(files.database)) files.database = folder + L"iTunesDB";
  return files;
}

// The history file that applies: Play Counts where there is one, else iTunesStats.
const std::wstring& HistoryFileOf(const DatabaseFiles& files) {
  return StampOf(files.play_counts) ? files.play_counts : files.shuffle_stats;
}

const char* HistoryResultText(itdb::HistoryResult result) {
  switch (result) {
    case itdb::HistoryResult::kApplied:
      return "applied";
    case itdb::HistoryResult::kCutShort:
      return "cut short: the whole entries before the cut applied";
    case itdb::HistoryResult::kCountMismatch:
      return "not applied: its entry count differs from the database's track count";
    default:
      return "not applied: not a history file";
  }
}

// Reads the database and applies its history file. `bytes` keeps the database file's bytes.
bool ReadFiles(const DatabaseFiles& files, const LocalStore& store, itdb::Database* database,
               std::string* bytes) {
  std::optional<std::string> read = ReadWholeFile(files.database);
  if (!read) return false;
  *bytes = std::move(*read);
  if (itdb::ReadDatabase(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size(),
                         database) == itdb::ReadResult::kUnusable) {
    return false;
  }
  const bool play_counts = static_cast<bool>(StampOf(files.play_counts));
  const std::wstring& history = play_counts ? files.play_counts : files.shuffle_stats;
  if (const std::optional<std::string> counts = ReadWholeFile(history)) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(counts->data());
    const itdb::HistoryResult result =
        play_counts ? itdb::ApplyPlayCounts(data, counts->size(), database)
                    : itdb::ApplyShuffleStats(data, counts->size(), database);
    if (result != itdb::HistoryResult::kApplied) {
      store.Log(history + L": " + WideFromUtf8(HistoryResultText(result)));
    }
  }
  return true;
}

// The On-The-Go playlists made on the iPod since its last sync: OTGPlaylistInfo, then
// OTGPlaylistInfo_1, _2 ..., named as iTunes names them.
void AddOnTheGoPlaylists(const std::wstring& root, itdb::Database* database) {
  const std::wstring folder = root + L"\\iPod_Control\\iTunes\\OTGPlaylistInfo";
  for (int n = 0;; ++n) {
    const std::optional<std::string> bytes =
        ReadWholeFile(n == 0 ? folder : folder + L"_" + std::to_wstring(n));
    if (!bytes) return;
    itdb::Playlist playlist;
    if (!itdb::ReadOnTheGoPlaylist(reinterpret_cast<const std::uint8_t*>(bytes->data()),
                                   bytes->size(), *database, &playlist.track_ids)) {
      continue;
    }
    const std::string name = "On-The-Go " + std::to_string(n + 1);
    playlist.name.assign(name.begin(), name.end());
    database->playlists.push_back(std::move(playlist));
  }
}

std::u16string Utf16(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

std::uint64_t Fnv(const void* data, size_t size, std::uint64_t hash = 0xcbf29ce484222325ULL) {
  for (size_t i = 0; i < size; ++i) {
    hash ^= static_cast<const unsigned char*>(data)[i];
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

// The cache file: this header, then the index's bytes. The stamps say which database the
// index was built from; the checksum tells a damaged index from one that lacks the file.
struct IndexHeader {
  char magic[8] = {'T', 'S', 'I', 'N', 'D', 'E', 'X', '4'};
  std::uint64_t database_size = 0;
  std::uint64_t database_time = 0;
  std::uint64_t counts_size = 0;  // all ones when there is no Play Counts file
  std::uint64_t counts_time = 0;
  // Samples of both files' bytes: a database replaced by another of the same size and time
  // (copied with its time kept) is still told apart.
  std::uint64_t database_sample = 0;
  std::uint64_t counts_sample = 0;  // of the whole history file: it is small
  std::uint64_t index_checksum = 0;
  // The database's own 64-bit id: which iPod the history of its tracks comes from.
  std::uint64_t database_id = 0;
};

// A hash of the first and the last 64 KB of the file: cheap even for a database of 60 MB.
std::uint64_t SampleOf(const std::wstring& path) {
  constexpr DWORD kSample = 64 * 1024;
  const FileHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size;
  if (!file.IsValid() || !GetFileSizeEx(file.Get(), &size)) return 0;
  std::string bytes(kSample, '\0');
  std::uint64_t hash = Fnv(&size.QuadPart, sizeof size.QuadPart);
  DWORD read = 0;
  if (ReadFile(file.Get(), bytes.data(), kSample, &read, nullptr))
    hash = Fnv(bytes.data(), read, hash);
  if (size.QuadPart > kSample) {
    OVERLAPPED at = {};
    const LONGLONG tail = std::max<LONGLONG>(size.QuadPart - kSample, kSample);
    at.Offset = static_cast<DWORD>(tail);
    at.OffsetHigh = static_cast<DWORD>(tail >> 32);
    if (ReadFile(file.Get(), bytes.data(), kSample, &read, &at))
      hash = Fnv(bytes.data(), read, hash);
  }
  return hash;
}

// A hash of the whole file; 0 when it cannot be read.
std::uint64_t WholeHashOf(const std::wstring& path) {
  const std::optional<std::string> bytes = ReadWholeFile(path);
  return bytes ? Fnv(bytes->data(), bytes->size()) : 0;
}

IndexHeader HeaderFor(const FileStamp& database, const std::optional<FileStamp>& counts) {
  IndexHeader header;
  header.database_size = database.size;
  header.database_time = database.write_time;
  header.counts_size = counts ? counts->size : ~0ULL;
  header.counts_time = counts ? counts->write_time : 0;
  return header;
}

bool SameSource(const IndexHeader& a, const IndexHeader& b) {
  return std::memcmp(a.magic, b.magic, sizeof a.magic) == 0 && a.database_size == b.database_size &&
         a.database_time == b.database_time && a.counts_size == b.counts_size &&
         a.counts_time == b.counts_time && a.database_sample == b.database_sample &&
         a.counts_sample == b.counts_sample;
}

// The name in the store of the index of the device at `root`: one per device, whichever way its
// root is written.
std::wstring IndexName(const std::wstring& root) {
  const std::wstring folded = FoldAscii(root);
  wchar_t name[40];
  swprintf(name, 40, L"index-%016llx.bin",
           static_cast<unsigned long long>(Fnv(folded.data(), folded.size() * sizeof(wchar_t))));
  return name;
}

// The index part of an open cache file: its bytes from `start` on.
class IndexFileSource : public itdb::ByteSource {
 public:
  IndexFileSource(HANDLE file, std::uint64_t start, std::uint64_t size)
      : file_(file), start_(start), size_(size) {}
  std::uint64_t Size() override { return size_; }
  bool Read(std::uint64_t offset, std::size_t length, std::uint8_t* out) override {
    if (offset > size_ || length > size_ - offset) return false;
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(start_ + offset);
    at.OffsetHigh = static_cast<DWORD>((start_ + offset) >> 32);
    DWORD read = 0;
    return ReadFile(file_, out, static_cast<DWORD>(length), &read, &at) && read == length;
  }

 private:
  HANDLE file_;
  std::uint64_t start_;
  std::uint64_t size_;
};

// Looks the file up in the cached index. Nothing when the index is missing, stale or damaged.
// True when the track's record in the database file is still the one the index was built
// from (a track the index keeps no record place of is taken as it is).
bool RecordStillThere(const std::wstring& database, const itdb::Track& track,
                      std::uint64_t record_hash) {
  if (track.record_length == 0) return true;
  const FileHandle file(CreateFileW(database.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) return false;
  std::string bytes(track.record_length, '\0');
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(track.record_offset);
  at.OffsetHigh = static_cast<DWORD>(track.record_offset >> 32);
  DWORD read = 0;
  return ReadFile(file.Get(), bytes.data(), track.record_length, &read, &at) &&
         read == track.record_length &&
         itdb::RecordHash(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()) ==
             record_hash;
}

std::optional<Lookup> FindInCache(const std::wstring& cache, const IndexHeader& expected,
                                  const std::wstring& database, const std::u16string& below,
                                  itdb::Track* track, std::uint64_t* database_id) {
  const FileHandle file(CreateFileW(cache.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) return std::nullopt;
  LARGE_INTEGER size;
  IndexHeader stored;
  DWORD read = 0;
  if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart < static_cast<LONGLONG>(sizeof stored) ||
      !ReadFile(file.Get(), &stored, sizeof stored, &read, nullptr) || read != sizeof stored ||
      !SameSource(stored, expected)) {
    return std::nullopt;
  }
  IndexFileSource source(file.Get(), sizeof stored, size.QuadPart - sizeof stored);
  std::uint64_t record_hash = 0;
  if (itdb::FindTrack(source, below, track, &record_hash)) {
    // A database replaced by another of the same size and time: built again.
    if (!RecordStillThere(database, *track, record_hash)) return std::nullopt;
    *database_id = stored.database_id;
    return Lookup::kFound;
  }
  // Not found: only a whole index says the file is not listed.
  std::string bytes(static_cast<size_t>(source.Size()), '\0');
  if (!source.Read(0, bytes.size(), reinterpret_cast<std::uint8_t*>(bytes.data())) ||
      Fnv(bytes.data(), bytes.size()) != stored.index_checksum) {
    return std::nullopt;
  }
  return Lookup::kNotListed;
}

}  // namespace

bool ReadDeviceDatabase(const std::wstring& root, const LocalStore& store,
                        itdb::Database* database) {
  std::string bytes;
  if (!ReadFiles(FilesOf(root), store, database, &bytes)) return false;
  AddOnTheGoPlaylists(root, database);
  return true;
}

Lookup FindDeviceTrack(const FileInHand& file, const LocalStore& store, itdb::Track* track,
                       std::uint64_t* database_id) {
  if (!file.device) return Lookup::kNoDatabase;
  const DatabaseFiles files = FilesOf(file.device->root);
  const std::optional<FileStamp> database_stamp = StampOf(files.database);
  if (!database_stamp) return Lookup::kNoDatabase;
  const std::wstring& history = HistoryFileOf(files);
  IndexHeader header = HeaderFor(*database_stamp, StampOf(history));
  header.database_sample = SampleOf(files.database);
  header.counts_sample = WholeHashOf(history);
  const std::u16string below = Utf16(file.device->below_root);
  const std::wstring index_name = IndexName(file.device->root);
  if (store.Usable()) {
    if (const std::optional<Lookup> cached = FindInCache(
            store.PathOf(index_name), header, files.database, below, track, database_id)) {
      return *cached;
    }
  }

  // An unusable database is indexed as an empty one, so that it is not read again per file.
  itdb::Database database;
  std::string bytes;
  if (!ReadFiles(files, store, &database, &bytes)) database = itdb::Database();
  const std::string index = itdb::BuildTrackIndex(database, &bytes);
  header.database_id = database.id;
  *database_id = database.id;
  if (store.Usable()) {
    header.index_checksum = Fnv(index.data(), index.size());
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes += index;
    store.Write(index_name, bytes);  // a cache that cannot be written is only slower
  }
  itdb::MemoryByteSource source(index);
  return itdb::FindTrack(source, below, track) ? Lookup::kFound : Lookup::kNotListed;
}

}  // namespace libinsert
