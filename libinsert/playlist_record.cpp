/*
 * PlaylistRecord maps an iPod playlist name to the playlist the tool made, holding its name and
 * persistent id. It is loaded from playlists.json and the whole file is rewritten on every Store.
 * A missing, unparsable or wrongly shaped file gives an empty record.
 */
#include "libinsert/playlist_record.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "libinsert/local_data.h"
#include "libinsert/wide_text.h"

namespace libinsert {

PlaylistRecord::PlaylistRecord(std::wstring folder) {
  if (folder.empty()) return;
  path_ = folder + L"\\playlists.json";
  const std::optional<std::string> text = ReadWholeFile(path_);
  if (!text) return;
  // With exceptions off, bad text parses to a discarded value, which is not an object.
  const nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
  if (!document.is_object() || !document.contains("playlists") ||
      !document["playlists"].is_array()) {
    return;
  }
  for (const nlohmann::json& entry : document["playlists"]) {
    // value() gives null for a missing key, so a missing field and a non-string field are both
    // skipped.
    if (!entry.is_object() || !entry.value("ipod_name", nlohmann::json()).is_string() ||
        !entry.value("name", nlohmann::json()).is_string() ||
        !entry.value("persistent_id", nlohmann::json()).is_string()) {
      continue;
    }
    MadePlaylist made;
    made.name = WideFromUtf8(entry["name"].get<std::string>());
    // The id is stored as hex text; text that is not hex gives 0.
    made.persistent_id =
        std::strtoull(entry["persistent_id"].get<std::string>().c_str(), nullptr, 16);
    // When two entries share an ipod_name, the later one wins.
    made_[WideFromUtf8(entry["ipod_name"].get<std::string>())] = made;
  }
}

std::optional<MadePlaylist> PlaylistRecord::Find(const std::wstring& ipod_name) const {
  const auto found = made_.find(ipod_name);
  if (found == made_.end()) return std::nullopt;
  return found->second;
}

bool PlaylistRecord::Store(const std::wstring& ipod_name, const MadePlaylist& made) {
  // The map is updated even without a path, so Find sees the playlist during this run; false then
  // means nothing was written.
  made_[ipod_name] = made;
  if (path_.empty()) return false;
  nlohmann::json list = nlohmann::json::array();
  for (const auto& [name, playlist] : made_) {
    list.push_back({{"ipod_name", Utf8(name)},
                    {"name", Utf8(playlist.name)},
                    {"persistent_id", Hex16(playlist.persistent_id)}});
  }
  // Indented by one space, with a final newline.
  return WriteFileAtomically(path_, nlohmann::json{{"playlists", list}}.dump(1) + "\n");
}

}  // namespace libinsert
