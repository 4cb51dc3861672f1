#include "tests/itunes/standin/standin_config.h"

#include <cwchar>

namespace itunes_standin {
namespace {

// GetEnvironmentVariableW returns the size it needs when the buffer is too small, so a value of
// 1024 or more characters reads as empty, as does an unset or empty one.
std::wstring Environment(const wchar_t* name) {
  wchar_t value[1024];
  const DWORD length = GetEnvironmentVariableW(name, value, 1024);
  return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

long NumberFromEnvironment(const wchar_t* name) {
  const std::wstring text = Environment(name);
  // wcstol stops at the first non-digit, so "250ms" gives 250 and "x" gives 0.
  return text.empty() ? 0 : std::wcstol(text.c_str(), nullptr, 10);
}

// The folder of this DLL, with a trailing backslash.
std::wstring ModuleFolder() {
  HMODULE module = nullptr;
  // Asks for the module that holds this function's own address, which is this DLL, without taking
  // a reference that would keep it loaded.
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&ModuleFolder), &module);
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
  std::wstring folder(path, length);
  // The slash's position plus one keeps it, so "C:\x\standin.dll" gives "C:\x\"; with no
  // backslash, npos + 1 is 0 and the result is empty.
  return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

Failure FailureFromEnvironment() {
  const std::wstring name = Environment(L"ITUNES_STANDIN_FAIL");
  if (name == L"create") return Failure::kCreate;
  if (name == L"stopping") return Failure::kStopping;
  if (name == L"hang") return Failure::kHang;
  if (name == L"addfile") return Failure::kAddFile;
  if (name == L"nostatus") return Failure::kNoStatus;
  if (name == L"notracks") return Failure::kNoTracks;
  if (name == L"quit") return Failure::kQuit;
  return Failure::kNone;
}

StandInConfig ReadConfig() {
  StandInConfig config;
  config.library_dir = Environment(L"ITUNES_STANDIN_LIBRARY");
  if (config.library_dir.empty()) config.library_dir = ModuleFolder() + L"library";
  config.log_path = Environment(L"ITUNES_STANDIN_LOG");
  if (config.log_path.empty()) config.log_path = ModuleFolder() + L"itunes_standin.log";
  config.state_path = Environment(L"ITUNES_STANDIN_STATE");
  if (config.state_path.empty()) config.state_path = ModuleFolder() + L"itunes_standin.json";
  // Only the exact text "0" turns copying off; unset, empty or any other value keeps it on.
  config.copy_files = Environment(L"ITUNES_STANDIN_COPY") != L"0";
  config.delay_ms = static_cast<DWORD>(NumberFromEnvironment(L"ITUNES_STANDIN_DELAY_MS"));
  config.busy_polls = NumberFromEnvironment(L"ITUNES_STANDIN_BUSY_POLLS");
  config.reject_calls = NumberFromEnvironment(L"ITUNES_STANDIN_REJECT_CALLS");
  config.failure = FailureFromEnvironment();
  return config;
}

StandInConfig& CurrentConfig() {
  // A function-local static is built on the first call, so the environment is first read when a
  // setting is first needed.
  static StandInConfig config = ReadConfig();
  return config;
}

}  // namespace

const StandInConfig& Config() { return CurrentConfig(); }

// Assigns into the same static, so references already taken from Config() see the new values.
void ReloadConfig() { CurrentConfig() = ReadConfig(); }

}  // namespace itunes_standin
