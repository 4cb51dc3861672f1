/*
 * Holds the record of playlists the tool made as the file's JSON entries in memory, and writes the
 * whole file again on each Store. The constructor loads every element of the "playlists" array,
 * whatever its form. Find and Names read only entries that have all four text fields, and Store
 * replaces such entries or appends one. Entries change in memory before the save, so after a
 * failed write Find still sees the new entry.
 */
#include "libinsert/itunes/playlist_record.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "libinsert/wide_text.h"

namespace libinsert {
namespace {

using Json = nlohmann::ordered_json;

bool IsText(const Json& entry, const char* key) {
  const auto found = entry.find(key);
  return found != entry.end() && found->is_string();
}

bool BeingMade(const Json& entry) {
  const auto found = entry.find("being_made");
  return found != entry.end() && found->is_boolean() && found->get<bool>();
}

constexpr wchar_t kRecordName[] = L"playlists.json";

// An entry missing any of the four text fields, such as an older name-only one, is never matched
// or replaced, but is written back unchanged.
bool IsCurrentForm(const Json& entry) {
  return entry.is_object() && IsText(entry, "ipod") && IsText(entry, "source") &&
         IsText(entry, "name") && IsText(entry, "persistent_id");
}

}  // namespace

PlaylistRecord::PlaylistRecord(LocalStore store) : store_(std::move(store)) {
  const std::optional<std::string> text = store_.Read(kRecordName);
  if (!text) return;
  // With exceptions off, text that does not parse gives a discarded value, which is no object and
  // so takes the damaged path; a missing file returns above with no entries and is not damaged.
  const Json document = Json::parse(*text, nullptr, false);
  if (!document.is_object() || !document.contains("playlists") ||
      !document["playlists"].is_array()) {
    // Overwritten, it would lose every playlist it knows, and the next run would make each of
    // them again: it goes aside for whoever looks into it, and the log says so.
    store_.KeepAside(kRecordName, L"the record of the playlists made does not read");
    damaged_ = true;
    return;
  }
  for (const Json& entry : document["playlists"]) entries_.push_back(entry);
}

PlaylistRecord::~PlaylistRecord() = default;

std::optional<MadePlaylist> PlaylistRecord::Find(const std::string& ipod,
                                                 const std::string& source) const {
  for (const Json& entry : entries_) {
    if (!IsCurrentForm(entry) || entry["ipod"] != ipod || entry["source"] != source) continue;
    MadePlaylist made;
    made.name = WideFromUtf8(entry["name"].get<std::string>());
    // Ids are stored as hex text; "0011223344556677" reads back as 0x0011223344556677.
    made.persistent_id =
        std::strtoull(entry["persistent_id"].get<std::string>().c_str(), nullptr, 16);
    made.being_made = BeingMade(entry);
    return made;
  }
  return std::nullopt;
}

bool PlaylistRecord::Names(std::uint64_t persistent_id) const {
  for (const Json& entry : entries_) {
    // An entry still being made is skipped, so its playlist counts as unrecorded and can be found
    // by its name.
    if (IsCurrentForm(entry) && !BeingMade(entry) &&
        std::strtoull(entry["persistent_id"].get<std::string>().c_str(), nullptr, 16) ==
            persistent_id) {
      return true;
    }
  }
  return false;
}

bool PlaylistRecord::Store(const std::string& ipod, const std::string& source,
                           const MadePlaylist& made) {
  Json entry = {{"ipod", ipod},
                {"source", source},
                {"name", Utf8(made.name)},
                {"persistent_id", Hex16(made.persistent_id)}};
  if (made.being_made) entry["being_made"] = true;
  bool replaced = false;
  // Every matching entry is overwritten, not just the first.
  for (Json& existing : entries_) {
    if (IsCurrentForm(existing) && existing["ipod"] == ipod && existing["source"] == source) {
      existing = entry;
      replaced = true;
    }
  }
  if (!replaced) entries_.push_back(std::move(entry));
  if (!store_.Usable()) return false;
  const Json document = {{"version", 2}, {"playlists", entries_}};
  // Text that is not valid UTF-8 is written with replacement characters instead of throwing.
  return store_.Write(kRecordName,
                      document.dump(1, ' ', false, Json::error_handler_t::replace) + "\n");
}

}  // namespace libinsert
