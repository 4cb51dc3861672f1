/*
 * Copies what the iPod knows about a track onto its iTunes track through automation, one named
 * step per field, in the fixed order of kSteps. RunRestoreSteps keeps only the requested names and
 * passes each to Run. Run retries while iTunes answers locked or busy until give_up, gives up on a
 * field after any other error, and rethrows a lost connection. Steps that ran out of time are
 * returned, so a later call can pass just those names. Zero counts and "never" dates are skipped,
 * and text tags only fill what iTunes left empty.
 */
#include "libinsert/restore_steps.h"

#include <windows.h>

#include <algorithm>
#include <climits>

#include "libinsert/automation.h"
#include "libinsert/dispatch.h"
#include "libinsert/wide_text.h"

namespace libinsert {
namespace {

using Apply = void (*)(IDispatch* track, const itdb::Track& ipod, const std::wstring& base_name);

struct Step {
  const char* name;
  Apply apply;
};

// A locked track is asked again this often.
constexpr DWORD kLockRetryPauseMs = 100;

// Dates at or before 1970-01-01 00:00 (the Unix epoch, in seconds since 1904) mean "never".
constexpr itdb::MacTime kLatestNever = 2082844800;

// iTunes' counts are signed 32-bit numbers: a larger count is clamped, never wrapped.
long Count(std::uint32_t value) {
  // On Windows a long is 32 bits, so a count of 3000000000 is written as 2147483647.
  return static_cast<long>(std::min<std::uint32_t>(value, LONG_MAX));
}

// A zero count is skipped, so a track the iPod never played keeps the count iTunes already has.
void PutCount(IDispatch* track, const wchar_t* name, std::uint32_t value) {
  if (value != 0) PutLong(track, name, Count(value));
}

// Only dates strictly after kLatestNever are written. A date of 0, or one exactly at the epoch,
// leaves iTunes' date untouched.
void PutTime(IDispatch* track, const wchar_t* name, itdb::MacTime value) {
  if (value > kLatestNever) PutDate(track, name, itdb::OleDateFromMacTime(value));
}

// Writes only when the iPod has text and iTunes has none, so a tag read from the file always wins.
void FillIfEmpty(IDispatch* track, const wchar_t* name, const std::u16string& value) {
  if (!value.empty() && GetText(track, name).empty()) PutText(track, name, Wide(value));
}

const Step kSteps[] = {
    {"rating",
     [](IDispatch* track, const itdb::Track& ipod, const std::wstring&) {
       // A rating of 0 means unrated and is skipped. Values above 100 are capped at 100 before
       // they are written.
       if (ipod.rating != 0)
         PutLong(track, L"Rating", Count(std::min<std::uint32_t>(ipod.rating, 100)));
     }},
    {"plays", [](IDispatch* track, const itdb::Track& ipod,
                 const std::wstring&) { PutCount(track, L"PlayedCount", ipod.play_count); }},
    {"played", [](IDispatch* track, const itdb::Track& ipod,
                  const std::wstring&) { PutTime(track, L"PlayedDate", ipod.last_played); }},
    {"skips", [](IDispatch* track, const itdb::Track& ipod,
                 const std::wstring&) { PutCount(track, L"SkippedCount", ipod.skip_count); }},
    {"skipped", [](IDispatch* track, const itdb::Track& ipod,
                   const std::wstring&) { PutTime(track, L"SkippedDate", ipod.last_skipped); }},
    // The tags the file did not carry: Name when iTunes fell back to the file's base name, the
    // texts when empty, TrackNumber when 0. A tag of the file is never changed.
    {"name",
     [](IDispatch* track, const itdb::Track& ipod, const std::wstring& base_name) {
       if (!ipod.title.empty() && GetText(track, L"Name") == base_name) {
         PutText(track, L"Name", Wide(ipod.title));
       }
     }},
    {"artist", [](IDispatch* track, const itdb::Track& ipod,
                  const std::wstring&) { FillIfEmpty(track, L"Artist", ipod.artist); }},
    {"album", [](IDispatch* track, const itdb::Track& ipod,
                 const std::wstring&) { FillIfEmpty(track, L"Album", ipod.album); }},
    {"album_artist",
     [](IDispatch* track, const itdb::Track& ipod, const std::wstring&) {
       FillIfEmpty(track, L"AlbumArtist", ipod.album_artist);
     }},
    {"genre", [](IDispatch* track, const itdb::Track& ipod,
                 const std::wstring&) { FillIfEmpty(track, L"Genre", ipod.genre); }},
    {"track_number",
     [](IDispatch* track, const itdb::Track& ipod, const std::wstring&) {
       if (ipod.track_number != 0 && GetLong(track, L"TrackNumber") == 0) {
         PutLong(track, L"TrackNumber", Count(ipod.track_number));
       }
     }},
};

enum class Outcome { kSet, kRefused, kPending };

// Re-runs the whole step after each failure, so a step that reads before it writes, such as
// "name", reads again. With give_up two seconds away, a locked track is tried about every 100 ms,
// roughly 20 times, before kPending.
Outcome Run(const Step& step, IDispatch* track, const itdb::Track& ipod,
            const std::wstring& base_name, std::chrono::steady_clock::time_point give_up) {
  for (;;) {
    try {
      step.apply(track, ipod, base_name);
      return Outcome::kSet;
    } catch (const AutomationError& error) {
      // "Object locked" and a rejected call are the temporary answers. Every other error is final
      // for this field.
      const bool for_now = error.Result() == kObjectLocked || IsCallRejected(error.Result());
      // A lost connection reaches the caller and ends the whole run. Other final errors only drop
      // this one field and return kRefused.
      if (!for_now && IsConnectionLost(error.Result())) throw;
      if (!for_now) return Outcome::kRefused;
      // The deadline is checked only after a failure, so each step is tried at least once even
      // when give_up has already passed.
      if (std::chrono::steady_clock::now() >= give_up) return Outcome::kPending;
      Sleep(kLockRetryPauseMs);
    }
  }
}

}  // namespace

std::vector<std::string> AllRestoreSteps() {
  std::vector<std::string> names;
  for (const Step& step : kSteps) names.emplace_back(step.name);
  return names;
}

std::vector<std::string> RunRestoreSteps(IDispatch* track, const itdb::Track& ipod,
                                         const std::wstring& base_name,
                                         const std::vector<std::string>& steps,
                                         std::chrono::steady_clock::time_point give_up) {
  std::vector<std::string> pending;
  for (const Step& step : kSteps) {
    // The order comes from kSteps, not from `steps`. A name listed twice still runs once.
    if (std::find(steps.begin(), steps.end(), step.name) == steps.end()) continue;
    // Refused steps are dropped here. Only steps that were still locked or busy at the deadline
    // are handed back.
    if (Run(step, track, ipod, base_name, give_up) == Outcome::kPending) {
      pending.emplace_back(step.name);
    }
  }
  return pending;
}

}  // namespace libinsert
