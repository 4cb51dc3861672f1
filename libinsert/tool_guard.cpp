/*
 * Sends terminate and SIGABRT to an immediate _Exit with kToolExitToolFailed. RunGuarded turns any
 * exception that escapes `work` into the same code.
 */
#include "libinsert/tool_guard.h"

#include <csignal>
#include <cstdlib>
#include <exception>

#include "core/tool_exit_codes.h"

namespace libinsert {
namespace {

[[noreturn]] void EndAsToolFailure() {
  // _Exit runs no atexit handlers and no destructors.
  std::_Exit(static_cast<int>(tunesafe::kToolExitToolFailed));
}

extern "C" void OnAbort(int) { EndAsToolFailure(); }

}  // namespace

void EndEveryFailureAsToolFailure() {
  std::set_terminate(EndAsToolFailure);
  std::signal(SIGABRT, OnAbort);
}

int RunGuarded(const std::function<int()>& work) noexcept {
  try {
    return work();
  } catch (...) {
    return static_cast<int>(tunesafe::kToolExitToolFailed);
  }
}

}  // namespace libinsert
