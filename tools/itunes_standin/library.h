// The stand-in's library: its tracks and user playlists, kept as the JSON document of the state
// file so that every field a test wrote and this code does not know is saved again as it was.
//   {"tracks":[{"id":1,"name":"","artist":"","album":"","album_artist":"","genre":"",
//               "track_number":0,"duration":0,"size":0,"location":"","rating":0,
//               "played_count":0,"played_date":"YYYY-MM-DDTHH:MM:SS","skipped_count":0,
//               "skipped_date":"","persistent_id":"<16 hex digits>"}],
//    "playlists":[{"name":"","tracks":[1,2],"persistent_id":"<16 hex digits>"}]}
// Dates are local wall-clock times, "" when unset; durations are in seconds; "size" is the
// library copy's size in bytes (64-bit). Fields a track gets only once they are set (or a
// hand-written file gives them): "video_kind", "show", "season_number", "episode_number",
// "episode_id", "bookmark_time" (whole seconds), "remember_bookmark",
// "exclude_from_shuffle", "compilation" (true/false), "start", "finish" (seconds),
// "volume_adjustment", "year", "disc_number", "disc_count", "track_count", "bpm", "composer",
// "comment", "grouping", "sort_name", "sort_artist", "sort_album", "sort_album_artist",
// "sort_composer", "sort_show", and "artwork": [{"width":W,"height":H,"format":"jpeg"}], one
// per picture ("jpeg", "png" or "bmp"; 0 by 0 without a format for a picture the file carried).
// "playlists" holds the user playlists only; the special ones (ミュージック, ムービー...) are
// always there and are not saved.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace itunes_standin {

using Json = nlohmann::ordered_json;

// What a finished add puts into the library.
struct AddedTrack {
  std::wstring name;
  std::wstring artist;
  std::wstring album;
  std::wstring album_artist;
  long track_number = 0;
  long track_count = 0;
  // What else the file's tag holds, by the key of the state file ("year", "composer"...): only
  // what it has.
  Json more = Json::object();
  long duration = 0;  // seconds
  long long size = 0;
  std::wstring location;
  int pictures = 0;  // artwork the file carries (its sizes not read: 0 by 0)
};

class Library {
 public:
  // The library every automation object shares while any of them is alive; read from the state
  // file when none is.
  static std::shared_ptr<Library> Open();
  static bool IsOpen();

  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  ~Library();  // saves what is unsaved

  // The track of `id`; nullptr once it is deleted. Valid until the next change of the tracks.
  Json* FindTrack(long id);
  std::vector<long> TrackIds() const;
  long AddTrack(const AddedTrack& track);
  void DeleteTrack(long id);
  // The track of the persistent id (16 hex digits as the state file keeps them); 0 when none
  // is.
  long TrackWithPersistentId(const std::string& persistent_id) const;
  // The track whose location is `path` (compared without regard to case); 0 when none is.
  long TrackAt(const std::wstring& path) const;
  // A track just added refuses changes until `milliseconds` have passed.
  void Lock(long id, unsigned long milliseconds);
  bool IsLocked(long id) const;

  // User playlists, known by their persistent ids.
  std::vector<std::string> PlaylistIds() const;
  Json* FindPlaylist(const std::string& persistent_id);
  std::string CreatePlaylist(const std::wstring& name);
  void DeletePlaylist(const std::string& persistent_id);
  // True the first time it is asked for the playlist (ITUNES_STANDIN_FALSE_DELETE).
  bool FirstEditOfPlaylist(const std::string& persistent_id) {
    return falsely_deleted_playlists_.insert(persistent_id).second;
  }

  // Every change is saved at once, as iTunes keeps its library whatever happens to the process;
  // what loading filled in is saved with the first change, or when the library closes.
  void SaveNow();
  void SaveIfChanged();

 private:
  Library() = default;
  void Load();
  // Fills in what a hand-written file leaves out; false when the document is not a library.
  bool Normalize(std::string* problem);
  void IndexTracks();
  std::string UniquePersistentId();

  Json document_;
  std::unordered_map<long, size_t> track_positions_;
  std::unordered_map<std::string, long> tracks_by_persistent_id_;
  std::unordered_set<std::string> persistent_ids_;
  std::unordered_map<long, unsigned long long> locked_until_;  // GetTickCount64 times
  std::unordered_set<std::string> falsely_deleted_playlists_;
  long highest_id_ = 0;
  bool unsaved_ = false;
};

// A track's text or number field; "" or 0 when missing or of another type.
std::wstring TextField(const Json& object, const char* key);
std::string TextFieldUtf8(const Json& object, const char* key);
long long NumberField(const Json& object, const char* key);
bool BoolField(const Json& object, const char* key);

// A persistent id's two halves, as GetITObjectPersistentIDs gives them; false when `id` is not
// 16 hex digits.
bool SplitPersistentId(const std::string& id, long* high, long* low);

}  // namespace itunes_standin
