// The tool's own failures end it with kToolExitToolFailed, never with a code that means an
// outcome of the import: an exception or an allocation failure is caught at the top of the tool
// and of every thread it starts, and an abort or a terminate that slips through (a noexcept
// function that throws) ends the process with that code too. The C runtime would end it with 3,
// which once read as "iTunes could not be reached".
#pragma once

#include <functional>

namespace libinsert {

// Sets the abort and terminate handlers of the process; called first thing in the tool.
void EndEveryFailureAsToolFailure();

// `work`'s result, or kToolExitToolFailed when it throws anything.
int RunGuarded(const std::function<int()>& work) noexcept;

}  // namespace libinsert
