// Starts the stand-in tool N times through the program's own launcher, as a backup run does,
// and prints how many of the starts failed, with the system's error code of each failure.
// bench/wine_starts.sh runs it under Wine with and without address space randomization.
// Usage: wine_starts.exe N
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/win32/win32_process_launcher.h"

int main(int argc, char** argv) {
  const int starts = argc > 1 ? std::atoi(argv[1]) : 0;
  if (starts <= 0) {
    std::fprintf(stderr, "usage: wine_starts.exe N\n");
    return 2;
  }
  tunesafe::Win32ProcessLauncher launcher;
  std::map<DWORD, int> failures;  // error code -> count
  int failed = 0;
  for (int i = 0; i < starts; ++i) {
    if (!launcher.RunHidden("libinsert.exe \"Q:\\iPod_Control\\Music\\F00\\a.mp3\"").started) {
      ++failures[GetLastError()];
      ++failed;
    }
  }
  std::printf("starts %d failed %d", starts, failed);
  for (const auto& [code, count] : failures) std::printf(" error%lu=%d", code, count);
  std::printf("\n");
  return 0;
}
