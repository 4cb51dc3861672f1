#include "libinsert/itunes/restore_steps.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <functional>

#include "itdb/track_values.h"
#include "libinsert/cover_file.h"
#include "libinsert/device_path.h"
#include "libinsert/itunes/automation.h"
#include "libinsert/itunes/dispatch.h"
#include "libinsert/wide_text.h"

namespace libinsert {
namespace {

using Apply = std::function<void(IDispatch* track, const RestoreSource& source)>;

// Where iTunes keeps a field, which decides what a change of it costs: a field kept in the
// library alone is taken at once; a field kept in the file's tag makes iTunes write the file,
// and the track refuses changes while it does.
enum class Keeping { kLibrary, kTag, kCover };

struct Step {
  const char* name;
  Apply apply;
  Keeping keeping = Keeping::kTag;
};

// A locked track is asked again this often.
constexpr DWORD kLockRetryPauseMs = 100;

// iTunes' numbers are signed 32-bit: a larger value is clamped, never wrapped.
long Clamped(std::uint32_t value) {
  return static_cast<long>(std::min<std::uint32_t>(value, LONG_MAX));
}

// iTunes' VideoKind: 1 movie, 2 music video, 3 TV show; 0 for anything else.
long VideoKindOf(std::uint32_t media_type) {
  switch (itdb::KindOfMedia(media_type)) {
    case itdb::MediaKind::kMovie:
      return 1;
    case itdb::MediaKind::kMusicVideo:
      return 2;
    case itdb::MediaKind::kTvShow:
      return 3;
    default:
      return 0;
  }
}

// Audiobooks and podcasts resume where they were left; so does any track the iPod was told to,
// and the audiobook files (.m4b, .aa) always.
bool ResumesPlayback(const RestoreSource& source) {
  const itdb::MediaKind kind = itdb::KindOfMedia(source.ipod->media_type);
  if (source.ipod->remember_position || kind == itdb::MediaKind::kAudiobook ||
      kind == itdb::MediaKind::kPodcast || kind == itdb::MediaKind::kVideoPodcast) {
    return true;
  }
  const std::wstring name = FoldAscii(source.file_name);
  for (const wchar_t* extension : {L".m4b", L".aa"}) {
    const std::wstring end(extension);
    if (name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0) {
      return true;
    }
  }
  return false;
}

// A text the iPod has and the track lacks (kept in the file's tag).
Step FillText(const char* name, const wchar_t* property, std::u16string itdb::Track::*member) {
  return {name, [property, member](IDispatch* track, const RestoreSource& source) {
            const std::u16string& value = source.ipod->*member;
            if (!value.empty() && GetText(track, property).empty()) {
              PutText(track, property, Wide(value));
            }
          }};
}

// A number the iPod has and the track lacks (holds 0).
template <typename Value>
Step FillNumber(const char* name, const wchar_t* property, Value itdb::Track::*member) {
  return {name, [property, member](IDispatch* track, const RestoreSource& source) {
            const auto value = static_cast<std::uint32_t>(source.ipod->*member);
            if (value != 0 && GetLong(track, property) == 0) {
              PutLong(track, property, Clamped(value));
            }
          }};
}

// A flag the iPod has set and the track has not.
Step FillFlag(const char* name, const wchar_t* property, bool itdb::Track::*member,
              Keeping keeping) {
  return {name,
          [property, member](IDispatch* track, const RestoreSource& source) {
            if (source.ipod->*member && !GetBool(track, property)) PutBool(track, property, true);
          },
          keeping};
}

// The play history: the iPod's counts and dates (dates at or before 1970 are "never"), kept in
// the library.
Step History(const char* name, const wchar_t* property, std::uint32_t itdb::Track::*member,
             bool is_time) {
  return {name,
          [property, member, is_time](IDispatch* track, const RestoreSource& source) {
            const std::uint32_t value = source.ipod->*member;
            if (is_time) {
              if (itdb::TimeOrNever(value) != 0) {
                PutDate(track, property, itdb::OleDateFromMacTime(value));
              }
            } else if (value != 0) {
              PutLong(track, property, Clamped(value));
            }
          },
          Keeping::kLibrary};
}

// The steps in the order they are set: what iTunes keeps in its library first, then what it
// writes into the file (each such change locks the track while iTunes writes), the cover last.
const std::vector<Step>& Steps() {
  using itdb::Track;
  static const std::vector<Step> steps = {
      {"rating",
       [](IDispatch* track, const RestoreSource& source) {
         if (source.ipod->rating != 0) {
           PutLong(track, L"Rating", Clamped(std::min(source.ipod->rating, itdb::kMaxRating)));
         }
       },
       Keeping::kLibrary},
      History("plays", L"PlayedCount", &Track::play_count, false),
      History("played", L"PlayedDate", &Track::last_played, true),
      History("skips", L"SkippedCount", &Track::skip_count, false),
      History("skipped", L"SkippedDate", &Track::last_skipped, true),
      // Where an audiobook or podcast was left, and that it resumes there.
      {"remember_bookmark",
       [](IDispatch* track, const RestoreSource& source) {
         if (ResumesPlayback(source) && !GetBool(track, L"RememberBookmark")) {
           PutBool(track, L"RememberBookmark", true);
         }
       },
       Keeping::kLibrary},
      {"bookmark",
       [](IDispatch* track, const RestoreSource& source) {
         const long seconds = Clamped(source.ipod->bookmark_ms / 1000);
         if (seconds != 0 && GetLong(track, L"BookmarkTime") == 0) {
           PutLong(track, L"BookmarkTime", seconds);
         }
       },
       Keeping::kLibrary},
      FillFlag("exclude_from_shuffle", L"ExcludeFromShuffle", &Track::skip_when_shuffling,
               Keeping::kLibrary),
      {"start",
       [](IDispatch* track, const RestoreSource& source) {
         const long seconds = Clamped(source.ipod->start_ms / 1000);
         if (seconds != 0 && GetLong(track, L"Start") == 0) PutLong(track, L"Start", seconds);
       },
       Keeping::kLibrary},
      {"finish",
       [](IDispatch* track, const RestoreSource& source) {
         // iTunes' Finish is the whole length until someone sets it.
         const long seconds = Clamped(source.ipod->stop_ms / 1000);
         if (seconds == 0) return;
         const long finish = GetLong(track, L"Finish");
         if (finish == 0 || seconds < finish) {
           PutLong(track, L"Finish", seconds);
         }
       },
       Keeping::kLibrary},
      {"volume",
       [](IDispatch* track, const RestoreSource& source) {
         // The iPod's -255 to 255 as iTunes' -100 to 100 percent.
         const long percent = static_cast<long>(source.ipod->volume) * 100 / itdb::kMaxVolume;
         if (percent != 0 && GetLong(track, L"VolumeAdjustment") == 0) {
           PutLong(track, L"VolumeAdjustment", std::clamp(percent, -100L, 100L));
         }
       },
       Keeping::kLibrary},
      // Name only when iTunes fell back to the file's base name: the file had no title.
      {"name",
       [](IDispatch* track, const RestoreSource& source) {
         if (!source.ipod->title.empty() && GetText(track, L"Name") == BaseName(source.file_name)) {
           PutText(track, L"Name", Wide(source.ipod->title));
         }
       }},
      FillText("artist", L"Artist", &Track::artist),
      FillText("album", L"Album", &Track::album),
      FillText("album_artist", L"AlbumArtist", &Track::album_artist),
      FillText("genre", L"Genre", &Track::genre),
      FillNumber("track_number", L"TrackNumber", &Track::track_number),
      FillNumber("track_count", L"TrackCount", &Track::track_count),
      FillNumber("disc_number", L"DiscNumber", &Track::disc_number),
      FillNumber("disc_count", L"DiscCount", &Track::disc_count),
      FillNumber("year", L"Year", &Track::year),
      FillNumber("bpm", L"BPM", &Track::bpm),
      FillFlag("compilation", L"Compilation", &Track::compilation, Keeping::kTag),
      FillText("composer", L"Composer", &Track::composer),
      FillText("comment", L"Comment", &Track::comment),
      FillText("grouping", L"Grouping", &Track::grouping),
      FillText("sort_name", L"SortName", &Track::sort_title),
      FillText("sort_artist", L"SortArtist", &Track::sort_artist),
      FillText("sort_album", L"SortAlbum", &Track::sort_album),
      FillText("sort_album_artist", L"SortAlbumArtist", &Track::sort_album_artist),
      FillText("sort_composer", L"SortComposer", &Track::sort_composer),
      // Videos: their kind (for audio the kind iTunes gives stands), and a TV show's show,
      // season and episode.
      {"video_kind",
       [](IDispatch* track, const RestoreSource& source) {
         const long kind = VideoKindOf(source.ipod->media_type);
         if (kind != 0 && GetLong(track, L"VideoKind") == 0) PutLong(track, L"VideoKind", kind);
       }},
      FillText("show", L"Show", &Track::show),
      FillText("sort_show", L"SortShow", &Track::sort_show),
      FillNumber("season", L"SeasonNumber", &Track::season),
      FillNumber("episode", L"EpisodeNumber", &Track::episode),
      FillText("episode_id", L"EpisodeID", &Track::episode_id),
      {"artwork",
       [](IDispatch* track, const RestoreSource& source) {
         // The device's cover first: most tracks of most iPods have none to give.
         if (!source.cover)
           source.cover = CoverJpegOf(source.device_root, *source.ipod, source.log);
         if (source.cover->empty()) return;
         const Object artwork = GetObject(track, L"Artwork");
         if (artwork && GetLong(artwork.Get(), L"Count") > 0) return;  // the file's own stands
         const TemporaryFile file(*source.cover, L".jpg");
         if (file.Path().empty()) {
           if (source.log != nullptr) {
             source.log->Log(L"the cover of " + source.file_name +
                             L" could not be written to the temporary folder: left out");
           }
           return;
         }
         CallWithText(track, L"AddArtworkFromFile", file.Path());
       },
       Keeping::kCover},
  };
  return steps;
}

enum class Outcome { kSet, kRejected, kLocked, kBusy };

// One try of a step: set (or nothing to set), its value refused by iTunes, or refused for now.
// Throws AutomationError when iTunes is gone.
Outcome TryOnce(const Step& step, IDispatch* track, const RestoreSource& source) {
  try {
    step.apply(track, source);
    return Outcome::kSet;
  } catch (const AutomationError& error) {
    if (error.Result() == kObjectLocked) return Outcome::kLocked;
    if (IsCallRejected(error.Result())) return Outcome::kBusy;
    if (IsConnectionLost(error.Result())) throw;
    return Outcome::kRejected;
  }
}

// Whether the track takes a change now: its rating put back as it is, a field kept in the
// library alone, which writes no file and so locks nothing.
bool TakesChanges(IDispatch* track) {
  try {
    PutLong(track, L"Rating", GetLong(track, L"Rating"));
    return true;
  } catch (const AutomationError& error) {
    if (error.Result() != kObjectLocked && !IsCallRejected(error.Result()) &&
        IsConnectionLost(error.Result())) {
      throw;
    }
    return false;
  }
}

// Sets `steps` (all kept alike) by rounds: each round tries every step left once, and a step
// refused for now waits for the next round. A round in which nothing was taken while the track
// takes a change before and after it shows what is left refused for good: nothing set in
// between could have locked the track. What is still refused for now at `give_up` is pending.
void SetByRounds(std::vector<const Step*> steps, IDispatch* track, const RestoreSource& source,
                 std::chrono::steady_clock::time_point give_up, RestoreResult* result) {
  bool taken_before = false;  // the last round took nothing, yet the track took a change after it
  while (!steps.empty()) {
    std::vector<const Step*> left;
    bool progress = false;
    bool busy = false;
    for (const Step* step : steps) {
      switch (TryOnce(*step, track, source)) {
        case Outcome::kSet:
          progress = true;
          break;
        case Outcome::kRejected:
          result->rejected.emplace_back(step->name);
          progress = true;
          break;
        case Outcome::kBusy:
          busy = true;
          left.push_back(step);
          break;
        case Outcome::kLocked:
          left.push_back(step);
          break;
      }
    }
    steps = std::move(left);
    if (steps.empty()) break;
    if (!progress && !busy && TakesChanges(track)) {
      if (taken_before) {
        for (const Step* step : steps) result->refused.emplace_back(step->name);
        return;
      }
      taken_before = true;
      continue;  // at once: nothing has locked the track since it took the change
    }
    taken_before = false;
    if (std::chrono::steady_clock::now() >= give_up) {
      for (const Step* step : steps) result->pending.emplace_back(step->name);
      return;
    }
    Sleep(kLockRetryPauseMs);
  }
}

}  // namespace

std::vector<std::string> AllRestoreSteps() {
  std::vector<std::string> names;
  for (const Step& step : Steps()) names.emplace_back(step.name);
  return names;
}

RestoreResult RestoreFields(IDispatch* track, const RestoreSource& source,
                            const std::vector<std::string>& steps,
                            std::chrono::steady_clock::time_point give_up) {
  RestoreResult result;
  // Past the bound each kind is still tried once: what has nothing to set is not left pending.
  for (const Keeping keeping : {Keeping::kLibrary, Keeping::kTag, Keeping::kCover}) {
    std::vector<const Step*> wanted;
    for (const Step& step : Steps()) {
      if (step.keeping == keeping &&
          std::find(steps.begin(), steps.end(), step.name) != steps.end()) {
        wanted.push_back(&step);
      }
    }
    SetByRounds(std::move(wanted), track, source, give_up, &result);
  }
  return result;
}

void LogRefusals(const RestoreResult& result, const std::wstring& file, const LocalStore& log) {
  const auto listed = [](const std::vector<std::string>& steps) {
    std::wstring names;
    for (const std::string& step : steps) {
      names += (names.empty() ? L"" : L", ") + std::wstring(step.begin(), step.end());
    }
    return names;
  };
  if (!result.refused.empty()) {
    log.Log(file + L": iTunes refuses for good (a read-only file or a protected purchase): " +
            listed(result.refused));
  }
  if (!result.rejected.empty()) {
    log.Log(file + L": iTunes refused the value of: " + listed(result.rejected));
  }
}

}  // namespace libinsert
