/*
 * Reads the export choice from the settings file beside the executable and turns it into a target
 * and an export root. ReadExportSetting loads the bytes, and DecodeSettingText picks their
 * encoding. ParseExportSetting keeps only keys under an [Export] section, and environment
 * variables in the folder are expanded after parsing. ExportsToFolder and ExportRootOf then
 * resolve auto and an empty folder against the registry and the user's Music folder.
 */
#include "libinsert/export_setting.h"

#include <algorithm>
#include <cwctype>
#include <optional>

#include "core/core_texts.h"
#include "libinsert/file_access.h"
#include "libinsert/wide_text.h"
#include "platform/win32/com_owners.h"
#include "platform/win32/wide_text.h"

// clang-format off
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <knownfolders.h>
// clang-format on

namespace libinsert {
namespace {

constexpr wchar_t kSettingFile[] = L"libinsert.ini";

std::wstring Trim(const std::wstring& text) {
  // Newline is not a blank because lines are split on it; trimming '\r' makes CRLF files read like
  // LF ones.
  const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r'; };
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  return text;
}

std::optional<ExportTarget> TargetNamed(const std::wstring& value) {
  const std::wstring name = Lower(value);
  if (name == L"auto") return ExportTarget::kAuto;
  if (name == L"itunes") return ExportTarget::kITunes;
  if (name == L"folder") return ExportTarget::kFolder;
  return std::nullopt;
}

std::wstring ExpandEnvironment(const std::wstring& text) {
  // Without a buffer the call returns the size needed, counting the closing null. The second call
  // returns its length with that null too, hence the resize to length - 1. Any failure gives the
  // text unexpanded.
  const DWORD needed = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
  if (needed == 0) return text;
  std::wstring expanded(needed, L'\0');
  const DWORD length = ExpandEnvironmentStringsW(text.c_str(), expanded.data(), needed);
  if (length == 0 || length > needed) return text;
  expanded.resize(length - 1);
  return expanded;
}

// The folder the running libinsert.exe lies in, without a trailing separator.
std::wstring ToolFolder() {
  // Starts at MAX_PATH and doubles while GetModuleFileNameW fills the whole buffer, which is how
  // it reports a cut-off path.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of(L"\\/"));
}

std::wstring FullPathOf(const std::wstring& path) {
  const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  // A successful second call returns the length without the closing null, so a result of needed or
  // more means no full path was written; the path is then kept as given.
  if (length == 0 || length >= needed) return path;
  full.resize(length);
  return full;
}

bool IsRelative(const std::wstring& path) {
  // A ':' as second character counts as a drive, "D:Music" included; a leading separator, as in a
  // UNC "\\server", counts as rooted.
  const bool drive = path.size() >= 2 && path[1] == L':';
  const bool rooted = !path.empty() && (path[0] == L'\\' || path[0] == L'/');
  return !drive && !rooted;
}

}  // namespace

ExportSetting ParseExportSetting(const std::wstring& text) {
  ExportSetting setting;
  bool in_export = false;
  size_t start = 0;
  // <= lets a last line without a closing newline be read. For "a\nb", start goes 0, 2, then 4,
  // which ends the loop.
  while (start <= text.size()) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    const std::wstring line = Trim(text.substr(start, end - start));
    start = end + 1;
    // Only a leading ';' or '#' makes a comment line; a ';' later on a line stays part of the
    // value.
    if (line.empty() || line[0] == L';' || line[0] == L'#') continue;
    if (line.front() == L'[') {
      // Any section header switches in or out of [Export]. A header without a closing ']' switches
      // out, so keys are ignored until the next [Export].
      in_export = line.back() == L']' && Lower(Trim(line.substr(1, line.size() - 2))) == L"export";
      continue;
    }
    const size_t equals = line.find(L'=');
    if (!in_export || equals == std::wstring::npos) continue;
    const std::wstring key = Lower(Trim(line.substr(0, equals)));
    std::wstring value = Trim(line.substr(equals + 1));
    if (key == L"target") {
      // An unknown value leaves the target as it was; with repeated keys the last valid value
      // wins.
      if (const std::optional<ExportTarget> target = TargetNamed(value)) setting.target = *target;
    } else if (key == L"folder") {
      if (value.size() >= 2 && value.front() == L'"' && value.back() == L'"') {
        value = Trim(value.substr(1, value.size() - 2));
      }
      // An empty value sets the folder back to empty, which means the default root.
      setting.folder = value;
    }
  }
  return setting;
}

