// Times the real libinsert.exe against the stand-in iTunes. Prints "name value" lines:
//   tool_overhead_ms_40k: the extra time per file of a run on a device whose database lists
//     40,000 tracks against the same run on a device without one. Each file is run on both
//     devices in turn (which one first alternates), so load from other work on the machine
//     falls on both alike; the figure is the median of the per-file differences. The first
//     run on the database's device builds the index kept between runs and is not counted.
//   tool_lookup_ms_40k: the database's part of that, in this process: finding a file's track
//     through the kept index of the 40,000-track database (stamps, open, find, close), the
//     median of 200 lookups of spread tracks.
//   playlists_seconds_5k: one `libinsert.exe /playlists` bringing back 20 playlists of 250
//     entries over a 5,000-track database, the library holding those tracks.
// The stand-in keeps a new track unlocked here (see below). Its event log goes to NUL here: it
// opens and appends to its file at every call, which under Wine costs about as much as the call
// itself and is no part of what iTunes does.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "bench/generated_tracks.h"
#include "libinsert/device_database.h"
#include "tools/itdb_make/itdb_writer.h"
#include "tools/itunes_standin/client/standin_registry.h"
#include "tools/itunes_standin/client/test_support.h"

namespace {

using itunes_test::WideFromUtf8;

constexpr int kFiles = 61;  // the first on the database's device only warms its index
constexpr std::uint32_t kDatabaseTracks = 40000;

using tunesafe::bench::Ascii16;

std::string FileName(int i) { return tunesafe::bench::DeviceFileName(i, 'B'); }

itdb::Track TrackOf(std::uint32_t i, const std::string& below_root, std::uint32_t size) {
  return tunesafe::bench::DeviceTrack(i, below_root, size, 0x1000000);
}

void MakeDevice(const std::string& root, bool with_database, const std::string& body) {
  std::filesystem::create_directories(root + "\\iPod_Control\\iTunes");
  itdb::Database database;
  for (int i = 0; i < kFiles; ++i) {
    const std::filesystem::path path = root + "\\" + FileName(i);
    std::filesystem::create_directories(path.parent_path());
    itunes_test::WriteFileBytes(path.string(), body);
  }
  if (!with_database) return;
  for (std::uint32_t i = 0; i < kDatabaseTracks; ++i) {
    database.tracks.push_back(
        TrackOf(i,
                i < kFiles ? FileName(static_cast<int>(i))
                           : "iPod_Control\\Music\\F99\\X" + std::to_string(i) + ".mp3",
                static_cast<std::uint32_t>(body.size())));
  }
  itunes_test::WriteFileBytes(root + "\\iPod_Control\\iTunes\\iTunesDB",
                              itdb::WriteDatabase(database));
}

// One libinsert.exe run with its own library state and local application data.
double TimedRun(const std::string& arguments, const std::string& work) {
  const itunes_test::ScopedEnvironment environment(
      {{L"ITUNES_STANDIN_LOG", L"NUL"},
       // iTunes' lock on a new track falls only on the run that sets a history (the one with
       // the database): it would measure iTunes, not the tool.
       {L"ITUNES_STANDIN_LOCKED_MS", L"0"},
       {L"ITUNES_STANDIN_LIBRARY", WideFromUtf8(work + "\\library")},
       {L"ITUNES_STANDIN_STATE", WideFromUtf8(work + "\\state.json")},
       {L"LOCALAPPDATA", WideFromUtf8(work + "\\appdata")}});
  itunes_test::ProcessResult result;
  const double seconds = tunesafe::bench::BestOf(1, [&] {
    result = itunes_test::RunToEnd("\"" + itunes_test::LibinsertExe() + "\" " + arguments);
  });
  if (!result.ended || result.exit_code != 0) {
    std::fprintf(stderr, "tool_bench: %s ended with %lu\n", arguments.c_str(), result.exit_code);
    std::exit(1);
  }
  return seconds;
}

void ToolOverhead() {
  const std::string with = "Q:\\bench_db";
  const std::string without = "Q:\\bench_nodb";
  const std::string body = std::string("ID3\x03\x00\x00\x00\x00\x00\x00", 10) +
                           std::string(200000, '\x55');  // no frames: no tags of its own
  MakeDevice(with, true, body);
  MakeDevice(without, false, body);
  for (const char* work : {"R:\\bench_db", "R:\\bench_nodb"}) {
    std::filesystem::create_directories(std::string(work) + "\\appdata");
  }
  TimedRun("\"" + with + "\\" + FileName(0) + "\"", "R:\\bench_db");
  TimedRun("\"" + without + "\\" + FileName(0) + "\"", "R:\\bench_nodb");
  std::vector<double> differences;
  for (int i = 1; i < kFiles; ++i) {
    const std::string file = "\\" + FileName(i) + "\"";
    double with_seconds = 0;
    double without_seconds = 0;
    if (i % 2 == 0) with_seconds = TimedRun("\"" + with + file, "R:\\bench_db");
    without_seconds = TimedRun("\"" + without + file, "R:\\bench_nodb");
    if (i % 2 != 0) with_seconds = TimedRun("\"" + with + file, "R:\\bench_db");
    differences.push_back(with_seconds - without_seconds);
  }
  std::nth_element(differences.begin(), differences.begin() + differences.size() / 2,
                   differences.end());
  std::printf("tool_overhead_ms_40k %.1f\n", differences[differences.size() / 2] * 1000);
}

void Lookups() {
  const libinsert::LocalStore store(L"R:\\bench_db\\appdata\\Tunesafe");
  std::vector<double> times;
  for (std::uint32_t i = 0; i < 200; ++i) {
    const std::uint32_t n = i * 197 % kDatabaseTracks;
    const std::string below = n < kFiles
                                  ? FileName(static_cast<int>(n))
                                  : "iPod_Control\\Music\\F99\\X" + std::to_string(n) + ".mp3";
    libinsert::FileInHand file;
    file.device = libinsert::DevicePath{L"Q:\\bench_db", WideFromUtf8(below)};
    itdb::Track track;
    std::uint64_t database_id = 0;
    libinsert::Lookup found = libinsert::Lookup::kNoDatabase;
    times.push_back(tunesafe::bench::BestOf(
        1, [&] { found = libinsert::FindDeviceTrack(file, store, &track, &database_id); }));
    if (found != libinsert::Lookup::kFound || track.persistent_id != 0x1000000 + n) {
      std::fprintf(stderr, "tool_bench: track %u not found\n", n);
      std::exit(1);
    }
  }
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  std::printf("tool_lookup_ms_40k %.2f\n", times[times.size() / 2] * 1000);
}

void PlaylistsRestore() {
  constexpr std::uint32_t kTracks = 5000;
  const std::string root = "Q:\\bench_playlists";
  const std::string work = "R:\\bench_playlists";
  std::filesystem::create_directories(root + "\\iPod_Control\\iTunes");
  std::filesystem::create_directories(work + "\\appdata");
  itdb::Database database;
  nlohmann::json tracks = nlohmann::json::array();
  for (std::uint32_t i = 0; i < kTracks; ++i) {
    const itdb::Track track = TrackOf(i, "iPod_Control\\Music\\F00\\P" + std::to_string(i), 1000);
    database.tracks.push_back(track);
    tracks.push_back({{"id", i + 1},
                      {"name", itdb::Utf8FromUtf16(track.title)},
                      {"artist", itdb::Utf8FromUtf16(track.artist)},
                      {"album", itdb::Utf8FromUtf16(track.album)},
                      {"genre", "Pop"},
                      {"track_number", track.track_number},
                      {"duration", track.length_ms / 1000},
                      {"size", 1000},
                      {"location", "C:\\Music\\P" + std::to_string(i) + ".mp3"}});
  }
  for (std::uint32_t p = 0; p < 20; ++p) {
    itdb::Playlist playlist;
    playlist.name = Ascii16("Playlist " + std::to_string(p));
    for (std::uint32_t k = 0; k < 250; ++k)
      playlist.track_ids.push_back((p * 397 + k * 13) % kTracks + 1);
    database.playlists.push_back(playlist);
  }
  itunes_test::WriteFileBytes(root + "\\iPod_Control\\iTunes\\iTunesDB",
                              itdb::WriteDatabase(database));
  itunes_test::WriteFileBytes(
      work + "\\state.json",
      nlohmann::json{{"tracks", tracks}, {"playlists", nlohmann::json::array()}}.dump());
  const double seconds = TimedRun("/playlists \"" + root + "\\iPod_Control\"", work);
  std::printf("playlists_seconds_5k %.2f\n", seconds);
}

}  // namespace

int main() {
  itunes_test::RemoveStandInRegistration();
  const itunes_test::StandInRegistration registration(itunes_test::StandInExe());
  ToolOverhead();
  Lookups();
  PlaylistsRestore();
  return 0;
}
