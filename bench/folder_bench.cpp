// Times the folder target's portable part on the export of a 40,000-track iPod with realistic
// names and history, 20 playlists of 250 entries (best of 5 rounds each). No file is written:
// the figures are the computing alone. Prints "name value" lines:
//   export_xml_ms_40k        the library file's input from the record and the whole file
//                            written into one string (BuildLibraryXml + WriteLibraryXml)
//   export_playlists_ms_40k  the 20 .m3u8 files (BuildPlaylistFiles)
//   export_paths_ms_40k      every track's path in the media folder (ExportPathOf)
//   export_record_ms_40k     the record of 40,000 tracks written as JSON and read back
//   export_track_record_us   one track's entry written and read back (a store of one small
//                            file per track pays this per file), the mean of 40,000
// Portable (no Windows header): bench/run.sh runs the Windows build under Wine, and the same
// source built natively with optimisation gives the figures without Wine.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "bench/generated_tracks.h"
#include "libinsert/folder/export_record.h"
#include "libinsert/folder/library_xml.h"
#include "libinsert/folder/media_layout.h"

namespace tunesafe::bench {
namespace {

// The shortest of `runs` timed calls of `work`, in seconds.
template <typename Work>
double BestOf(int runs, Work&& work) {
  double best = std::numeric_limits<double>::max();
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(
        best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

constexpr std::size_t kTracks = 40000;
constexpr std::size_t kPlaylists = 20;
constexpr std::size_t kPlaylistEntries = 250;

libinsert::ExportRecord MakeRecord() {
  libinsert::ExportRecord record;
  record.ipod_key = libinsert::IpodKeyOf(0x5BD430D12DE34C96ull);
  record.ipod_name = u"ゆうの iPod";
  for (std::size_t i = 0; i < kTracks; ++i) {
    libinsert::ExportedTrack track;
    itdb::Track& t = track.values;
    t = GeneratedTrack(i);
    if (i % 10 == 0) t.title += u" & <Live> #1 100%";  // escaped in the file and the URL
    t.composer = t.artist;
    t.sort_title = t.title;
    t.sort_artist = t.artist;
    t.track_count = 12;
    t.disc_number = 1;
    t.disc_count = i % 5 == 0 ? 2 : 1;
    t.year = 2011;
    t.bit_rate = 256;
    t.sample_rate = 44100;
    if (i % 3 == 0) t.last_played = 0;
    t.skip_count = static_cast<std::uint32_t>(i % 3);
    t.last_skipped = t.skip_count ? 3300000000u + static_cast<std::uint32_t>(i) : 0;
    t.date_added = 3300000000u;
    t.date_modified = 3290000000u;
    t.kind = u"AAC audio file";
    t.media_type = 1;
    track.key = "pid " + std::to_string(t.persistent_id);
    track.relative_path = libinsert::ExportPathOf(t, u"m4a");
    track.size = t.size;
    track.exported_utc = 1700000000;
    track.kind = t.kind;
    record.tracks.push_back(std::move(track));
  }
  for (std::size_t p = 0; p < kPlaylists; ++p) {
    libinsert::ExportedPlaylist playlist;
    playlist.name = u"お気に入り " + Name(p);
    playlist.persistent_id = 0x7700000000000000ull + p;
    for (std::size_t k = 0; k < kPlaylistEntries; ++k) {
      playlist.track_keys.push_back(record.tracks[(p * 7919 + k * 157) % kTracks].key);
    }
    record.playlists.push_back(std::move(playlist));
  }
  return record;
}

int Run() {
  const std::vector<libinsert::ExportRecord> records = {MakeRecord()};
  const libinsert::LocalToUtc japan = [](itdb::MacTime t) {
    return static_cast<std::int64_t>(t) - 2082844800 - 9 * 3600;
  };

  std::size_t xml_bytes = 0;
  const double xml = BestOf(5, [&] {
    const libinsert::LibraryXml library =
        libinsert::BuildLibraryXml(records, u"C:\\Users\\a\\Music\\音★箱", 0x1234, "12.13.9.1");
    xml_bytes = libinsert::WriteLibraryXml(library, japan, 1700000000).size();
  });
  std::size_t playlist_files = 0;
  const double playlists =
      BestOf(5, [&] { playlist_files = libinsert::BuildPlaylistFiles(records).size(); });
  std::size_t path_units = 0;
  const double paths = BestOf(5, [&] {
    for (const libinsert::ExportedTrack& track : records[0].tracks) {
      path_units += libinsert::ExportPathOf(track.values, u"m4a").size();
    }
  });
  std::size_t record_bytes = 0;
  bool read_back = true;
  const double record = BestOf(5, [&] {
    const std::string text = libinsert::SerializeExportRecord(records[0]);
    record_bytes = text.size();
    libinsert::ExportRecord read;
    std::string error;
    read_back = read_back && libinsert::ParseExportRecord(text, &read, &error) &&
                read.tracks.size() == kTracks;
  });
  const double one_track = BestOf(3, [&] {
    for (const libinsert::ExportedTrack& track : records[0].tracks) {
      libinsert::ExportedTrack read;
      std::string error;
      read_back = read_back && libinsert::ParseExportedTrack(
                                   libinsert::SerializeExportedTrack(track), &read, &error);
    }
  });
  if (!read_back || playlist_files != kPlaylists || path_units == 0) {
    std::fprintf(stderr, "folder_bench: the record or the playlists did not come back whole\n");
    return 1;
  }
  std::fprintf(stderr, "folder_bench: library file %.1f MB, record %.1f MB\n", xml_bytes / 1e6,
               record_bytes / 1e6);
  std::printf("export_xml_ms_40k %.1f\n", xml * 1000);
  std::printf("export_playlists_ms_40k %.2f\n", playlists * 1000);
  std::printf("export_paths_ms_40k %.1f\n", paths * 1000);
  std::printf("export_record_ms_40k %.0f\n", record * 1000);
  std::printf("export_track_record_us %.1f\n", one_track * 1e6 / kTracks);
  return 0;
}

}  // namespace
}  // namespace tunesafe::bench

int main() { return tunesafe::bench::Run(); }
