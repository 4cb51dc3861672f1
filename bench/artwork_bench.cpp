// Times what the import tool does for one track's cover: read an ArtworkDB, take the largest
// image of the track's item, decode its 320x320 RGB565 pixels from the ithmb bytes and encode
// them as a 24-bit bitmap. All in memory, on a classic's three sizes of 100 covers.
// Prints "name value" lines:
//   artwork_cover_us_320   read + decode + bitmap of one cover, the mean of 200, best of 5
//   artwork_bmp_us_320     the bitmap alone, the mean of 200, best of 5
//   artwork_ms_per_track   the first figure in milliseconds: what the tool adds per track with
//                          a cover before it hands the bitmap to iTunes
//   artwork_file_cover_ms  the tool's whole cover of one track from the device's files
//                          (libinsert::CoverOf: ArtworkDB and ithmb read, decoded, bitmap), best
//                          of 5
//   artwork_hostile_cover_ms   the same for an ArtworkDB of 1.4 KB that states its pictures at
//                          4 GB (left out: once 12 s and 4 GB)
//   artwork_hostile_peak_mb    how far that raised the process's peak private memory
// clang-format off
#include <windows.h>
#include <psapi.h>
// clang-format on

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "itdb/artwork_db.h"
#include "itdb/image_file.h"
#include "libinsert/cover_file.h"
#include "tools/itdb_make/artwork_writer.h"

namespace tunesafe::bench {
namespace {

constexpr int kCovers = 100;
constexpr int kRounds = 200;

itdb::Picture Gradient(std::uint32_t side, std::uint32_t seed) {
  itdb::Picture picture;
  picture.width = picture.height = side;
  for (std::uint32_t y = 0; y < side; ++y) {
    for (std::uint32_t x = 0; x < side; ++x) {
      picture.rgb.insert(picture.rgb.end(),
                         {static_cast<std::uint8_t>(x + seed), static_cast<std::uint8_t>(y * 3),
                          static_cast<std::uint8_t>(x ^ y)});
    }
  }
  return picture;
}

double PeakPrivateMb() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return static_cast<double>(counters.PeakPagefileUsage) / (1 << 20);
}

// A device of one cover in %TEMP%\artwork_bench, every picture stated at `stated_size` bytes
// (0: as written); its root.
std::wstring CoverDevice(std::uint32_t stated_size) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "artwork_bench";
  const std::filesystem::path folder = root / "iPod_Control" / "Artwork";
  std::filesystem::create_directories(folder);
  std::string db_bytes;
  std::map<std::string, std::string> ithmb_files;
  itdb::WriteArtwork({{100, 0xC0C0, Gradient(320, 7), itdb::ClassicArtworkFormats()}}, &db_bytes,
                     &ithmb_files);
  for (std::size_t at = db_bytes.find("mhni"); stated_size != 0 && at != std::string::npos;
       at = db_bytes.find("mhni", at + 4)) {
    for (int i = 0; i < 4; ++i) db_bytes[at + 24 + i] = static_cast<char>(stated_size >> (8 * i));
  }
  std::ofstream(folder / "ArtworkDB", std::ios::binary) << db_bytes;
  for (const auto& [name, bytes] : ithmb_files) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  return root.wstring();
}

int Run() {
  std::vector<itdb::ArtworkEntry> covers;
  for (int i = 0; i < kCovers; ++i) {
    covers.push_back({0, 1000u + i, Gradient(320, i), itdb::ClassicArtworkFormats()});
  }
  std::string db_bytes;
  std::map<std::string, std::string> ithmb_files;
  itdb::WriteArtwork(covers, &db_bytes, &ithmb_files);
  const auto* db_data = reinterpret_cast<const std::uint8_t*>(db_bytes.data());

  std::size_t bitmap_bytes = 0;
  itdb::Picture last;
  const double cover = BestOf(5, [&] {
    for (int i = 0; i < kRounds; ++i) {
      itdb::ArtworkDb db;
      itdb::ReadArtworkDb(db_data, db_bytes.size(), &db);
      const itdb::ArtworkItem* item = itdb::FindArtwork(db, 0, 1000u + i % kCovers);
      const itdb::ArtworkImage* image = item ? itdb::LargestImage(*item) : nullptr;
      if (image == nullptr) continue;
      const std::string& ithmb = ithmb_files[image->ithmb_name];
      itdb::DecodeRgb565(reinterpret_cast<const std::uint8_t*>(ithmb.data()), ithmb.size(), *image,
                         &last);
      bitmap_bytes += itdb::EncodeBmp(last).size();
    }
  });
  if (bitmap_bytes != 5u * kRounds * (54 + 320 * 320 * 3)) {
    std::fprintf(stderr, "artwork_bench: not every cover came back as a bitmap\n");
    return 1;
  }
  const double bmp = BestOf(5, [&] {
    for (int i = 0; i < kRounds; ++i) bitmap_bytes += itdb::EncodeBmp(last).size();
  });
  std::printf("artwork_cover_us_320 %.1f\n", cover / kRounds * 1e6);
  std::printf("artwork_ms_per_track %.2f\n", cover / kRounds * 1e3);
  std::printf("artwork_bmp_us_320 %.1f\n", bmp / kRounds * 1e6);

  itdb::Track track;
  track.persistent_id = 0xC0C0;
  track.artwork_id = 100;
  std::string cover_bytes;
  const std::wstring device = CoverDevice(0);
  const double file_cover = BestOf(5, [&] { cover_bytes = libinsert::CoverOf(device, track); });
  if (cover_bytes.size() != 54 + 320 * 320 * 3) {
    std::fprintf(stderr, "artwork_bench: the device's cover did not come back\n");
    return 1;
  }
  const std::wstring hostile = CoverDevice(0xFFFFFFF0u);
  const double peak_before = PeakPrivateMb();
  const double hostile_cover = BestOf(5, [&] { cover_bytes = libinsert::CoverOf(hostile, track); });
  if (!cover_bytes.empty()) {
    std::fprintf(stderr, "artwork_bench: the hostile cover was not left out\n");
    return 1;
  }
  std::printf("artwork_file_cover_ms %.2f\n", file_cover * 1e3);
  std::printf("artwork_hostile_cover_ms %.2f\n", hostile_cover * 1e3);
  std::printf("artwork_hostile_peak_mb %.1f\n", PeakPrivateMb() - peak_before);
  std::filesystem::remove_all(std::filesystem::path(device));
  return 0;
}

}  // namespace
}  // namespace tunesafe::bench

int main() { return tunesafe::bench::Run(); }
