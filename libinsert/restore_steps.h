// Putting what the iPod knows about a track onto its iTunes track, one field at a time. iTunes
// refuses changes to a track it has just added for a while ("object locked"), and refuses any
// call while it shows a dialog ("busy"): each field is tried again until a bound, and a field
// still refused then is handed back as pending, to be set by a later call. A value iTunes
// refuses for itself (out of its range) is left out alone: the other fields are still set.
#pragma once

#include <objbase.h>

#include <chrono>
#include <string>
#include <vector>

#include "itdb/itunes_db.h"

namespace libinsert {

// The names of every step, in the order they are set.
std::vector<std::string> AllRestoreSteps();

// Runs the steps named in `steps` (unknown names are dropped) on the new `track` of the iPod's
// `ipod`, whose file's base name is `base_name` (iTunes' name for an untagged file). Returns
// the steps iTunes still refused as locked or busy at `give_up`. Throws AutomationError when
// iTunes is gone.
std::vector<std::string> RunRestoreSteps(IDispatch* track, const itdb::Track& ipod,
                                         const std::wstring& base_name,
                                         const std::vector<std::string>& steps,
                                         std::chrono::steady_clock::time_point give_up);

// iTunes' "object locked" answer.
constexpr HRESULT kObjectLocked = static_cast<HRESULT>(0xA0040203);

}  // namespace libinsert
