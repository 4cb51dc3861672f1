// The stand-in iTunes as a local automation server, as iTunes.exe is one: COM starts this
// program ("-Embedding") for the first client that asks for "iTunes.Application"; it registers
// its class, serves every client after that from one single-threaded apartment, and keeps
// running when the last client lets go, until Quit() (or its end from outside: the library is
// saved after every change, so nothing is lost).
//
// Its log starts with "pid\t<process id>" and "load"; a client session ends with
// "unload\t<objects alive>" (see dispatch_object.h); Quit logs "quit" and ends the session.
#include <windows.h>

#include <memory>
#include <string>

#include "platform/win32/com_owners.h"
#include "tools/itunes_standin/dispatch_object.h"
#include "tools/itunes_standin/itunes_objects.h"
#include "tools/itunes_standin/library.h"
#include "tools/itunes_standin/standin_config.h"
#include "tools/itunes_standin/standin_log.h"

namespace itunes_standin {
namespace {

// The same class id as in standin_clsid.sh.
constexpr CLSID kStandInClassId = {
    0x54769272, 0x1B86, 0x4E2E, {0x84, 0x3B, 0x60, 0xDE, 0x12, 0xB9, 0x40, 0x09}};

class ClassFactory final : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *object = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The factory lives as long as the program.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    BeginSession();
    switch (Config().failure) {
      case Failure::kCreate:
        // An iTunes that fails to start: the refusal, and the program is gone.
        LogEvent("create-refused");
        EndSession();
        PostQuitMessage(0);
        return CO_E_SERVER_EXEC_FAILURE;
      case Failure::kStopping:
        if (!refused_once_) {
          refused_once_ = true;
          LogEvent("create-stopping");
          return CO_E_SERVER_STOPPING;
        }
        break;
      case Failure::kHang:
        // An iTunes that never finishes starting: the client must give up on its own.
        LogEvent("create-hang");
        for (;;) Sleep(INFINITE);
      default:
        break;
    }
    // The library is read at the first start a client asks for, and kept from then on.
    if (!library_) library_ = Library::Open();
    const tunesafe::ComPtr<DispatchObject> application(NewApplication(library_));
    const HRESULT hr = application.Get()->QueryInterface(iid, object);
    LogEvent("create");
    return hr;
  }

  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

  void SaveLibrary() {
    if (library_) library_->SaveIfChanged();
  }

 private:
  bool refused_once_ = false;
  std::shared_ptr<Library> library_;
};

int Serve() {
  LogEvent("pid", std::to_wstring(GetCurrentProcessId()));
  BeginSession();
  const tunesafe::ComApartment apartment(COINIT_APARTMENTTHREADED);
  if (!apartment) {
    LogEvent("coinitialize-failed", std::to_wstring(apartment.Get()));
    return 1;
  }
  ClassFactory factory;
  DWORD cookie = 0;
  const HRESULT registered = CoRegisterClassObject(kStandInClassId, &factory, CLSCTX_LOCAL_SERVER,
                                                   REGCLS_MULTIPLEUSE, &cookie);
  if (FAILED(registered)) {
    LogEvent("register-failed", std::to_wstring(registered));
    return 1;
  }
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  CoRevokeClassObject(cookie);
  factory.SaveLibrary();
  DisconnectAll();
  EndSession();
  return 0;
}

}  // namespace
}  // namespace itunes_standin

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return itunes_standin::Serve(); }
