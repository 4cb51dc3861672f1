#include "libinsert/cover_file.h"

#include <windows.h>

#include <optional>

#include "itdb/artwork_db.h"
#include "itdb/image_file.h"
#include "libinsert/file_access.h"

namespace libinsert {
namespace {

// `length` bytes of the file from `offset`; nothing when they cannot all be read.
std::optional<std::string> ReadRange(const std::wstring& path, std::uint64_t offset,
                                     std::uint32_t length) {
  const FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) return std::nullopt;
  std::string bytes(length, '\0');
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD read = 0;
  if (length != 0 && (!ReadFile(file.Get(), bytes.data(), length, &read, &at) || read != length)) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::string CoverOf(const std::wstring& root, const itdb::Track& track) {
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
  // The picture's bytes alone, read as if they were the whole ithmb file.
  const std::wstring ithmb(image->ithmb_name.begin(), image->ithmb_name.end());
  const std::optional<std::string> pixels = ReadRange(folder + ithmb, image->offset, image->size);
  if (!pixels) return {};
  itdb::ArtworkImage alone = *image;
  alone.offset = 0;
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
