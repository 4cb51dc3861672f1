/*
 * Builds the string keys the import record files entries under. A track with a persistent id gets
 * "pid " plus 16 hex digits. Otherwise it gets "loc ", its size and its path below the root passed
 * through FoldAscii and UTF-8. KeysOfIpodTrack lists the primary key first, then adds the location
 * key and `also`, skipping any that are empty or already present.
 */
#include "libinsert/record_key.h"

#include <algorithm>

#include "libinsert/device_path.h"
#include "libinsert/wide_text.h"

namespace libinsert {

std::string KeyOfPersistentId(std::uint64_t ipod_persistent_id) {
  return "pid " + Hex16(ipod_persistent_id);
}

std::string KeyOfLocation(const std::wstring& path_below_root, unsigned long long size) {
  return "loc " + std::to_string(size) + " " + Utf8(FoldAscii(path_below_root));
}

// The database separates folders with ':'. Each one becomes '\\', and leading separators are
// stripped, so ":iPod_Control:Music" gives "iPod_Control\Music".
std::wstring PathOfLocation(const std::u16string& location) {
  std::wstring path = Wide(location);
  for (wchar_t& c : path) {
    if (c == L':') c = L'\\';
  }
  while (!path.empty() && path.front() == L'\\') path.erase(0, 1);
  return path;
}

std::string KeyOfIpodTrack(const itdb::Track& track) {
  if (track.persistent_id != 0) return KeyOfPersistentId(track.persistent_id);
  return KeyOfLocation(PathOfLocation(track.location), track.size);
}

RecordKeys KeysOfIpodTrack(const itdb::Track& track, const std::string& also) {
  // For a track without a persistent id, this first key is already the location key, so the
  // location key found below is a duplicate and is not added again.
  RecordKeys keys{KeyOfIpodTrack(track)};
  const std::string at_location = track.location.empty()
                                      ? std::string()
                                      : KeyOfLocation(PathOfLocation(track.location), track.size);
  for (const std::string& key : {at_location, also}) {
    if (!key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) {
      keys.push_back(key);
    }
  }
  return keys;
}

}  // namespace libinsert
