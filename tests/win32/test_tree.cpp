/*
 * Helpers that build, empty and read the test drives Q:, R: and S: for the Win32 tests, and that
 * find the test program's folder. Tests call EmptyTestDrives in SetUp and TearDown, then lay out a
 * tree with MakeFolder and MakeFile and check the results with PathExists, ReadWholeFile and
 * ReadLines. The ANSI helpers walk a path byte by byte and step over the second byte of each
 * double-byte character, so only a real backslash splits a path. Emptying works through wide
 * calls, so names that the ANSI code page cannot spell are removed as well.
 */
#include "tests/win32/test_tree.h"

#include <windows.h>

#include <stdexcept>

#include "platform/win32/handle.h"

namespace tunesafe::testing {

namespace {

// Wide calls, so that names outside the code page (made on the Linux side) go too.
void EmptyFolderW(const std::wstring& folder) {
  WIN32_FIND_DATAW data;
  // The folder must end in "\". The find handle is closed when the walk returns.
  const tunesafe::UniqueFindHandle find(FindFirstFileW((folder + L"*.*").c_str(), &data));
  if (!find) return;
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = folder + name;
    // Cleared first, so a read-only entry does not refuse deletion.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    const DWORD attributes = data.dwFileAttributes;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      DeleteFileW(path.c_str());
      continue;
    }
    // A reparse point, such as a folder link back to its parent, is removed without entering it,
    // or the walk would loop through it.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) EmptyFolderW(path + L"\\");
    RemoveDirectoryW(path.c_str());
  } while (FindNextFileW(find.Get(), &data));
}

}  // namespace

void EmptyFolder(const std::string& folder) {
  const int size = static_cast<int>(folder.size());
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  // Each ANSI byte gives at most one UTF-16 unit, so the byte count bounds the buffer, which is
  // then cut to the number of units written.
  wide.resize(static_cast<std::size_t>(
      MultiByteToWideChar(CP_ACP, 0, folder.data(), size, wide.data(), size)));
  EmptyFolderW(wide);
}

void EmptyTestDrives() {
  for (const char* root : {"Q:\\", "R:\\", "S:\\"}) EmptyFolder(root);
}

void MakeFolder(const std::string& path) {
  // Every prefix ending before a "\" (after the drive) is made in turn. Trail bytes of
  // Shift-JIS can be "\", so the lead bytes are stepped over.
  for (std::size_t i = 3; i <= path.size(); ++i) {
    if (i < path.size() && IsDBCSLeadByte(static_cast<BYTE>(path[i]))) {
      ++i;
      continue;
    }
    if (i == path.size() || path[i] == '\\') CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
  }
  // Success is judged only by whether the final path is a folder.
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    throw std::runtime_error("cannot make folder " + path);
  }
}

void MakeFile(const std::string& path, const std::string& content) {
  // The folder part: up to the last "\" that is not a trail byte.
  std::size_t last = std::string::npos;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (IsDBCSLeadByte(static_cast<BYTE>(path[i]))) {
      ++i;
    } else if (path[i] == '\\') {
      last = i;
    }
  }
  // The check last > 2 keeps a file at a drive root, where last is 2, from making a folder. For
  // "R:\src\a.mp3" it makes "R:\src".
  if (last != std::string::npos && last > 2) MakeFolder(path.substr(0, last));
  const tunesafe::UniqueHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr,
                                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) throw std::runtime_error("cannot make file " + path);
  DWORD written = 0;
  WriteFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
}

bool PathExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ReadWholeFile(const std::string& path) {
  // Sharing all access lets a file that another process holds open still be read. A missing file
  // reads as empty text.
  const tunesafe::UniqueHandle file(CreateFileA(
      path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return {};
  std::string content;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file.Get(), buffer, sizeof(buffer), &read, nullptr) && read > 0) {
    content.append(buffer, read);
  }
  return content;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  const std::string content = ReadWholeFile(path);
  std::size_t start = 0;
  // Splits on "\n" and drops one "\r" per line, so "a\r\nb\r\n" gives a and b. A final newline
  // adds no empty line, and an empty file gives no lines.
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::string ProgramFolder() {
  char buffer[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof(buffer));
  std::string path(buffer, length);
  std::size_t last = 0;
  // The result ends in the last real backslash, so a file name can be appended directly.
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (IsDBCSLeadByte(static_cast<BYTE>(path[i]))) {
      ++i;
    } else if (path[i] == '\\') {
      last = i;
    }
  }
  return path.substr(0, last + 1);
}

}  // namespace tunesafe::testing
