// copy_once.exe "<source>" "<target>": copies one file and ends; the export benchmark's
// baseline, a process start and the copy itself and nothing else.
#include <windows.h>
#include <shellapi.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  const bool copied = arguments && count == 3 && CopyFileW(arguments[1], arguments[2], TRUE);
  LocalFree(arguments);
  return copied ? 0 : 1;
}
