// The status of an add, as AddFile hands it out: InProgress, and Tracks, the collection of the
// tracks the add made.
#pragma once

#include <memory>
#include <string>

#include "tests/itunes/standin/dispatch_object.h"
#include "tests/itunes/standin/library.h"

namespace itunes_standin {

// An add of the file at `source`, started now.
DispatchObject* NewOperationStatus(std::shared_ptr<Library> library, std::wstring source);

}  // namespace itunes_standin
