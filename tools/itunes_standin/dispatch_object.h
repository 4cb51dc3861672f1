// The common part of the stand-in's automation objects: reference counting, the live objects
// that show whether a client released everything, name lookup for late binding, and the calls
// a busy iTunes rejects.
#pragma once

#include <objbase.h>
#include <oleauto.h>

#include <atomic>
#include <string>

namespace itunes_standin {

class DispatchObject;

// Automation objects of this server that are still alive (held by a client or by the call that
// made them).
long LiveObjects();

// A client session: from the first object a client is given to the moment the last object is
// released. The log shows "load" at its start and "unload\t<objects alive>" at its end, so a
// session that ends with "unload\t0" released everything. The server's first session starts
// with the process.
void BeginSession();
void EndSession();

// Cuts every client off its objects (CoDisconnectObject), as an iTunes that quits does.
void DisconnectAll();

// Told when an add has finished (the "hangcall" failure waits for it).
void NoteAddFinished();

enum class Access { kGet, kGetPut, kMethod };

struct Member {
  const wchar_t* name;
  DISPID id;
  Access access;
  UINT arguments = 0;        // how many a get or a call takes
  bool logs_itself = false;  // else each call is logged as "<name>\t<arguments>" and each
                             // change as "put <name>\t<value>"
};

class DispatchObject : public IDispatch {
 public:
  DispatchObject(const Member* members, size_t member_count);
  virtual ~DispatchObject();
  DispatchObject(const DispatchObject&) = delete;
  DispatchObject& operator=(const DispatchObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT name_count, LCID,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO* exception, UINT*) override;

  // What a track or user playlist of this server is, for calls that take one as an argument.
  virtual long TrackId() const { return 0; }
  virtual std::string PersistentId() const { return std::string(); }

 protected:
  // Carries out member `id`, already checked to exist and to be called the right way with the
  // number of arguments it takes.
  virtual HRESULT Call(DISPID id, DISPPARAMS* parameters, VARIANT* result,
                       EXCEPINFO* exception) = 0;
  // Changes property `id` to `value`; only called for members of Access::kGetPut.
  virtual HRESULT Put(DISPID, const VARIANT&) { return DISP_E_MEMBERNOTFOUND; }

 private:
  const Member* FindMember(DISPID id) const;

  const Member* members_;
  size_t member_count_;
  std::atomic<ULONG> references_{1};
};

// Puts a new object into `result`, which then holds the only reference.
void ReturnObject(DispatchObject* object, VARIANT* result);

// The object of this server behind `object`, or nullptr for a foreign one. The pointer is valid
// while the caller holds `object`.
DispatchObject* StandInObjectOf(IUnknown* object);

// iTunes' answer to a call on an object that has been deleted, on an object it has locked
// (a track just added, a special playlist), and on an object that already exists.
constexpr HRESULT kObjectDeleted = static_cast<HRESULT>(0xA0040202);
constexpr HRESULT kObjectLocked = static_cast<HRESULT>(0xA0040203);

}  // namespace itunes_standin
