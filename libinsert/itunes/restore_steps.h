// Putting what the iPod knows about a track onto its iTunes track, one field at a time: the play
// history, the tags the file lacks, the kind of video and its show, the audiobook's place, the
// album's details, the sort names and the cover. The iPod's value fills what the file and iTunes
// do not already have; a value the file carries is never overwritten.
//
// iTunes refuses changes to a track it has just added for a while ("object locked"), again
// after each change it writes into the file (while it writes), and refuses any call while it
// shows a dialog ("busy"). So the fields kept in iTunes' library go first, then those kept in the
// file's tag, the cover last, and each field refused for now is tried again until one bound for
// the whole: a field still refused then is handed back as pending, to be set by a later call. A
// track whose file is read-only, or a protected purchase, refuses some fields for good with the
// same answer: seen refused while the track takes other changes, they are handed back as refused
// and never tried again. A value iTunes refuses for itself (out of its range) is left out alone:
// the other fields are still set.
#pragma once

#include <objbase.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "itdb/itunes_db.h"
#include "libinsert/local_store.h"

namespace libinsert {

// What the steps restore from.
struct RestoreSource {
  const itdb::Track* ipod = nullptr;  // the iPod's track
  std::wstring file_name;             // the file's name, with its extension
  std::wstring device_root;           // "E:": where its Artwork folder is
  // The cover as an image file's bytes, once made (empty: none); kept between tries.
  mutable std::optional<std::string> cover;
  // Where a cover left out as damaged is logged; none: not logged.
  const LocalStore* log = nullptr;
};

// The names of every step, in the order they are set.
std::vector<std::string> AllRestoreSteps();

// What became of the steps asked for; a step in none of the lists was set (or had nothing to
// set).
struct RestoreResult {
  std::vector<std::string> pending;   // refused for now (locked, busy) at the bound
  std::vector<std::string> refused;   // refused for good: the track took other changes meanwhile
  std::vector<std::string> rejected;  // iTunes refused the value itself: left out
};

// Runs the steps named in `steps` (unknown names are dropped) on `track` until `give_up`.
// Throws AutomationError when iTunes is gone.
RestoreResult RestoreFields(IDispatch* track, const RestoreSource& source,
                            const std::vector<std::string>& steps,
                            std::chrono::steady_clock::time_point give_up);

// Writes into `log` what iTunes refused of the file `file`: the fields it refuses for good, and
// the values it refused (a cover it does not take among them). Nothing when it refused nothing.
void LogRefusals(const RestoreResult& result, const std::wstring& file, const LocalStore& log);

// iTunes' "object locked" answer.
constexpr HRESULT kObjectLocked = static_cast<HRESULT>(0xA0040203);

}  // namespace libinsert
