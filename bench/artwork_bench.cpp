// Times what the import tool does for one track's cover: read an ArtworkDB, take the largest
// image of the track's item, decode its 320x320 RGB565 pixels from the ithmb bytes and encode
// them as a 24-bit bitmap. All in memory, on a classic's three sizes of 100 covers.
// Prints "name value" lines:
//   artwork_cover_us_320   read + decode + bitmap of one cover, the mean of 200, best of 5
//   artwork_bmp_us_320     the bitmap alone, the mean of 200, best of 5
//   artwork_ms_per_track   the first figure in milliseconds: what the tool adds per track with
//                          a cover before it hands the bitmap to iTunes
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "itdb/artwork_db.h"
#include "itdb/image_file.h"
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
  return 0;
}

}  // namespace
}  // namespace tunesafe::bench

int main() { return tunesafe::bench::Run(); }
