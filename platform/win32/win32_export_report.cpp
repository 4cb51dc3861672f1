/*
 * Finds the folder named by the import tool's last failed export, by reading the failure file the
 * tool leaves in its store. ToolStore resolves the store folder: LOCALAPPDATA first, then the
 * known folder. FailedFolder opens the file in that store, keeps its first line, and converts that
 * line from UTF-8 to the ANSI code page. Every failure along the way gives an empty string.
 */
#include "platform/win32/win32_export_report.h"

// clang-format off
#include <windows.h>
#include <shlobj.h>
#include <knownfolders.h>
// clang-format on

#include "core/tool_exit_codes.h"
#include "platform/win32/com_owners.h"
#include "platform/win32/handle.h"
#include "platform/win32/wide_text.h"

namespace tunesafe {
namespace {

// The tool's store, found as the tool finds it: LOCALAPPDATA from the environment first, then
// the known folder.
std::wstring ToolStore() {
  wchar_t buffer[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", buffer, MAX_PATH);
  // A zero length means the variable is unset or empty, and a length of MAX_PATH or more means it
  // did not fit; both cases fall through to the known folder.
  if (length > 0 && length < MAX_PATH) return std::wstring(buffer, length) + L"\\Tunesafe";
  CoTaskMem<PWSTR> known;
  // An empty store tells FailedFolder to give up.
  if (FAILED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, known.Put()))) return {};
  return std::wstring(known.Get()) + L"\\Tunesafe";
}

}  // namespace

std::string Win32ExportReport::FailedFolder() {
  const std::wstring store = ToolStore();
  if (store.empty()) return {};
  const std::wstring path = store + L"\\" + WideFromUtf8(kExportFailureFile);
  const UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) return {};
  char bytes[4096];
  DWORD read = 0;
  // Only one read of at most 4096 bytes is made, so any later content is never seen.
  if (!ReadFile(file.Get(), bytes, sizeof bytes, &read, nullptr)) return {};
  std::string line(bytes, read);
  // With no line break, npos keeps the whole text; "D:\\Export\r\n" becomes "D:\\Export".
  line = line.substr(0, line.find_first_of("\r\n"));
  return BytesFrom(CP_ACP, WideFromUtf8(line));
}

}  // namespace tunesafe
