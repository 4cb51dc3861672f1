/*
 * Keeps the library as one ordered JSON document that is read from and written to the configured
 * state file. Beside it sit indexes from track id to array position and from persistent id to
 * track id. Open hands every caller the same instance while any shared_ptr to it lives; once all
 * are gone, the destructor writes what is unsaved and the next Open reads the file again. Load
 * parses the file, moves a broken one aside, and lets Normalize fill in missing fields and ids.
 * IndexTracks must run again after any change that shifts track positions. The edit methods
 * neither save nor mark anything unsaved, so saving is left to SaveNow.
 */
#include "tools/itunes_standin/library.h"

#include <windows.h>
// clang-format off: bcrypt.h needs the types of windows.h
#include <bcrypt.h>
// clang-format on

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

#include "platform/win32/handle.h"
#include "tools/itunes_standin/standin_config.h"
#include "tools/itunes_standin/standin_log.h"
#include "tools/itunes_standin/text.h"

namespace itunes_standin {
namespace {

// Held weakly, so the library closes (and saves through its destructor) when the last automation
// object drops it, while Open can still find it until then.
std::weak_ptr<Library>& OpenLibrary() {
  static std::weak_ptr<Library> library;
  return library;
}

// The fields of a track in the order the file shows them, with the values of a track that
// lacks them.
const std::vector<std::pair<const char*, Json>>& TrackDefaults() {
  // ordered_json keeps insertion order, so a track built from this list shows its keys in this
  // order in the file.
  static const std::vector<std::pair<const char*, Json>> defaults = {
      {"id", 0},           {"name", ""},         {"artist", ""},
      {"album", ""},       {"album_artist", ""}, {"genre", ""},
      {"track_number", 0}, {"duration", 0},      {"size", 0},
      {"location", ""},    {"rating", 0},        {"played_count", 0},
      {"played_date", ""}, {"skipped_count", 0}, {"skipped_date", ""}};
  return defaults;
}

bool IsPersistentId(const Json& value) {
  if (!value.is_string()) return false;
  const std::string& text = value.get_ref<const std::string&>();
  // The & 0xFF keeps a negative char away from isxdigit, whose argument must fit an unsigned char.
  // Both letter cases pass.
  return text.size() == 16 &&
         std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(c & 0xFF); });
}

// A persistent id as the index by persistent id keeps it: a hand-written file may have it in
// lower case.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(c & 0xFF));
  return text;
}

// Returns false only when the file cannot be opened. Reading stops at end of file (a read of 0
// bytes) or at a failed read, and whatever was read up to then is kept.
bool ReadWholeFile(const std::wstring& path, std::string* bytes) {
  const tunesafe::UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                                nullptr));
  if (!file.IsValid()) return false;
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0) {
    bytes->append(buffer, read);
  }
  return true;
}

bool WriteWholeFile(const std::wstring& path, const std::string& bytes) {
  // CREATE_ALWAYS empties an existing file. The result is true only when one WriteFile put every
  // byte down.
  const tunesafe::UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr,
                                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  return file.IsValid() &&
         WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

}  // namespace

std::shared_ptr<Library> Library::Open() {
  if (std::shared_ptr<Library> library = OpenLibrary().lock()) return library;
  std::shared_ptr<Library> library(new Library());
  library->Load();
  OpenLibrary() = library;
  return library;
}

bool Library::IsOpen() { return !OpenLibrary().expired(); }

Library::~Library() { SaveIfChanged(); }

