#include "libinsert/cover_file.h"

#include <windows.h>

#include <cwchar>
#include <mutex>
#include <optional>
#include <set>

#include "itdb/artwork_db.h"
#include "itdb/image_file.h"
#include "libinsert/file_access.h"
#include "libinsert/jpeg_image.h"
#include "platform/win32/handle.h"

namespace libinsert {
namespace {

// The picture's rows from its ithmb file: nothing when the place and size the ArtworkDB states
// do not lie within the file, checked before anything is allocated.
std::optional<std::string> ReadPicture(const std::wstring& path, const itdb::ArtworkImage& image,
                                       std::uint64_t rows) {
  const FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER length;
  if (!file.IsValid() || !GetFileSizeEx(file.Get(), &length)) return std::nullopt;
  const std::uint64_t file_length = static_cast<std::uint64_t>(length.QuadPart);
  if (image.offset > file_length || image.size > file_length - image.offset || rows > image.size) {
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(rows), '\0');
  OVERLAPPED at = {};
  at.Offset = image.offset;
  DWORD read = 0;
  if (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(rows), &read, &at) || read != rows) {
    return std::nullopt;
  }
  return bytes;
}

void LogLeftOut(const LocalStore* log, const std::wstring& path, const itdb::ArtworkImage& image) {
  if (log == nullptr) return;
  log->Log(path + L": the cover at " + std::to_wstring(image.offset) + L", " +
           std::to_wstring(image.size) + L" bytes of " + std::to_wstring(image.width) + L"x" +
           std::to_wstring(image.height) +
           L", cannot be read from the file or does not lie in it: left out");
}

// Where the covers handed to iTunes are written: %TEMP%\Tunesafe; empty when there is no
// temporary folder.
std::wstring CoverFolder() {
  wchar_t base[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, base);
  if (length == 0 || length > MAX_PATH) return {};
  return std::wstring(base, length) + L"Tunesafe";
}

// A cover's name: "cover-<the process id of its maker>-<tick>.jpg" (and a partial write's
// ".tmp<id>" after it).
constexpr wchar_t kCoverPrefix[] = L"cover-";

// The process that made the cover file `name`; 0 when the name is no cover's.
DWORD MakerOf(const std::wstring& name) {
  const size_t prefix = std::wcslen(kCoverPrefix);
  if (name.compare(0, prefix, kCoverPrefix) != 0) return 0;
  DWORD maker = 0;
  size_t at = prefix;
  for (; at < name.size() && name[at] >= L'0' && name[at] <= L'9' && maker < 0x10000000; ++at) {
    maker = maker * 10 + static_cast<DWORD>(name[at] - L'0');
  }
  return at < name.size() && name[at] == L'-' ? maker : 0;
}

// Whether the process of `id` still runs (one that cannot be looked at is taken to).
bool Runs(DWORD id) {
  const tunesafe::UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, id));
  if (!process.IsValid()) return GetLastError() == ERROR_ACCESS_DENIED;
  return WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT;
}

// The covers this process has written and not yet removed.
struct OwnCovers {
  std::mutex mutex;
  std::set<std::wstring> paths;
  bool closed = false;  // RemoveOwnCovers has run: no cover is made any more
};
OwnCovers& Own() {
  static OwnCovers own;
  return own;
}

}  // namespace

std::optional<itdb::Picture> CoverPictureOf(const std::wstring& root, const itdb::Track& track,
                                            const LocalStore* log) {
  if (track.artwork_id == 0 && track.persistent_id == 0) return {};
  const std::wstring folder = root + L"\\iPod_Control\\Artwork\\";
  const std::optional<std::string> database = ReadWholeFile(folder + L"ArtworkDB");
  if (!database) return {};
  itdb::ArtworkDb artwork;
  itdb::ReadArtworkDb(reinterpret_cast<const std::uint8_t*>(database->data()), database->size(),
                      &artwork);
  const itdb::ArtworkItem* item = itdb::FindArtwork(artwork, track.artwork_id, track.persistent_id);
  const itdb::ArtworkImage* image = item ? itdb::LargestImage(*item) : nullptr;
  if (image == nullptr) return {};
  // The picture's rows alone, read as if they were the whole ithmb file.
  const std::wstring ithmb =
      folder + std::wstring(image->ithmb_name.begin(), image->ithmb_name.end());
  const std::uint64_t rows = itdb::PictureBytes(*image);
  const std::optional<std::string> pixels = ReadPicture(ithmb, *image, rows);
  if (!pixels) {
    LogLeftOut(log, ithmb, *image);
    return {};
  }
  itdb::ArtworkImage alone = *image;
  alone.offset = 0;
  alone.size = static_cast<std::uint32_t>(rows);
  itdb::Picture picture;
  if (!itdb::DecodeRgb565(reinterpret_cast<const std::uint8_t*>(pixels->data()), pixels->size(),
                          alone, &picture)) {
    return {};
  }
  return picture;
}

std::string CoverOf(const std::wstring& root, const itdb::Track& track, const LocalStore* log) {
  const std::optional<itdb::Picture> picture = CoverPictureOf(root, track, log);
  return picture ? itdb::EncodeBmp(*picture) : std::string();
}

std::string CoverJpegOf(const std::wstring& root, const itdb::Track& track, const LocalStore* log) {
  const std::optional<itdb::Picture> picture = CoverPictureOf(root, track, log);
  if (!picture) return {};
  std::string jpeg = EncodeJpeg(*picture);
  if (jpeg.empty() && log != nullptr) {
    log->Log(L"no JPEG encoder: the cover of a track of " + root + L" is left out");
  }
  return jpeg;
}

TemporaryFile::TemporaryFile(const std::string& bytes, const wchar_t* extension) {
  const std::wstring folder = CoverFolder();
  if (folder.empty() || !MakeFolders(folder)) return;
  const std::wstring path = folder + L"\\" + kCoverPrefix + std::to_wstring(GetCurrentProcessId()) +
                            L"-" + std::to_wstring(GetTickCount64()) + extension;
  // Made and written under the lock that RemoveOwnCovers takes: a file is never made after it.
  OwnCovers& own = Own();
  const std::lock_guard<std::mutex> lock(own.mutex);
  if (own.closed || !WriteFileAtomically(path, bytes)) return;
  own.paths.insert(path);
  path_ = path;
}

TemporaryFile::~TemporaryFile() {
  if (path_.empty()) return;
  OwnCovers& own = Own();
  const std::lock_guard<std::mutex> lock(own.mutex);
  if (own.paths.erase(path_) != 0) DeleteFileW(path_.c_str());
}

void RemoveOwnCovers() {
  OwnCovers& own = Own();
  const std::lock_guard<std::mutex> lock(own.mutex);
  own.closed = true;
  for (const std::wstring& path : own.paths) DeleteFileW(path.c_str());
  own.paths.clear();
}

void RemoveLeftCovers() {
  const std::wstring folder = CoverFolder();
  if (folder.empty()) return;
  WIN32_FIND_DATAW found;
  const tunesafe::UniqueFindHandle search(
      FindFirstFileW((folder + L"\\" + kCoverPrefix + L"*").c_str(), &found));
  if (!search.IsValid()) return;
  do {
    const DWORD maker = MakerOf(found.cFileName);
    if (maker != 0 && maker != GetCurrentProcessId() && !Runs(maker)) {
      DeleteFileW((folder + L"\\" + found.cFileName).c_str());
    }
  } while (FindNextFileW(search.Get(), &found));
}

}  // namespace libinsert
