#include "libinsert/itunes/itunes_session.h"

#include <windows.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "core/tool_exit_codes.h"
#include "libinsert/itunes/automation.h"
#include "libinsert/itunes/dispatch.h"
#include "libinsert/itunes/itunes_version.h"
#include "libinsert/tool_guard.h"
#include "platform/win32/com_owners.h"

namespace libinsert {
namespace {

using tunesafe::kToolExitAdded;
using tunesafe::kToolExitITunesTooOld;
using tunesafe::kToolExitLostAfterAdd;
using tunesafe::kToolExitNoITunes;

// What the working thread tells the waiting one: how far it got, and the final result.
class Progress {
 public:
  void MarkReached() { Mark(&reached_); }
  void MarkAddSent() { Mark(&add_sent_); }
  void Finish(int result) {
    std::lock_guard<std::mutex> lock(mutex_);
    result_ = result;
    finished_ = true;
    changed_.notify_all();
  }
  // False when iTunes neither answered nor failed within `limit`.
  bool WaitReached(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, limit, [this] { return reached_ || finished_; });
  }
  // False when the work has not ended within `limit`.
  bool WaitFinished(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, limit, [this] { return finished_; });
  }
  int Result() {
    std::lock_guard<std::mutex> lock(mutex_);
    return result_;
  }
  bool AddSent() {
    std::lock_guard<std::mutex> lock(mutex_);
    return add_sent_;
  }

 private:
  void Mark(bool* flag) {
    std::lock_guard<std::mutex> lock(mutex_);
    *flag = true;
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  bool reached_ = false;
  bool add_sent_ = false;
  bool finished_ = false;
  int result_ = kToolExitNoITunes;
};

tunesafe::ComPtr<IDispatch> ConnectToITunes(std::chrono::steady_clock::time_point give_up) {
  tunesafe::ComPtr<IDispatch> application;
  CLSID clsid;
  if (FAILED(CLSIDFromProgID(L"iTunes.Application", &clsid))) return application;
  for (;;) {
    const HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER | CLSCTX_INPROC_SERVER,
                                        IID_IDispatch, reinterpret_cast<void**>(application.Put()));
    if (SUCCEEDED(hr)) return application;
    application.Reset();
    const bool refused_for_now = hr == CO_E_SERVER_STOPPING || IsCallRejected(hr);
    if (!refused_for_now || std::chrono::steady_clock::now() >= give_up) return application;
    Sleep(kBusyRetryPauseMs);
  }
}

// kToolExitAdded when iTunes gives persistent ids (7.7 and later); kToolExitITunesTooOld when
// it is older, or has no Version at all (older still); kToolExitNoITunes when it went away.
int CheckVersion(IDispatch* application) {
  try {
    return GivesPersistentIds(VersionOf(application)) ? kToolExitAdded : kToolExitITunesTooOld;
  } catch (const AutomationError& error) {
    return IsConnectionLost(error.Result()) ? kToolExitNoITunes : kToolExitITunesTooOld;
  }
}

}  // namespace

int RunWithITunes(std::chrono::milliseconds connect_limit, std::chrono::milliseconds work_limit,
                  std::function<int(IDispatch* application, const SessionSignals& signals)> work) {
  auto progress = std::make_shared<Progress>();
  // Whatever the work throws ends it as the tool's failure: an exception that left the thread
  // would end the process with the C runtime's code.
  std::thread worker([progress, connect_limit, work = std::move(work)] {
    progress->Finish(RunGuarded([&progress, connect_limit, &work] {
      const auto give_up = std::chrono::steady_clock::now() + connect_limit;
      const tunesafe::ComApartment apartment(COINIT_APARTMENTTHREADED);
      if (!apartment) return static_cast<int>(kToolExitNoITunes);
      const tunesafe::ComPtr<IDispatch> application = ConnectToITunes(give_up);
      if (!application) return static_cast<int>(kToolExitNoITunes);
      if (const int too_old = CheckVersion(application.Get()); too_old != kToolExitAdded) {
        return too_old;
      }
      const SessionSignals signals{[&progress] { progress->MarkReached(); },
                                   [&progress] { progress->MarkAddSent(); }};
      return work(application.Get(), signals);
    }));
  });
  if (!progress->WaitReached(connect_limit) || !progress->WaitFinished(work_limit)) {
    worker.detach();
    return progress->AddSent() ? kToolExitLostAfterAdd : kToolExitNoITunes;
  }
  worker.join();
  return progress->Result();
}

}  // namespace libinsert