// A missing file is an empty library. A file that is not a library is kept aside as
// "<state>.broken", so that nothing of it is lost, and the library starts empty.
void Library::Load() {
  const std::wstring& path = Config().state_path;
  std::string bytes;
  std::string problem;
  // A missing file leaves document_ null. Normalize below turns it into an empty library without
  // marking it unsaved, so no file is written until something changes.
  if (!ReadWholeFile(path, &bytes)) {
    LogEvent("state-missing", path);
  } else {
    // With exceptions turned off, a parse error gives a discarded value instead of throwing.
    document_ = Json::parse(bytes, nullptr, false);
    if (document_.is_discarded()) problem = "not JSON";
  }
  if (problem.empty() && !Normalize(&problem)) document_ = Json();
  // The file is moved aside and the library starts again from nothing, dropping any persistent ids
  // already registered.
  if (!problem.empty()) {
    const std::wstring aside = path + L".broken";
    MoveFileExW(path.c_str(), aside.c_str(), MOVEFILE_REPLACE_EXISTING);
    LogEvent("state-broken", path + L": " + WideFromUtf8(problem) + L", kept as " + aside);
    document_ = Json();
    persistent_ids_.clear();
    unsaved_ = false;
  }
  // Only the broken case reaches this with a null document; this call builds the empty tracks and
  // playlists lists.
  if (document_.is_null()) Normalize(&problem);
  IndexTracks();
  // What was filled in (persistent ids above all) is kept from the start.
  SaveIfChanged();
}

bool Library::Normalize(std::string* problem) {
  if (document_.is_null()) document_ = Json::object();
  if (!document_.is_object()) {
    *problem = "not an object";
    return false;
  }
  // Each list must be an array of objects. A missing list is added, while any other shape makes
  // the whole document not a library.
  for (const char* list : {"tracks", "playlists"}) {
    if (!document_.contains(list)) document_[list] = Json::array();
    if (!document_[list].is_array()) {
      *problem = std::string("\"") + list + "\" is not a list";
      return false;
    }
    for (const Json& entry : document_[list]) {
      if (!entry.is_object()) {
        *problem = std::string("an entry of \"") + list + "\" is not an object";
        return false;
      }
    }
  }
  // Tracks without a usable id, or with one an earlier track has, get new ones.
  Json& tracks = document_["tracks"];
  // The highest integer id is taken over all tracks first, unusable ones included, so a new id
  // never repeats one already in the file. Example: ids 3, 3 and "x" keep the first 3, and the
  // other two tracks get 4 and 5.
  highest_id_ = 0;
  for (const Json& track : tracks) {
    if (track.contains("id") && track["id"].is_number_integer()) {
      highest_id_ = std::max<long>(highest_id_, track["id"].get<long>());
    }
  }
  std::unordered_set<long> ids;
  for (Json& track : tracks) {
    const bool usable = track.contains("id") && track["id"].is_number_integer() &&
                        track["id"].get<long>() > 0 && ids.insert(track["id"].get<long>()).second;
    if (!usable) {
      track["id"] = ++highest_id_;
      unsaved_ = true;
    }
    // Missing keys get their defaults; keys that are present with another type are left as they
    // are.
    for (const auto& [key, value] : TrackDefaults()) {
      if (!track.contains(key)) {
        track[key] = value;
        unsaved_ = true;
      }
    }
  }
  // A playlist gets an empty name, and an empty track list where its own is missing or not an
  // array. The entries of its list are not checked.
  for (Json& playlist : document_["playlists"]) {
    if (!playlist.contains("name") || !playlist.contains("tracks") ||
        !playlist["tracks"].is_array()) {
      if (!playlist.contains("name")) playlist["name"] = "";
      if (!playlist.contains("tracks") || !playlist["tracks"].is_array()) {
        playlist["tracks"] = Json::array();
      }
      unsaved_ = true;
    }
  }
  // Persistent ids are unique within the library and random, so two libraries never share one.
  // What was filled in is saved with the next save, so that the ids stay the same.
  for (const char* list : {"tracks", "playlists"}) {
    // entry["persistent_id"] adds a null for a missing key, and the null then fails the check. The
    // first entry with a given id keeps it, and later duplicates get new ones; tracks and
    // playlists share one pool of ids.
    for (Json& entry : document_[list]) {
      if (!IsPersistentId(entry["persistent_id"]) ||
          !persistent_ids_.insert(entry["persistent_id"].get<std::string>()).second) {
        entry["persistent_id"] = UniquePersistentId();
        unsaved_ = true;
      }
    }
  }
  return true;
}

