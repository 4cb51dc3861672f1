/*
 * Helps the tests by turning build paths into Wine paths, reading and writing whole files, setting
 * environment variables that child processes inherit, and running hidden child processes. RunToEnd
 * and RunUntil both start the child with StartHidden and hand it to WaitOrEnd. WaitOrEnd takes
 * over the process and thread handles and polls every 20 ms for up to 60 s.
 */
#include "tools/itunes_standin/client/test_support.h"

#include <windows.h>

#include <fstream>
#include <sstream>

#include "platform/win32/handle.h"

namespace itunes_test {
namespace {

// Kernel handles are owned by the program's own owner.
using Handle = tunesafe::UniqueHandle;

}  // namespace

std::string WindowsPathOfUnixPath(const std::string& unix_path) {
  // For example, "/tmp/a/b" becomes "Z:\tmp\a\b".
  std::string path = "Z:" + unix_path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

std::string LibinsertExe() { return WindowsPathOfUnixPath(LIBINSERT_EXE); }

std::wstring StandInExe() { return WideFromUtf8(WindowsPathOfUnixPath(STANDIN_EXE)); }

void WriteFileBytes(const std::string& ansi_path, const std::string& bytes) {
  // The temporary stream is flushed and closed at the end of the statement; a file that cannot be
  // opened is skipped without any error.
  std::ofstream(ansi_path, std::ios::binary) << bytes;
}

std::string ReadFileBytes(const std::wstring& path) {
  // Sharing both read and write lets the file be read while another process still has it open for
  // writing.
  const Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.Get() == INVALID_HANDLE_VALUE) return {};
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  // The loop ends when a read fails or returns 0 bytes at the end of the file.
  while (ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0) {
    bytes.append(buffer, read);
  }
  return bytes;
}

bool FileExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> ReadLines(const std::wstring& path) {
  std::istringstream text(ReadFileBytes(path));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

ScopedEnvironment::ScopedEnvironment(std::vector<std::pair<std::wstring, std::wstring>> variables)
    : variables_(std::move(variables)) {
  // Variables are set in order, so a name given twice ends with its last value.
  for (const auto& [name, value] : variables_) SetEnvironmentVariableW(name.c_str(), value.c_str());
}

ScopedEnvironment::~ScopedEnvironment() {
  // Passing nullptr deletes each variable rather than restoring any value it had before.
  for (const auto& variable : variables_) SetEnvironmentVariableW(variable.first.c_str(), nullptr);
}

namespace {

// Starts `command_line` hidden; false when it cannot be started.
bool StartHidden(const std::string& command_line, const std::string& current_dir,
                 PROCESS_INFORMATION* process) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  // CreateProcessA may write into its command-line buffer, so it gets a modifiable copy.
  std::string writable(command_line);
  // A null environment makes the child inherit this process's current variables, including those
  // set by ScopedEnvironment.
  return CreateProcessA(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        current_dir.empty() ? nullptr : current_dir.c_str(), &startup,
                        process) != FALSE;
}

// Waits for the process's end until `end_it` holds or 60 s have passed, then ends it.
ProcessResult WaitOrEnd(const PROCESS_INFORMATION& process, const std::function<bool()>& end_it) {
  // Taking over both handles closes them on every return path.
  const Handle process_handle(process.hProcess);
  const Handle thread_handle(process.hThread);
  ProcessResult result;
  const ULONGLONG deadline = GetTickCount64() + 60000;
  for (;;) {
    // This 20 ms wait is also how often `end_it` is checked.
    if (WaitForSingleObject(process.hProcess, 20) == WAIT_OBJECT_0) break;
    if (GetTickCount64() >= deadline || (end_it && end_it())) {
      TerminateProcess(process.hProcess, 99);
      // Waiting after TerminateProcess ensures the process is gone before returning; `ended` stays
      // false.
      WaitForSingleObject(process.hProcess, INFINITE);
      return result;
    }
  }
  result.ended = true;
  // The exit code is read only after the process ended on its own.
  GetExitCodeProcess(process.hProcess, &result.exit_code);
  return result;
}

}  // namespace

ProcessResult RunToEnd(const std::string& command_line, const std::string& current_dir) {
  PROCESS_INFORMATION process = {};
  // A process that cannot be started gives the default result, ended false with exit code 0, the
  // same as a process that was killed.
  if (!StartHidden(command_line, current_dir, &process)) return ProcessResult();
  return WaitOrEnd(process, nullptr);
}

ProcessResult RunUntil(const std::string& command_line, const std::function<bool()>& end_it) {
  PROCESS_INFORMATION process = {};
  if (!StartHidden(command_line, "", &process)) return ProcessResult();
  return WaitOrEnd(process, end_it);
}

}  // namespace itunes_test
