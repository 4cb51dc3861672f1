// Times the iPod database reader on a generated database of 40,000 tracks with realistic
// strings (about 60 MB, in Q:\iPod_Control\iTunes like a device's), and one lookup in the track
// index from its cache file as the import tool makes it: open the file, find the track, close.
// Prints "name value" lines:
//   itdb_read_ms_40k     reading the file and the whole database, best of 5 rounds
//   itdb_lookup_us_40k   one lookup of a track from the index file, the mean of 2,000 lookups of
//                        spread tracks, best of 3 rounds
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "bench/generated_tracks.h"
#include "itdb/itunes_db.h"
#include "itdb/track_index.h"
#include "platform/win32/handle.h"
#include "tools/itdb_make/itdb_writer.h"

namespace tunesafe::bench {
namespace {

const wchar_t kFolder[] = L"Q:\\iPod_Control\\iTunes";
const wchar_t kDatabase[] = L"Q:\\iPod_Control\\iTunes\\iTunesDB";
const wchar_t kIndex[] = L"Q:\\iPod_Control\\iTunes\\track-index.bin";
constexpr std::size_t kTracks = 40000;

itdb::Database MakeDatabase() {
  itdb::Database db;
  itdb::Playlist master{u"iPod", true, false, false, {}};
  itdb::Playlist favourites{u"お気に入り", false, false, false, {}};
  for (std::size_t i = 0; i < kTracks; ++i) {
    const itdb::Track t = GeneratedTrack(i);
    db.tracks.push_back(t);
    master.track_ids.push_back(t.id);
    favourites.track_ids.push_back(t.id);
  }
  db.playlists = {master, favourites};
  return db;
}

bool WriteWholeFile(const wchar_t* path, const std::string& bytes) {
  UniqueHandle file(
      CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  return file.IsValid() &&
         WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

std::vector<std::uint8_t> ReadWholeFile(const wchar_t* path) {
  UniqueHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  if (!file.IsValid() || !GetFileSizeEx(file.Get(), &size)) return {};
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
  DWORD read = 0;
  if (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) {
    return {};
  }
  bytes.resize(read);
  return bytes;
}

// The index file as the import tool reads it: ranges at offsets of one open handle.
class FileSource : public itdb::ByteSource {
 public:
  explicit FileSource(HANDLE file) : file_(file) {}
  std::uint64_t Size() override {
    LARGE_INTEGER size{};
    return GetFileSizeEx(file_, &size) ? static_cast<std::uint64_t>(size.QuadPart) : 0;
  }
  bool Read(std::uint64_t offset, std::size_t length, std::uint8_t* out) override {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD read = 0;
    return ReadFile(file_, out, static_cast<DWORD>(length), &read, &at) && read == length;
  }

 private:
  HANDLE file_;
};

int Run() {
  CreateDirectoryW(L"Q:\\iPod_Control", nullptr);
  CreateDirectoryW(kFolder, nullptr);
  const itdb::Database written = MakeDatabase();
  const std::string bytes = itdb::WriteDatabase(written);
  if (!WriteWholeFile(kDatabase, bytes)) {
    std::fprintf(stderr, "itdb_bench: cannot write the database on Q:\n");
    return 1;
  }
  std::fprintf(stderr, "itdb_bench: %zu tracks, %.1f MB\n", written.tracks.size(),
               bytes.size() / 1e6);

  bool complete = true;
  const double read = BestOf(5, [&] {
    const std::vector<std::uint8_t> file = ReadWholeFile(kDatabase);
    itdb::Database db;
    complete = complete &&
               itdb::ReadDatabase(file.data(), file.size(), &db) == itdb::ReadResult::kComplete &&
               db.tracks.size() == kTracks;
  });
  if (!complete) {
    std::fprintf(stderr, "itdb_bench: the database did not read back whole\n");
    return 1;
  }

  if (!WriteWholeFile(kIndex, itdb::BuildTrackIndex(written))) {
    std::fprintf(stderr, "itdb_bench: cannot write the index on Q:\n");
    return 1;
  }
  constexpr std::size_t kLookups = 2000;
  std::vector<std::u16string> paths;
  for (std::size_t i = 0; i < kLookups; ++i) {
    std::u16string path = written.tracks[i * 7919 % kTracks].location.substr(1);
    for (char16_t& c : path) c = c == u':' ? u'\\' : c;
    paths.push_back(path);
  }
  std::size_t found = 0;
  const double lookups = BestOf(3, [&] {
    for (const std::u16string& path : paths) {
      UniqueHandle file(CreateFileW(kIndex, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
      FileSource source(file.Get());
      itdb::Track track;
      found += itdb::FindTrack(source, path, &track) ? 1 : 0;
    }
  });
  if (found != 3 * kLookups) {
    std::fprintf(stderr, "itdb_bench: %zu of %zu lookups found their track\n", found, 3 * kLookups);
    return 1;
  }
  DeleteFileW(kIndex);
  DeleteFileW(kDatabase);
  std::printf("itdb_read_ms_40k %.1f\n", read * 1e3);
  std::printf("itdb_lookup_us_40k %.1f\n", lookups / kLookups * 1e6);
  return 0;
}

}  // namespace
}  // namespace tunesafe::bench

int main() { return tunesafe::bench::Run(); }