// Rebuilds both indexes and highest_id_ from the array order. This is needed after any erase,
// because the positions after it shift. Every track must already have an integer id, which
// Normalize ensures.
void Library::IndexTracks() {
  track_positions_.clear();
  tracks_by_persistent_id_.clear();
  highest_id_ = 0;
  const Json& tracks = document_["tracks"];
  for (size_t i = 0; i < tracks.size(); ++i) {
    const long id = tracks[i]["id"].get<long>();
    track_positions_[id] = i;
    tracks_by_persistent_id_[Upper(TextFieldUtf8(tracks[i], "persistent_id"))] = id;
    highest_id_ = std::max(highest_id_, id);
  }
}

long Library::TrackWithPersistentId(const std::string& persistent_id) const {
  // Both sides are compared in upper case, so a lower-case argument still finds its track.
  const auto found = tracks_by_persistent_id_.find(Upper(persistent_id));
  return found == tracks_by_persistent_id_.end() ? 0 : found->second;
}

std::string Library::UniquePersistentId() {
  // Eight random bytes become 16 upper-case hex digits. Each snprintf writes two digits and a
  // terminator that the next call overwrites, and the last terminator lands in text[16]. The loop
  // repeats until the id is not in use, then registers it.
  for (;;) {
    unsigned char random[8] = {};
    BCryptGenRandom(nullptr, random, sizeof random, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    char text[17];
    for (int i = 0; i < 8; ++i) std::snprintf(text + 2 * i, 3, "%02X", random[i]);
    if (persistent_ids_.insert(text).second) return text;
  }
}

Json* Library::FindTrack(long id) {
  const auto found = track_positions_.find(id);
  // The pointer points into the tracks array, so a later push_back or erase can leave it dangling.
  return found == track_positions_.end() ? nullptr : &document_["tracks"][found->second];
}

std::vector<long> Library::TrackIds() const {
  std::vector<long> ids;
  for (const Json& track : document_["tracks"]) ids.push_back(track["id"].get<long>());
  return ids;
}

long Library::AddTrack(const AddedTrack& added) {
  Json track = Json::object();
  // Defaults go in first so the file keeps its usual key order. The added fields and the keys of
  // `more` are then set over them.
  for (const auto& [key, value] : TrackDefaults()) track[key] = value;
  track["id"] = highest_id_ + 1;
  track["name"] = Utf8FromWide(added.name);
  track["artist"] = Utf8FromWide(added.artist);
  track["album"] = Utf8FromWide(added.album);
  track["album_artist"] = Utf8FromWide(added.album_artist);
  track["track_number"] = added.track_number;
  track["duration"] = added.duration;
  track["size"] = added.size;
  track["location"] = Utf8FromWide(added.location);
  const std::string persistent_id = UniquePersistentId();
  track["persistent_id"] = persistent_id;
  if (added.track_count > 0) track["track_count"] = added.track_count;
  for (const auto& [key, value] : added.more.items()) track[key] = value;
  // One 0 by 0 artwork entry is added per picture the file carried; with no pictures there is no
  // "artwork" key.
  for (int i = 0; i < added.pictures; ++i) {
    track["artwork"].push_back(Json{{"width", 0}, {"height", 0}});
  }
  Json& tracks = document_["tracks"];
  tracks.push_back(std::move(track));
  // Example: with highest_id_ 7, the track gets id 8 and the last position. Nothing is saved here.
  track_positions_[++highest_id_] = tracks.size() - 1;
  tracks_by_persistent_id_[persistent_id] = highest_id_;
  return highest_id_;
}

// The track leaves the library and every playlist that lists it.
void Library::DeleteTrack(long id) {
  // An unknown id changes nothing.
  const auto found = track_positions_.find(id);
  if (found == track_positions_.end()) return;
  Json& tracks = document_["tracks"];
  // Its persistent id is freed, so UniquePersistentId may hand it out again.
  persistent_ids_.erase(TextFieldUtf8(tracks[found->second], "persistent_id"));
  tracks.erase(found->second);
  for (Json& playlist : document_["playlists"]) {
    Json& entries = playlist["tracks"];
    Json kept = Json::array();
    // Only integer entries equal to the id are removed; the other entries of a playlist are kept
    // in order.
    for (Json& entry : entries) {
      if (!(entry.is_number_integer() && entry.get<long>() == id)) kept.push_back(std::move(entry));
    }
    entries = std::move(kept);
  }
  // The positions after the erased track have shifted, so both indexes are rebuilt.
  IndexTracks();
}

long Library::TrackAt(const std::wstring& path) const {
  // A linear scan that compares both sides after Lowered. Tracks with no location never match, and
  // the first match wins.
  const std::wstring wanted = Lowered(path);
  for (const Json& track : document_["tracks"]) {
    const std::wstring location = TextField(track, "location");
    if (!location.empty() && Lowered(location) == wanted) return track["id"].get<long>();
  }
  return 0;
}

void Library::Lock(long id, unsigned long milliseconds) {
  // A zero duration sets nothing and leaves any earlier lock in place. Entries stay in the map
  // after they expire.
  if (milliseconds > 0) locked_until_[id] = GetTickCount64() + milliseconds;
}

bool Library::IsLocked(long id) const {
  const auto found = locked_until_.find(id);
  // A lock ends by time alone, checked against GetTickCount64.
  return found != locked_until_.end() && GetTickCount64() < found->second;
}

std::vector<std::string> Library::PlaylistIds() const {
  std::vector<std::string> ids;
  for (const Json& playlist : document_["playlists"]) {
    // get<std::string> relies on Normalize having given every playlist a string id.
    ids.push_back(playlist["persistent_id"].get<std::string>());
  }
  return ids;
}

Json* Library::FindPlaylist(const std::string& persistent_id) {
  for (Json& playlist : document_["playlists"]) {
    // This is an exact, case-sensitive comparison, unlike TrackWithPersistentId.
    if (playlist["persistent_id"] == persistent_id) return &playlist;
  }
  return nullptr;
}

std::string Library::CreatePlaylist(const std::wstring& name) {
  Json playlist = Json::object();
  playlist["name"] = Utf8FromWide(name);
  playlist["tracks"] = Json::array();
  const std::string id = UniquePersistentId();
  playlist["persistent_id"] = id;
  // Names need not be unique, and nothing is saved here.
  document_["playlists"].push_back(std::move(playlist));
  return id;
}

void Library::DeletePlaylist(const std::string& persistent_id) {
  Json& playlists = document_["playlists"];
  for (size_t i = 0; i < playlists.size(); ++i) {
    // Only the first match is removed. An unknown id changes nothing, and the library's tracks are
    // not touched.
    if (playlists[i]["persistent_id"] == persistent_id) {
      playlists.erase(i);
      persistent_ids_.erase(persistent_id);
      return;
    }
  }
}

// Written to a file beside the state file and then moved over it, so that the state file is
// always whole, whenever the process ends.
void Library::SaveNow() {
  // The flag is cleared before writing, so a failed write is only logged.
  unsaved_ = false;
  const std::wstring& path = Config().state_path;
  const std::wstring temporary = path + L".tmp";
  // Written compactly on one line; invalid UTF-8 in strings is replaced rather than causing a
  // throw.
  const std::string text = document_.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (!WriteWholeFile(temporary, text + "\n") ||
      !MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    // GetLastError reports whichever of the write or the move failed.
    LogEvent("state-not-saved", path + L": error " + std::to_wstring(GetLastError()));
  }
}

void Library::SaveIfChanged() {
  if (unsaved_) SaveNow();
}

std::wstring TextField(const Json& object, const char* key) {
  return WideFromUtf8(TextFieldUtf8(object, key));
}

std::string TextFieldUtf8(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool BoolField(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_boolean() && found->get<bool>();
}

long long NumberField(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end()) return 0;
  if (found->is_number_integer()) return found->get<long long>();
  // A float is cut toward zero, so 3.9 gives 3.
  if (found->is_number_float()) return static_cast<long long>(found->get<double>());
  return 0;
}

// The first 8 digits give `high` and the last 8 give `low`. Because long is 32 bits on Windows, a
// half above 7FFFFFFF comes out negative. Example: "00000001FFFFFFFF" gives high 1 and low -1.
bool SplitPersistentId(const std::string& id, long* high, long* low) {
  if (!IsPersistentId(Json(id))) return false;
  *high = static_cast<long>(std::stoul(id.substr(0, 8), nullptr, 16));
  *low = static_cast<long>(std::stoul(id.substr(8), nullptr, 16));
  return true;
}

}  // namespace itunes_standin