std::wstring DecodeSettingText(const std::string& bytes) {
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    // Two bytes per unit, low byte first; an odd trailing byte is dropped by the halving.
    std::wstring text((bytes.size() - 2) / 2, L'\0');
    for (size_t i = 0; i < text.size(); ++i) {
      text[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[2 + 2 * i]) |
                                     static_cast<unsigned char>(bytes[3 + 2 * i]) << 8);
    }
    return text;
  }
  std::string body = bytes;
  if (body.rfind("\xEF\xBB\xBF", 0) == 0) body.erase(0, 3);
  // Measuring with MB_ERR_INVALID_CHARS only tests validity: bytes that are not UTF-8 measure zero
  // and go to the ANSI code page. Empty input also measures zero, hence the body.empty() test.
  const int utf8 = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, body.data(),
                                       static_cast<int>(body.size()), nullptr, 0);
  if (utf8 > 0 || body.empty()) return WideFromUtf8(body);
  return WideFromAnsi(body);
}

ExportSetting ReadExportSetting() {
  const std::wstring folder = ToolFolder();
  if (folder.empty()) return {};
  const std::optional<std::string> bytes = ReadWholeFile(folder + L"\\" + kSettingFile);
  // A settings file larger than any real one is not read.
  if (!bytes || bytes->size() > 64 * 1024) return {};
  ExportSetting setting = ParseExportSetting(DecodeSettingText(*bytes));
  // Only a folder that was given is expanded; the default root is built later, in ExportRootOf.
  if (!setting.folder.empty()) setting.folder = ExpandEnvironment(setting.folder);
  return setting;
}

bool ITunesRegistered() {
  // What CLSIDFromProgID reads (the iTunes target connects through it, itunes_session.cpp),
  // read directly: starting COM only to look at one registry value costs about 5 ms per file
  // under Wine.
  wchar_t clsid[64];
  DWORD size = sizeof clsid;
  // size is in bytes. A value longer than the buffer makes the call fail, which reads as not
  // registered.
  return RegGetValueW(HKEY_CLASSES_ROOT, L"iTunes.Application\\CLSID", nullptr, RRF_RT_REG_SZ,
                      nullptr, clsid, &size) == ERROR_SUCCESS &&
         clsid[0] != L'\0';
}

bool ExportsToFolder(const ExportSetting& setting) {
  switch (setting.target) {
    case ExportTarget::kFolder:
      return true;
    case ExportTarget::kITunes:
      return false;
    default:
      // kAuto: the folder only when no iTunes is registered.
      return !ITunesRegistered();
  }
}

std::wstring ExportRootOf(const ExportSetting& setting) {
  std::wstring root;
  if (!setting.folder.empty()) {
    // A relative folder "Music" beside a tool in "C:\Tools" becomes "C:\Tools\Music".
    root = IsRelative(setting.folder) ? ToolFolder() + L"\\" + setting.folder : setting.folder;
  } else {
    tunesafe::CoTaskMem<PWSTR> music;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_Music, 0, nullptr, music.Put()))) return {};
    // The folder is named as the program is (its title is in code page 932 on any system).
    root = std::wstring(music.Get()) + L"\\" + tunesafe::WideFrom(932, tunesafe::kApplicationTitle);
  }
  // FullPathOf resolves "." and ".." parts. The loop then strips trailing separators but keeps a
  // drive root's: "D:\Music\" becomes "D:\Music", while "D:\" stays.
  root = FullPathOf(root);
  while (root.size() > 3 && (root.back() == L'\\' || root.back() == L'/')) root.pop_back();
  return root;
}

}  // namespace libinsert
