#include "libinsert/cover_file.h"

#include <windows.h>

#include <optional>

#include "itdb/artwork_db.h"
#include "itdb/image_file.h"
#include "libinsert/file_access.h"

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

}  // namespace

std::string CoverOf(const std::wstring& root, const itdb::Track& track, const LocalStore* log) {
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
  return itdb::EncodeBmp(picture);
}

TemporaryFile::TemporaryFile(const std::string& bytes, const wchar_t* extension) {
  wchar_t base[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, base);
  if (length == 0 || length > MAX_PATH) return;
  const std::wstring folder = std::wstring(base, length) + L"Tunesafe";
  if (!MakeFolders(folder)) return;
  const std::wstring path = folder + L"\\cover-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                            std::to_wstring(GetTickCount64()) + extension;
  if (WriteFileAtomically(path, bytes)) path_ = path;
}

TemporaryFile::~TemporaryFile() {
  if (!path_.empty()) DeleteFileW(path_.c_str());
}

}  // namespace libinsert
