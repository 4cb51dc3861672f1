// Times the folder export of the real libinsert.exe. Prints "name value" lines:
//   export_overhead_ms_40k: the tool's time per file beyond the copy itself, on a device whose
//     database lists 40,000 tracks: each file exported by the tool's own export (ExportFile,
//     called in this process as libinsert.exe calls it: the setting read and the target chosen
//     (no iTunes registered), the file in hand, the
//     database's index, the record, the verified copy, the cover check) against the same file
//     copied by CopyFileW alone; the two alternate which comes first, and the figure is the
//     median of the per-file differences. The first export builds the database's index and is
//     not counted. Timed in process: a Wine process start costs 70 to 110 ms and varies by
//     more than the figure, for libinsert.exe and any other program alike.
//   export_run_ms_40k: for scale, one whole libinsert.exe run exporting a file (the folder
//     chosen in libinsert.ini beside it), process start included, the median of 20.
//   export_playlists_step_seconds_40k: the whole playlists step (ExportLibrary) in this process
//     for the device of 40,000 tracks all exported before: the database read, the record of
//     40,000 tracks read from the store, the history compared, the library file made and
//     written. Once, after the record was laid out.
//   export_playlists_step_again_seconds_40k: the same step once more with nothing new (a later
//     backup of the same iPod): the record's snapshot read instead of its files, no file
//     written.
//   export_library_seconds_40k: the playlists step's own work for 40,000 exported tracks and
//     20 playlists of 2,000 entries: the library file and the .m3u8 files made from the
//     record (BuildLibraryXml, WriteLibraryXml, BuildPlaylistFiles) and written into the root
//     through their temporary files; best of 3.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "bench/generated_tracks.h"
#include "libinsert/device_database.h"
#include "libinsert/export_setting.h"
#include "libinsert/folder/export_record.h"
#include "libinsert/folder/export_store.h"
#include "libinsert/folder/folder_export.h"
#include "libinsert/folder/folder_files.h"
#include "libinsert/folder/folder_library.h"
#include "libinsert/folder/library_xml.h"
#include "libinsert/folder/media_layout.h"
#include "libinsert/record_key.h"
#include "tools/itdb_make/itdb_writer.h"
#include "tools/itunes_standin/client/test_support.h"

