// A conversation with iTunes: its application object, created on a thread of its own so that
// the tool can give up on an iTunes that does not answer, or that hangs in the middle of a call.
#pragma once

#include <objbase.h>

#include <chrono>
#include <functional>

namespace libinsert {

// What the working thread tells the waiting one as it goes.
struct SessionSignals {
  // iTunes has answered a first call: from now on the work's own limit applies.
  std::function<void()> reached;
  // A file was handed to iTunes (AddFile sent): iTunes may have taken it from now on.
  std::function<void()> add_sent;
};

// Creates iTunes' application object (which starts iTunes when it is not running; an iTunes
// still closing, or busy, is asked again) and runs `work` with it on a thread of its own.
// An iTunes older than 7.7 (no persistent ids) is not worked with: kToolExitITunesTooOld.
// Returns work's result; kToolExitNoITunes when iTunes cannot be created or neither answered
// (work signals `reached`) nor ended within `connect_limit`; and when the work, once iTunes was
// reached, has not ended within `work_limit` (an iTunes that hangs mid-call):
// kToolExitLostAfterAdd after `add_sent`, else kToolExitNoITunes. A thread given up on is left
// behind and ends with the process.
int RunWithITunes(std::chrono::milliseconds connect_limit, std::chrono::milliseconds work_limit,
                  std::function<int(IDispatch* application, const SessionSignals& signals)> work);

}  // namespace libinsert
