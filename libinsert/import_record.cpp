/*
 * Maps an iPod track's key to the iTunes persistent id it became, one small file per key.
 * KeyOfIpodTrack prefers the iPod's persistent id over location and size. ImportRecord hashes the
 * key with Fnv to name the file and its shard folder. Store writes key and id as EntryText, and
 * Find accepts them back only in that exact layout.
 */
#include "libinsert/import_record.h"

#include "libinsert/device_path.h"
#include "libinsert/local_data.h"
#include "libinsert/wide_text.h"

namespace libinsert {
namespace {

// FNV-1a: spreads the keys over file names and shard folders.
std::uint64_t Fnv(const std::string& text) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

// An entry reads "<key>\n<iTunes persistent id, 16 hex digits>\n".
std::string EntryText(const std::string& key, std::uint64_t id) {
  return key + "\n" + Hex16(id) + "\n";
}

}  // namespace

std::string KeyOfPersistentId(std::uint64_t ipod_persistent_id) {
  return "pid " + Hex16(ipod_persistent_id);
}

std::string KeyOfLocation(const std::wstring& path_below_root, unsigned long long size) {
  return "loc " + std::to_string(size) + " " + Utf8(FoldAscii(path_below_root));
}

std::wstring PathOfLocation(const std::u16string& location) {
  std::wstring path = Wide(location);
  for (wchar_t& c : path) {
    // The location's colon separators become backslashes, then leading separators are dropped.
    if (c == L':') c = L'\\';
  }
  while (!path.empty() && path.front() == L'\\') path.erase(0, 1);
  return path;
}

std::string KeyOfIpodTrack(const itdb::Track& track) {
  if (track.persistent_id != 0) return KeyOfPersistentId(track.persistent_id);
  return KeyOfLocation(PathOfLocation(track.location), track.size);
}

ImportRecord::ImportRecord(std::wstring folder) : folder_(std::move(folder)) {}

std::wstring ImportRecord::EntryPath(const std::string& key) const {
  const std::string hash = Hex16(Fnv(key));
  // 256 shard folders keep each folder small: looking up a missing name in a folder of tens of
  // thousands of entries is slow where names are matched without case by a scan.
  return folder_ + L"\\imported\\" + std::wstring(hash.begin(), hash.begin() + 2) + L"\\" +
         std::wstring(hash.begin(), hash.end());
}

std::optional<std::uint64_t> ImportRecord::Find(const std::string& key) const {
  if (folder_.empty()) return std::nullopt;
  const std::optional<std::string> text = ReadWholeFile(EntryPath(key));
  // 18 is two newlines plus 16 hex digits; the stored key must equal `key`, so keys whose hashes
  // collide never read each other's id.
  if (!text || text->size() != key.size() + 18 || text->compare(0, key.size(), key) != 0 ||
      (*text)[key.size()] != '\n' || text->back() != '\n') {
    return std::nullopt;
  }
  std::uint64_t id = 0;
  for (size_t i = key.size() + 1; i < text->size() - 1; ++i) {
    const char c = (*text)[i];
    int digit;
    // Only digits and lowercase a to f are accepted; any other byte makes the entry absent.
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return std::nullopt;
    }
    id = id << 4 | static_cast<std::uint64_t>(digit);
  }
  return id;
}

bool ImportRecord::Store(const std::string& key, std::uint64_t itunes_persistent_id) const {
  if (folder_.empty()) return false;
  const std::wstring path = EntryPath(key);
  // The shard folder is made first, as a new key may land in a shard not yet created.
  return MakeFolders(path.substr(0, path.find_last_of(L'\\'))) &&
         WriteFileAtomically(path, EntryText(key, itunes_persistent_id));
}

}  // namespace libinsert