namespace {

using itunes_test::WideFromUtf8;

constexpr int kFiles = 61;  // the first only warms the index
constexpr std::uint32_t kDatabaseTracks = 40000;

using tunesafe::bench::Ascii16;

std::string FileName(int i) { return tunesafe::bench::DeviceFileName(i, 'E'); }

itdb::Track TrackOf(std::uint32_t i, const std::string& below_root, std::uint32_t size) {
  return tunesafe::bench::DeviceTrack(i, below_root, size, 0x2000000);
}

double Run(const std::string& command_line) {
  itunes_test::ProcessResult result;
  const double seconds =
      tunesafe::bench::BestOf(1, [&] { result = itunes_test::RunToEnd(command_line); });
  if (!result.ended || result.exit_code != 0) {
    std::fprintf(stderr, "export_bench: %s ended with %lu\n", command_line.c_str(),
                 result.exit_code);
    std::exit(1);
  }
  return seconds;
}

void ExportOverhead() {
  const std::string device = "Q:\\bench_export";
  const std::string work = "R:\\bench_export";
  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work + "\\tool");
  std::filesystem::create_directories(work + "\\copies");
  std::filesystem::create_directories(work + "\\appdata");
  std::filesystem::create_directories(device + "\\iPod_Control\\iTunes");
  const std::string body =
      std::string("ID3\x03\x00\x00\x00\x00\x00\x00", 10) + std::string(200000, '\x55');
  itdb::Database database;
  database.id = 0x5BD430D12DE34C96ULL;
  for (std::uint32_t i = 0; i < kDatabaseTracks; ++i) {
    const std::string below = i < kFiles
                                  ? FileName(static_cast<int>(i))
                                  : "iPod_Control\\Music\\F99\\X" + std::to_string(i) + ".mp3";
    if (i < kFiles) {
      const std::filesystem::path path = device + "\\" + below;
      std::filesystem::create_directories(path.parent_path());
      itunes_test::WriteFileBytes(path.string(), body);
    }
    database.tracks.push_back(TrackOf(i, below, static_cast<std::uint32_t>(body.size())));
  }
  itunes_test::WriteFileBytes(device + "\\iPod_Control\\iTunes\\iTunesDB",
                              itdb::WriteDatabase(database));
  const std::string tool = work + "\\tool\\libinsert.exe";
  std::filesystem::copy_file(WideFromUtf8(itunes_test::LibinsertExe()), WideFromUtf8(tool));
  itunes_test::WriteFileBytes(work + "\\tool\\libinsert.ini",
                              "[Export]\r\nTarget=folder\r\nFolder=" + work + "\\out\r\n");
  const itunes_test::ScopedEnvironment environment(
      {{L"LOCALAPPDATA", WideFromUtf8(work + "\\appdata")}});
  const auto exported = [&](int i) {
    return Run("\"" + tool + "\" \"" + device + "\\" + FileName(i) + "\"");
  };
  libinsert::ExportSetting setting;
  setting.target = libinsert::ExportTarget::kFolder;
  setting.folder = WideFromUtf8(work + "\\inproc");
  const auto exported_here = [&](int i) {
    int code = 0;
    // As libinsert.exe's main does it: the setting read (none beside this program: auto), the
    // target decided (iTunes looked up in the registry), then the export.
    const double seconds = tunesafe::bench::BestOf(1, [&] {
      const bool folder = libinsert::ExportsToFolder(libinsert::ReadExportSetting());
      code = folder ? libinsert::ExportFile(device + "\\" + FileName(i), setting) : -1;
    });
    if (code != 0) {
      std::fprintf(stderr, "export_bench: file %d ended with %d\n", i, code);
      std::exit(1);
    }
    return seconds;
  };
  const auto copied = [&](int i) {
    const std::wstring source = WideFromUtf8(device + "\\" + FileName(i));
    const std::wstring target = WideFromUtf8(work + "\\copies\\" + std::to_string(i) + ".mp3");
    return tunesafe::bench::BestOf(1, [&] { CopyFileW(source.c_str(), target.c_str(), TRUE); });
  };
  exported_here(0);
  std::vector<double> differences;
  for (int i = 1; i < kFiles; ++i) {
    double tool_seconds = 0;
    double copy_seconds = 0;
    if (i % 2 == 0) tool_seconds = exported_here(i);
    copy_seconds = copied(i);
    if (i % 2 != 0) tool_seconds = exported_here(i);
    differences.push_back(tool_seconds - copy_seconds);
  }
  std::nth_element(differences.begin(), differences.begin() + differences.size() / 2,
                   differences.end());
  std::printf("export_overhead_ms_40k %.2f\n", differences[differences.size() / 2] * 1000);
  std::vector<double> runs;
  for (int i = 1; i < 21; ++i) runs.push_back(exported(i));
  std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
  std::printf("export_run_ms_40k %.1f\n", runs[runs.size() / 2] * 1000);
}

