// A libinsert.exe whose faults a test switches on and off by files beside it while the program
// keeps running (the stand-in's environment is fixed when the program starts). A switch file
// holds a text; it applies to a start whose command line holds that text (an empty file
// applies to every start):
//   itunes_down.txt  append the command line to itunes_down.log beside this program and end
//                    at once with kToolExitNoITunes (103), as a tool that finds no iTunes does
//   crash_on.txt     run the stand-in told to crash (LIBINSERT_CRASH=1)
//   hang_on.txt      run the stand-in told never to end (LIBINSERT_HANG=1); ending that
//                    stand-in (libinsert_standin.exe) ends this program with its exit code
//   exit_on.txt      holds "<code> <text>": a start whose command line holds the text appends
//                    it to exit_on.log and ends at once with that exit code
//   hold_on.txt      append the command line to hold_on.log, wait until hold_on.txt is
//                    removed, then go on as below (a test acts while the tool is in hand)
// Otherwise it runs the stand-in import tool libinsert_standin.exe beside it with the very
// same command line and start-up information, and ends with the stand-in's exit code.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "core/tool_exit_codes.h"
#include "platform/win32/handle.h"

namespace {

std::string ProgramFolder() {
  char buffer[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof(buffer));
  std::string path(buffer, length);
  const std::size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file's content, or false when there is no such file.
bool ReadWhole(const std::string& path, std::string& content) {
  const tunesafe::UniqueHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                                nullptr));
  if (!file) return false;
  char buffer[1024];
  DWORD read = 0;
  content.clear();
  while (ReadFile(file.Get(), buffer, sizeof(buffer), &read, nullptr) && read > 0) {
    content.append(buffer, read);
  }
  while (!content.empty() && (content.back() == '\n' || content.back() == '\r')) {
    content.pop_back();
  }
  return true;
}

bool SwitchedOn(const std::string& switch_file, const std::string& command_line) {
  std::string text;
  return ReadWhole(switch_file, text) && command_line.find(text) != std::string::npos;
}

void AppendLine(const std::string& path, const std::string& line) {
  const tunesafe::UniqueHandle file(CreateFileA(path.c_str(), FILE_APPEND_DATA,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return;
  DWORD written = 0;
  WriteFile(file.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// exit_on.txt: the exit code and the text after it, or false when it does not apply.
bool ExitSwitch(const std::string& switch_file, const std::string& command_line, int& code) {
  std::string content;
  if (!ReadWhole(switch_file, content)) return false;
  const std::size_t blank = content.find(' ');
  const std::string text = blank == std::string::npos ? "" : content.substr(blank + 1);
  if (command_line.find(text) == std::string::npos) return false;
  code = std::atoi(content.substr(0, blank).c_str());
  return true;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const std::string folder = ProgramFolder();
  std::string command_line = GetCommandLineA();
  if (SwitchedOn(folder + "itunes_down.txt", command_line)) {
    AppendLine(folder + "itunes_down.log", command_line + "\n");
    return static_cast<int>(tunesafe::kToolExitNoITunes);
  }
  if (int code = 0; ExitSwitch(folder + "exit_on.txt", command_line, code)) {
    AppendLine(folder + "exit_on.log", command_line + "\n");
    return code;
  }
  if (SwitchedOn(folder + "hold_on.txt", command_line)) {
    AppendLine(folder + "hold_on.log", command_line + "\n");
    while (Exists(folder + "hold_on.txt")) Sleep(20);
  }
  if (SwitchedOn(folder + "crash_on.txt", command_line)) {
    SetEnvironmentVariableA("LIBINSERT_CRASH", "1");
  }
  if (SwitchedOn(folder + "hang_on.txt", command_line)) {
    SetEnvironmentVariableA("LIBINSERT_HANG", "1");
  }

  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  GetStartupInfoA(&startup);
  PROCESS_INFORMATION process{};
  const std::string standin = folder + "libinsert_standin.exe";
  if (!CreateProcessA(standin.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    return 2;
  }
  const tunesafe::UniqueHandle process_handle(process.hProcess);
  const tunesafe::UniqueHandle thread_handle(process.hThread);
  WaitForSingleObject(process_handle.Get(), INFINITE);
  DWORD exit_code = 0;
  GetExitCodeProcess(process_handle.Get(), &exit_code);
  return static_cast<int>(exit_code);
}
