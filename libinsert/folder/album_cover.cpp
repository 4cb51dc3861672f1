/*
 * Writes a Folder.jpg into an exported album folder from the iPod's artwork when the exported file
 * carries no cover of its own. WriteAlbumCover checks, in order, for an existing Folder.jpg, the
 * device's ArtworkDB, a picture embedded in the file and then the iPod's cover of the track.
 * HasEmbeddedCover probes an ID3v2 tag at the file's start, then the MP4 atom tree, reading each
 * part at an explicit offset through ReadAt.
 */
#include "libinsert/folder/album_cover.h"

// clang-format off
#include <windows.h>
// clang-format on

#include <algorithm>
#include <optional>

#include "libinsert/cover_file.h"
#include "libinsert/file_access.h"
#include "libinsert/folder/folder_files.h"

namespace libinsert {
namespace {

std::optional<std::string> ReadAt(HANDLE file, std::uint64_t offset, std::uint32_t length) {
  std::string bytes(length, '\0');
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD read = 0;
  // A zero length skips the call. Near the end of the file a read returns fewer bytes, so callers
  // check the size.
  if (length != 0 && !ReadFile(file, bytes.data(), length, &read, &at)) return std::nullopt;
  bytes.resize(read);
  return bytes;
}

std::uint32_t BigEndian32(const std::string& bytes, size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
         static_cast<unsigned char>(bytes[at + 3]);
}

// The frames of an ID3v2 tag at the file's start name a picture.
bool Id3HasPicture(HANDLE file) {
  const std::optional<std::string> header = ReadAt(file, 0, 10);
  if (!header || header->size() < 10 || header->compare(0, 3, "ID3") != 0) return false;
  std::uint32_t size = 0;
  // The tag size is syncsafe, four bytes of seven bits each: 00 00 02 01 gives 2*128+1 = 257 bytes
  // after the 10-byte header.
  for (int i = 6; i < 10; ++i) size = size << 7 | (static_cast<unsigned char>((*header)[i]) & 0x7F);
  const std::optional<std::string> tag = ReadAt(file, 10, std::min<std::uint32_t>(size, 16 << 20));
  if (!tag) return false;
  const int version = static_cast<unsigned char>((*header)[3]);
  // ID3v2.2 frames have 3-character ids and 6-byte headers; later versions have 4-character ids
  // and 10-byte headers.
  const size_t id_size = version == 2 ? 3 : 4;
  const size_t frame_header = version == 2 ? 6 : 10;
  size_t at = 0;
  // A zero byte where a frame id would start marks the padding after the last frame.
  while (at + frame_header <= tag->size() && (*tag)[at] != '\0') {
    const std::string id = tag->substr(at, id_size);
    if (id == "PIC" || id == "APIC") return true;
    std::uint32_t length = 0;
    if (version == 2) {
      // A v2.2 frame size is 3 bytes, big-endian; a zero byte put in front lets BigEndian32 read
      // it as 4.
      length = BigEndian32(std::string(1, '\0') + tag->substr(at + 3, 3), 0);
    } else if (version == 4) {
      // v2.4 frame sizes are syncsafe like the tag's; v2.3 ones are plain big-endian.
      for (size_t i = 4; i < 8; ++i)
        length = length << 7 | (static_cast<unsigned char>((*tag)[at + i]) & 0x7F);
    } else {
      length = BigEndian32(*tag, at + 4);
    }
    at += frame_header + length;
  }
  return false;
}

// An MP4 file's moov atom holds a "covr" item.
bool Mp4HasCover(HANDLE file) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size)) return false;
  std::uint64_t at = 0;
  const std::uint64_t end = static_cast<std::uint64_t>(size.QuadPart);
  while (at + 8 <= end) {
    const std::optional<std::string> header = ReadAt(file, at, 16);
    if (!header || header->size() < 8) return false;
    // Each top-level atom starts with a 32-bit size and a 4-character type. Size 1 means a 64-bit
    // size follows; size 0 means the atom runs to the end of the file.
    std::uint64_t length = BigEndian32(*header, 0);
    const std::string type = header->substr(4, 4);
    if (length == 1 && header->size() >= 16) {
      length = static_cast<std::uint64_t>(BigEndian32(*header, 8)) << 32 | BigEndian32(*header, 12);
    } else if (length == 0) {
      length = end - at;
    }
    // A size under 8 would not move past its own header, so the walk stops there.
    if (length < 8) return false;
    if (type == "moov") {
      const std::optional<std::string> moov =
          ReadAt(file, at, static_cast<std::uint32_t>(std::min<std::uint64_t>(length, 64 << 20)));
      // The moov atom, read up to 64 MiB, is searched for the bytes "covr" anywhere rather than
      // parsed.
      return moov && moov->find("covr") != std::string::npos;
    }
    at += length;
  }
  return false;
}

}  // namespace

bool HasEmbeddedCover(const std::wstring& path) {
  const FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) return false;
  // The ID3 check comes first; only a file without an ID3 picture is walked as MP4.
  return Id3HasPicture(file.Get()) || Mp4HasCover(file.Get());
}

void WriteAlbumCover(const std::wstring& device_root, const itdb::Track& track,
                     const std::wstring& media_path, const std::wstring& album_folder,
                     const LocalStore& store) {
  const std::wstring cover = album_folder + L"\\Folder.jpg";
  // A Folder.jpg already in the album folder is never replaced, whoever wrote it.
  if (GetFileAttributesW(Extended(cover).c_str()) != INVALID_FILE_ATTRIBUTES) return;
  // A device that keeps no covers: nothing more to look at.
  const std::wstring artwork = device_root + L"\\iPod_Control\\Artwork\\ArtworkDB";
  if (GetFileAttributesW(artwork.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  if (HasEmbeddedCover(media_path)) return;
  // Empty when the iPod has no cover of the track, or it is damaged, or Windows cannot encode
  // it: each logged by the cover's reader.
  const std::string jpeg = CoverJpegOf(device_root, track, &store);
  if (jpeg.empty()) return;
  // Through a temporary name, renamed without replacing: a Folder.jpg of the user's stays.
  const std::wstring partial = Extended(cover + L".tunesafe-part");
  bool written = false;
  if (ReplaceWhole(partial, jpeg, &written) != WriteFailure::kNone ||
      !MoveFileExW(partial.c_str(), Extended(cover).c_str(), 0)) {
    // On either failure the partial file is deleted, so no temporary file stays beside the album.
    DeleteFileW(partial.c_str());
    store.Log(L"folder export: cover not written: " + cover);
  }
}

}  // namespace libinsert
