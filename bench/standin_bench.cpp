// Times the stand-in iTunes server on a library of 5,000 tracks, reached through COM as
// libinsert.exe reaches it. Prints "name value" lines:
//   standin_start_ms_5k   a new server process starts (reads the state file) and answers
//   standin_add_ms_5k     one add as libinsert.exe makes it on the running server: connect,
//                         AddFile, InProgress until false, the new track, let go (the copy and a
//                         save of the library); adds are set to take no time of their own
//   standin_save_ms_5k    one save of the whole library (as after each CreatePlaylist)
//   standin_playlists_seconds_5k  20 new playlists over the 5,000 tracks, each track added
//                         with AddTrack; the library is saved after each entry
#include <windows.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "bench/bench_clock.h"
#include "platform/win32/com_owners.h"
#include "tools/itunes_standin/client/automation_client.h"
#include "tools/itunes_standin/client/standin_registry.h"

namespace tunesafe::bench {
namespace {

using itunes_test::Arg;
using itunes_test::Object;

constexpr int kTracks = 5000;
constexpr int kPlaylists = 20;
constexpr int kAdds = 20;
constexpr wchar_t kWork[] = L"R:\\standin_bench";
constexpr wchar_t kState[] = L"R:\\standin_bench\\state.json";

void WriteLibrary() {
  std::ofstream state(kState, std::ios::binary);
  state << "{\"tracks\":[";
  for (int id = 1; id <= kTracks; ++id) {
    state << (id > 1 ? "," : "") << "{\"id\":" << id << ",\"name\":\"Track " << id
          << "\",\"artist\":\"Artist " << id % 97 << "\",\"album\":\"Album " << id % 389
          << "\",\"album_artist\":\"\",\"genre\":\"Pop\",\"track_number\":" << id % 12
          << ",\"duration\":240,\"size\":4000000,\"location\":\"C:\\\\Music\\\\F" << id % 50
          << "\\\\T" << id << ".mp3\",\"rating\":60,\"played_count\":3,\"played_date\":"
          << "\"2024-01-02T03:04:05\",\"skipped_count\":0,\"skipped_date\":\"\"}";
  }
  state << "],\"playlists\":[]}";
}

// The built server as Wine sees it: /a/b -> Z:\a\b.
std::wstring StandInExe() {
  std::wstring path = L"Z:";
  for (const char c : std::string(STANDIN_EXE)) path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
  return path;
}

// The running server, or a new one.
Object Connect() {
  HRESULT hr = E_FAIL;
  Object itunes = itunes_test::StartITunes(&hr);
  if (FAILED(hr)) throw std::runtime_error("the stand-in does not start");
  return itunes;
}

// A new server, which reads the state file.
Object Start() {
  itunes_test::EndStandInServers();
  return Connect();
}

void Run() {
  CreateDirectoryW(kWork, nullptr);
  CreateDirectoryW(L"R:\\standin_bench\\device", nullptr);
  SetEnvironmentVariableW(L"ITUNES_STANDIN_STATE", kState);
  SetEnvironmentVariableW(L"ITUNES_STANDIN_LIBRARY", L"R:\\standin_bench\\library");
  SetEnvironmentVariableW(L"ITUNES_STANDIN_LOG", L"R:\\standin_bench\\standin.log");
  SetEnvironmentVariableW(L"ITUNES_STANDIN_ADD_MS", L"0");
  SetEnvironmentVariableW(L"ITUNES_STANDIN_LOCKED_MS", L"0");
  const itunes_test::StandInRegistration registration(StandInExe());
  WriteLibrary();
  std::ofstream(L"R:\\standin_bench\\device\\SONG.m4a", std::ios::binary) << "audio";

  // One start first, which saves the persistent ids it gives the tracks.
  Start();
  const double start = BestOf(5, [] { Start(); });
  std::printf("standin_start_ms_5k %.1f\n", start * 1000);

  const double adds_began = Seconds();
  for (int i = 0; i < kAdds; ++i) {
    const Object itunes = Connect();
    const Object status = itunes.Child(L"LibraryPlaylist")
                              .Result(L"AddFile", {L"R:\\standin_bench\\device\\SONG.m4a"});
    itunes_test::Variant in_progress;
    status.Get(L"InProgress", &in_progress);
    status.Child(L"Tracks").Child(L"Item", {1}).Text(L"Name");
  }
  std::printf("standin_add_ms_5k %.1f\n", (Seconds() - adds_began) * 1000 / kAdds);

  const Object itunes = Connect();
  const double saves_began = Seconds();
  for (int i = 0; i < kPlaylists; ++i) itunes.Result(L"CreatePlaylist", {L"empty"});
  std::printf("standin_save_ms_5k %.1f\n", (Seconds() - saves_began) * 1000 / kPlaylists);

  const double playlists_began = Seconds();
  {
    const Object application = Connect();
    const Object tracks = application.Child(L"LibraryPlaylist").Child(L"Tracks");
    for (int p = 0; p < kPlaylists; ++p) {
      const Object playlist =
          application.Result(L"CreatePlaylist", {L"Playlist " + std::to_wstring(p)});
      for (int i = 1; i <= kTracks / kPlaylists; ++i) {
        playlist.Result(L"AddTrack", {tracks.Child(L"Item", {p * (kTracks / kPlaylists) + i})});
      }
    }
  }
  std::printf("standin_playlists_seconds_5k %.2f\n", Seconds() - playlists_began);
}

}  // namespace
}  // namespace tunesafe::bench

int main() {
  const tunesafe::ComApartment apartment(COINIT_APARTMENTTHREADED);
  try {
    tunesafe::bench::Run();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "standin_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
