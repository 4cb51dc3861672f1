// A conversation with iTunes: its application object, created on a thread of its own so that
// the tool can give up on an iTunes that does not answer.
#pragma once

#include <objbase.h>

#include <chrono>
#include <functional>

namespace libinsert {

// Tells the waiting thread that iTunes has answered a first call.
using ReachedSignal = std::function<void()>;

// Creates iTunes' application object (which starts iTunes when it is not running; an iTunes
// still closing, or busy, is asked again) and runs `work` with it on a thread of its own.
// Returns work's result, or kToolExitNoITunes when iTunes cannot be created or neither answered
// (work calls its signal) nor ended within `connect_limit`. A thread given up on is left behind
// and ends with the process.
int RunWithITunes(std::chrono::milliseconds connect_limit,
                  std::function<int(IDispatch* application, const ReachedSignal& reached)> work);

}  // namespace libinsert
