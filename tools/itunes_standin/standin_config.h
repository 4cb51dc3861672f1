// How the stand-in iTunes behaves, read from its environment once when the server process
// starts. COM starts it from the first client that asks for "iTunes.Application", so it inherits
// that client's environment; a server already running keeps the settings it started with.
//   ITUNES_STANDIN_LIBRARY      folder that receives a copy of each added file
//                               (default: "library" beside the program)
//   ITUNES_STANDIN_LOG          UTF-8 event log, appended to (default: itunes_standin.log beside
//                               the program)
//   ITUNES_STANDIN_STATE        the library's tracks and user playlists, a UTF-8 JSON file read
//                               when the server starts and saved (whole, through a temporary
//                               file) after every change (default: itunes_standin.json beside
//                               the program)
//   ITUNES_STANDIN_COPY         0: an added file is not copied into the library folder and its
//                               track's location is the file itself, as iTunes does when its
//                               copy setting is off (default 1)
//   ITUNES_STANDIN_ADD_MS       an add takes this long: InProgress is true meanwhile, and the
//                               add finishes at its time whether or not a client asks about it
//                               (default 100; ITUNES_STANDIN_DELAY_MS is the old name)
//   ITUNES_STANDIN_LOCKED_MS    after an add has finished, every change of the new track and
//                               AddArtworkFromFile on it fail with 0xA0040203 (object locked)
//                               for this long (default 300)
//   ITUNES_STANDIN_RELOCK_MS    a change of a field kept in the file's tag (names, numbers,
//                               sort names, artwork...) makes iTunes write the file: the track
//                               then refuses changes so for this long (default 100)
//   ITUNES_STANDIN_READONLY     fields refused for ever with 0xA0040203, as by a track whose file
//                               is read-only or a protected purchase: member names separated by
//                               commas ("Composer,SortArtist"; "Artwork" for AddArtworkFromFile;
//                               "tags" for every field kept in the file) (default: none)
//   ITUNES_STANDIN_READONLY_NAMES  the tracks that refuse so: a pattern of their names (* any
//                               text, ? one character, without regard to case) (default *)
//   ITUNES_STANDIN_EXCEPTIONS   0: a member's error is its plain HRESULT; else it is raised as
//                               iTunes raises it, DISP_E_EXCEPTION with an EXCEPINFO whose scode
//                               is the error (default 1). Busy answers are never raised so.
//   ITUNES_STANDIN_FALSE_DELETE 1: the first AddTrack on each user playlist fails with 0xA0040202
//                               (object deleted) while the playlist stays, and the object it was
//                               made on answers so from then on; the playlist fetched again
//                               works, as some iTunes versions behave (default 1; 0: never)
//   ITUNES_STANDIN_VERSION      the application's Version (default 12.9.5.5)
//   ITUNES_STANDIN_LANGUAGE     ja or en: the names of the library and its special playlists
//                               (default ja)
//   ITUNES_STANDIN_BUSY         n > 0: every nth call, counted across the server on every
//                               object, is rejected with RPC_E_CALL_REJECTED and not carried
//                               out, as by an iTunes showing a dialog (default 0: never)
//   ITUNES_STANDIN_REJECT_CALLS the first n calls are rejected so (default 0)
//   ITUNES_STANDIN_FAIL         create: the class refuses to start and the server ends;
//                               stopping: the first start is refused as by an iTunes still
//                               closing; hang: starting never ends; addfile: AddFile raises an
//                               error; nostatus: AddFile returns nothing; notracks: the add
//                               finishes without a track; quit: iTunes goes away when the add
//                               is asked about (the call fails, the server cuts its clients off
//                               and ends); hangcall: the first call after an add has finished
//                               never returns (the server blocks for ever); hangartwork:
//                               AddArtworkFromFile never returns, the picture file open
#pragma once

#include <windows.h>

#include <string>

namespace itunes_standin {

enum class Failure {
  kNone,
  kCreate,
  kStopping,
  kHang,
  kAddFile,
  kNoStatus,
  kNoTracks,
  kQuit,
  kHangCall,
  kHangArtwork
};

// iTunes' language, as the names of the library and its special playlists show it.
enum class Language { kJapanese, kEnglish };

struct StandInConfig {
  std::wstring library_dir;
  std::wstring log_path;
  std::wstring state_path;
  bool copy_files = true;
  DWORD add_ms = 100;
  DWORD locked_ms = 300;
  DWORD relock_ms = 100;
  std::wstring readonly_fields;  // ",Composer,SortArtist," (with a comma at each end), or empty
  std::wstring readonly_names = L"*";
  bool exceptions = true;
  bool false_delete = true;
  std::wstring version = L"12.9.5.5";
  Language language = Language::kJapanese;
  long busy_every = 0;
  long reject_calls = 0;
  Failure failure = Failure::kNone;
};

// The settings, read at the first use.
const StandInConfig& Config();

// Whether the track named `track_name` refuses member `field` for ever (ITUNES_STANDIN_READONLY);
// `in_tag`: the field is kept in the file's tag.
bool RefusedForGood(const std::wstring& track_name, const wchar_t* field, bool in_tag);

// Whether `text` matches `pattern` (* any text, ? one character), without regard to case.
bool MatchesPattern(const std::wstring& text, const std::wstring& pattern);

}  // namespace itunes_standin
