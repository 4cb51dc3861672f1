/*
 * Defines the application object, the root a client starts from. It opens the shared Library when
 * made and hands that same Library to each playlist and source object it returns, so all objects
 * made from one application work on the same data. When its last reference goes, it saves any
 * changes not yet saved.
 */
#include "tests/itunes/standin/itunes_objects.h"

#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "tests/itunes/standin/library.h"
#include "tests/itunes/standin/playlist_objects.h"
#include "tests/itunes/standin/variants.h"

namespace itunes_standin {
namespace {

class Application final : public DispatchObject {
 public:
  Application() : DispatchObject(kMembers, std::size(kMembers)), library_(Library::Open()) {}
  // Changes made since the last save are saved when the client lets go of the application.
  ~Application() override { library_->SaveIfChanged(); }

 protected:
  // DISPIDs 1 to 3 have their own cases; GetITObjectPersistentIDs, id 4, falls to the default
  // case.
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
        if (FAILED(TextArgument(parameters, 0, &name))) return DISP_E_TYPEMISMATCH;
        std::string playlist = library_->CreatePlaylist(name);
        // A new playlist is saved at once, unlike the entries AddTrack adds.
        library_->SaveNow();
        ReturnObject(NewUserPlaylist(library_, std::move(playlist)), result);
        return S_OK;
      }
      default: {
        // The argument must be an object of this server whose PersistentId SplitPersistentId can
        // split; a foreign object or a deleted user playlist, whose id is empty, gives
        // E_INVALIDARG.
        const DispatchObject* object = ObjectArgument(parameters, 0);
        long high = 0, low = 0;
        if (object == nullptr || !SplitPersistentId(object->PersistentId(), &high, &low)) {
          return E_INVALIDARG;
        }
        // low is written only after high was written without error.
        const HRESULT hr = SetOutArgument(parameters, 1, high);
        return FAILED(hr) ? hr : SetOutArgument(parameters, 2, low);
      }
    }
  }

 private:
  static constexpr DISPID kLibraryPlaylist = 1;
  static constexpr DISPID kLibrarySource = 2;
  static constexpr DISPID kCreatePlaylist = 3;
  static constexpr Member kMembers[] = {
      {L"LibraryPlaylist", kLibraryPlaylist, Access::kGet},
      {L"LibrarySource", kLibrarySource, Access::kGet},
      {L"CreatePlaylist", kCreatePlaylist, Access::kMethod, 1},
      {L"GetITObjectPersistentIDs", 4, Access::kMethod, 3},
  };

  // Shared with every object this application hands out.
  std::shared_ptr<Library> library_;
};

}  // namespace

DispatchObject* NewApplication() { return new Application(); }

}  // namespace itunes_standin
