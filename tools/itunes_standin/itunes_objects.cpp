/*
 * Builds the application object, which is the first object a client gets. Each of its getters and
 * methods either returns a value or hands out a new object that works on the one Library it shares
 * with every object it makes. DispatchObject checks names, access and argument counts against
 * kMembers before Call runs, so Call only sees the ids listed there.
 */
#include "tools/itunes_standin/itunes_objects.h"

#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "tools/itunes_standin/playlist_objects.h"
#include "tools/itunes_standin/standin_config.h"
#include "tools/itunes_standin/standin_log.h"
#include "tools/itunes_standin/variants.h"

namespace itunes_standin {
namespace {

class Application final : public DispatchObject {
 public:
  explicit Application(std::shared_ptr<Library> library)
      : DispatchObject(kMembers, std::size(kMembers)), library_(std::move(library)) {}

 protected:
  HRESULT Call(DISPID id, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO*) override {
    switch (id) {
      case kLibraryPlaylist:
        ReturnObject(NewLibraryPlaylist(library_), result);
        return S_OK;
      case kLibrarySource:
        ReturnObject(NewLibrarySource(library_), result);
        return S_OK;
      case kCreatePlaylist: {
        std::wstring name;
        // If TextArgument cannot read the argument as text, the call answers with a type mismatch
        // and no playlist is made.
        if (FAILED(TextArgument(parameters, 0, &name))) return DISP_E_TYPEMISMATCH;
        std::string playlist = library_->CreatePlaylist(name);
        // The new playlist is saved before the client gets it, so it is in the state file even if
        // the process ends right after.
        library_->SaveNow();
        ReturnObject(NewUserPlaylist(library_, std::move(playlist)), result);
        return S_OK;
      }
      case kVersion:
        ReturnText(Config().version, result);
        return S_OK;
      case kQuit:
        // The answer goes out first; the message loop then ends and the server with it.
        library_->SaveNow();
        LogEvent("quit");
        EndSession();
        PostQuitMessage(0);
        return S_OK;
      // Only GetITObjectPersistentIDs (id 4) reaches this case, because every other listed id has
      // its own case. The argument must be one of this server's objects whose PersistentId is 16
      // hex digits. A foreign object gives E_INVALIDARG, and so does an object keeping the base
      // class's empty id. The high half is written first, and the low half is skipped when that
      // write fails.
      default: {
        const DispatchObject* object = ObjectArgument(parameters, 0);
        long high = 0, low = 0;
        if (object == nullptr || !SplitPersistentId(object->PersistentId(), &high, &low)) {
          return E_INVALIDARG;
        }
        const HRESULT hr = SetOutArgument(parameters, 1, high);
        return FAILED(hr) ? hr : SetOutArgument(parameters, 2, low);
      }
    }
  }

 private:
  static constexpr DISPID kLibraryPlaylist = 1;
  static constexpr DISPID kLibrarySource = 2;
  static constexpr DISPID kCreatePlaylist = 3;
  static constexpr DISPID kQuit = 5;
  static constexpr DISPID kVersion = 6;
  static constexpr Member kMembers[] = {
      {L"Version", kVersion, Access::kGet},
      {L"LibraryPlaylist", kLibraryPlaylist, Access::kGet},
      {L"LibrarySource", kLibrarySource, Access::kGet},
      {L"CreatePlaylist", kCreatePlaylist, Access::kMethod, 1},
      {L"GetITObjectPersistentIDs", 4, Access::kMethod, 3},
      {L"Quit", kQuit, Access::kMethod, 0, true},
  };

  std::shared_ptr<Library> library_;
};

}  // namespace

DispatchObject* NewApplication(std::shared_ptr<Library> library) {
  return new Application(std::move(library));
}

}  // namespace itunes_standin
