// Adds, as AddFile starts them, and their status as AddFile hands it out: InProgress, and
// Tracks, the collection of the tracks the add made.
#pragma once

#include <memory>
#include <string>

#include "tools/itunes_standin/dispatch_object.h"
#include "tools/itunes_standin/library.h"

namespace itunes_standin {

// Starts an add of the file at `source` (a full path); the add finishes after the configured
// time whether or not anyone asks about it. nullptr when iTunes would refuse the file at once
// (*refusal is then the error).
DispatchObject* StartAdd(std::shared_ptr<Library> library, const std::wstring& source,
                         HRESULT* refusal);

}  // namespace itunes_standin
