#include "tools/itunes_standin/client/standin_registry.h"

#include <windows.h>
// clang-format off: tlhelp32.h needs the types of windows.h
#include <tlhelp32.h>
// clang-format on

#include <vector>

#include "platform/win32/handle.h"

namespace itunes_test {
namespace {

// The same class id as in tools/itunes_standin/standin_clsid.sh.
constexpr wchar_t kProgIdKey[] = L"Software\\Classes\\iTunes.Application";
constexpr wchar_t kClassKey[] = L"Software\\Classes\\CLSID\\{54769272-1B86-4E2E-843B-60DE12B94009}";
constexpr wchar_t kClassId[] = L"{54769272-1B86-4E2E-843B-60DE12B94009}";

void SetText(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
  RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), name, REG_SZ, value.c_str(),
                  static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

// Kernel handles are owned by the program's own owner.
using Handle = tunesafe::UniqueHandle;

std::vector<DWORD> ProcessesNamed(const wchar_t* name) {
  std::vector<DWORD> ids;
  const Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (snapshot.Get() == INVALID_HANDLE_VALUE) return ids;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more;
       more = Process32NextW(snapshot.Get(), &entry)) {
    if (_wcsicmp(entry.szExeFile, name) == 0) ids.push_back(entry.th32ProcessID);
  }
  return ids;
}

// Ends each process and waits for its end; how many there were.
size_t EndProcesses(const std::vector<DWORD>& ids) {
  for (const DWORD id : ids) {
    const Handle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
    if (process.Get() == nullptr) continue;
    TerminateProcess(process.Get(), 1);
    WaitForSingleObject(process.Get(), 30000);
  }
  return ids.size();
}

}  // namespace

StandInRegistration::StandInRegistration(const std::wstring& server_path) {
  RemoveStandInRegistration();
  SetText(kProgIdKey, nullptr, L"iTunes stand-in");
  SetText(std::wstring(kProgIdKey) + L"\\CLSID", nullptr, kClassId);
  SetText(std::wstring(kClassKey) + L"\\ProgID", nullptr, L"iTunes.Application");
  SetText(std::wstring(kClassKey) + L"\\LocalServer32", nullptr, L"\"" + server_path + L"\"");
}

StandInRegistration::~StandInRegistration() { RemoveStandInRegistration(); }

void RemoveStandInRegistration() {
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, kProgIdKey);
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, kProgIdKey);
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, kClassKey);
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, kClassKey);
  EndStandInServers();
}

// A server ended from outside cannot take back the registration of its class at Wine's COM
// service (rpcss.exe), which would then hand the dead server's class object to the next
// client; ending the service forgets it, and COM starts the service again when it is next
// needed.
void EndStandInServers() {
  if (EndProcesses(ProcessesNamed(L"itunes_standin.exe")) > 0) {
    EndProcesses(ProcessesNamed(L"rpcss.exe"));
  }
}

}  // namespace itunes_test