void PlaylistsStep() {
  const std::string work = "R:\\bench_export";
  const itunes_test::ScopedEnvironment environment(
      {{L"LOCALAPPDATA", WideFromUtf8(work + "\\appdata")}});
  libinsert::ExportSetting setting;
  setting.target = libinsert::ExportTarget::kFolder;
  setting.folder = WideFromUtf8(work + "\\step");
  const libinsert::LocalStore store = libinsert::LocalStore::OfUser();
  const libinsert::ExportStore records(store, setting.folder);
  const std::string ipod = libinsert::IpodKeyOf(0x5BD430D12DE34C96ULL);
  // Each track as the per-file step records it: the database's values as the tool reads them.
  itdb::Database database;
  libinsert::ReadDeviceDatabase(L"Q:\\bench_export", store, &database);
  for (const itdb::Track& values : database.tracks) {
    libinsert::ExportedTrack track;
    track.values = values;
    track.key = libinsert::KeyOfIpodTrack(track.values);
    track.relative_path = libinsert::ExportPathOf(track.values, u"mp3");
    track.size = 200010;
    records.StoreTrack(ipod, track);
  }
  libinsert::LibraryExport result;
  const double seconds = tunesafe::bench::BestOf(
      1, [&] { result = libinsert::ExportLibrary("Q:\\bench_export\\iPod_Control", setting); });
  if (result.exit_code != 0) {
    std::fprintf(stderr, "export_bench: the playlists step ended with %d\n", result.exit_code);
    std::exit(1);
  }
  std::printf("export_playlists_step_seconds_40k %.2f\n", seconds);
  // Again with nothing new: the snapshot of the record is read instead of its 40,000 files.
  const double again = tunesafe::bench::BestOf(
      1, [&] { result = libinsert::ExportLibrary("Q:\\bench_export\\iPod_Control", setting); });
  std::printf("export_playlists_step_again_seconds_40k %.2f (%d files written)\n", again,
              result.files_written);
}

void LibraryFiles() {
  const std::wstring root = L"R:\\bench_export_library";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root + L"\\Playlists");
  std::vector<libinsert::ExportRecord> records(1);
  libinsert::ExportRecord& record = records[0];
  record.ipod_key = libinsert::IpodKeyOf(0x5BD430D12DE34C96ULL);
  record.ipod_name = u"iPod";
  for (std::uint32_t i = 0; i < kDatabaseTracks; ++i) {
    libinsert::ExportedTrack track;
    track.values = TrackOf(i, "iPod_Control\\Music\\F00\\L" + std::to_string(i) + ".mp3", 5000000);
    track.key = "pid " + std::to_string(track.values.persistent_id);
    track.relative_path = libinsert::ExportPathOf(track.values, u"mp3");
    track.size = 5000000;
    track.exported_utc = 1700000000;
    record.tracks.push_back(std::move(track));
  }
  for (std::uint32_t p = 0; p < 20; ++p) {
    libinsert::ExportedPlaylist playlist;
    playlist.name = Ascii16("Playlist " + std::to_string(p));
    playlist.persistent_id = 0x3000 + p;
    for (std::uint32_t k = 0; k < 2000; ++k) {
      playlist.track_keys.push_back(record.tracks[(p * 397 + k * 13) % kDatabaseTracks].key);
    }
    record.playlists.push_back(std::move(playlist));
  }
  const std::u16string root16(root.begin(), root.end());
  const double seconds = tunesafe::bench::BestOf(3, [&] {
    const libinsert::LibraryXml library =
        libinsert::BuildLibraryXml(records, root16, 0x1234, "12.13.9.1");
    const std::string xml = libinsert::WriteLibraryXml(
        library, [](itdb::MacTime t) { return static_cast<std::int64_t>(t) - 2082844800 - 32400; },
        std::time(nullptr));
    bool written = false;
    libinsert::ReplaceWhole(root + L"\\iTunes Library.xml", xml, &written);
    for (const libinsert::PlaylistFile& file : libinsert::BuildPlaylistFiles(records)) {
      libinsert::ReplaceWhole(
          root + L"\\" + std::wstring(file.relative_path.begin(), file.relative_path.end()),
          file.bytes, &written);
    }
    std::filesystem::remove(root + L"\\iTunes Library.xml");  // each round writes it anew
  });
  std::printf("export_library_seconds_40k %.2f\n", seconds);
}

}  // namespace

int main() {
  ExportOverhead();
  PlaylistsStep();
  LibraryFiles();
  return 0;
}
