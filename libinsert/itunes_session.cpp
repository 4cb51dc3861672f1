/*
 * RunWithITunes starts a worker thread that enters a COM apartment, creates the iTunes application
 * object through ConnectToITunes and runs the given work with it, while the calling thread waits
 * on a shared Progress. The wait ends when the work signals that iTunes answered, when the worker
 * finishes, or when connect_limit passes. Progress is held by shared_ptr so that a detached worker
 * can still write to it after the caller has returned. Once reached, the caller joins the worker
 * and returns the result it stored.
 */
#include "libinsert/itunes_session.h"

#include <windows.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "core/tool_exit_codes.h"
#include "libinsert/com_handles.h"
#include "libinsert/dispatch.h"

namespace libinsert {
namespace {

using tunesafe::kToolExitNoITunes;

// What the working thread tells the waiting one: iTunes answered, and the final result.
class Progress {
 public:
  void MarkReached() {
    std::lock_guard<std::mutex> lock(mutex_);
    reached_ = true;
    changed_.notify_all();
  }
  // Finish also ends the wait, so a worker that fails before reaching iTunes (no apartment, no
  // application) releases the caller at once instead of after the whole limit.
  void Finish(int result) {
    std::lock_guard<std::mutex> lock(mutex_);
    result_ = result;
    finished_ = true;
    changed_.notify_all();
  }
  // False when iTunes neither answered nor failed within `limit`.
  bool WaitReached(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate covers a signal sent before the wait began and spurious wakeups; true means
    // reached or finished.
    return changed_.wait_for(lock, limit, [this] { return reached_ || finished_; });
  }
  int Result() {
    std::lock_guard<std::mutex> lock(mutex_);
    return result_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool reached_ = false;
  bool finished_ = false;
  // The answer when Result is read before any Finish has stored one.
  int result_ = kToolExitNoITunes;
};

ComPtr<IDispatch> ConnectToITunes(std::chrono::steady_clock::time_point give_up) {
  ComPtr<IDispatch> application;
  CLSID clsid;
  // A ProgID that is not registered ends the attempt with an empty pointer, without retrying.
  if (FAILED(CLSIDFromProgID(L"iTunes.Application", &clsid))) return application;
  for (;;) {
    const HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER | CLSCTX_INPROC_SERVER,
                                        IID_IDispatch, reinterpret_cast<void**>(application.Put()));
    if (SUCCEEDED(hr)) return application;
    application.Reset();
    // Only a server still stopping or a call refused as busy is retried. The deadline is checked
    // after a failed attempt, so at least one attempt is always made.
    const bool refused_for_now = hr == CO_E_SERVER_STOPPING || IsCallRejected(hr);
    if (!refused_for_now || std::chrono::steady_clock::now() >= give_up) return application;
    Sleep(kBusyRetryPauseMs);
  }
}

}  // namespace

int RunWithITunes(std::chrono::milliseconds connect_limit,
                  std::function<int(IDispatch* application, const ReachedSignal& reached)> work) {
  auto progress = std::make_shared<Progress>();
  std::thread worker([progress, connect_limit, work = std::move(work)] {
    // The deadline starts with the thread, roughly when the caller's wait starts.
    const auto give_up = std::chrono::steady_clock::now() + connect_limit;
    const ComApartment apartment;
    if (!apartment.Entered()) return progress->Finish(kToolExitNoITunes);
    // Declared after the apartment, so the application object is released before the apartment is
    // left.
    const ComPtr<IDispatch> application = ConnectToITunes(give_up);
    if (!application) return progress->Finish(kToolExitNoITunes);
    progress->Finish(work(application.Get(), [&progress] { progress->MarkReached(); }));
  });
  // The limit covers only the first answer; after the signal, join waits for the work however long
  // it takes.
  if (!progress->WaitReached(connect_limit)) {
    // Destroying a joinable std::thread would terminate the process, so the worker is detached and
    // keeps its own share of progress.
    worker.detach();
    return kToolExitNoITunes;
  }
  worker.join();
  return progress->Result();
}

}  // namespace libinsert
