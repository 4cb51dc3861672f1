// The common part of the stand-in's automation objects: reference counting, the live-object
// count that shows whether a client released everything, and name lookup for late binding.
#pragma once

#include <objbase.h>
#include <oleauto.h>

#include <atomic>
#include <string>

namespace itunes_standin {

// Objects of this DLL that are still alive, class factories included.
long LiveObjects();

// Counts itself among the live objects for its lifetime.
class LiveObject {
 public:
  LiveObject();
  ~LiveObject();
  LiveObject(const LiveObject&) = delete;
  LiveObject& operator=(const LiveObject&) = delete;
};

enum class Access { kGet, kGetPut, kMethod };

struct Member {
  const wchar_t* name;
  DISPID id;
  Access access;
  UINT arguments = 0;        // how many a get or a call takes
  bool logs_itself = false;  // else each call is logged as "<name>\t<arguments>" and each
                             // change as "put <name>\t<value>"
};

class DispatchObject : public IDispatch, private LiveObject {
 public:
  DispatchObject(const Member* members, size_t member_count);
  virtual ~DispatchObject() = default;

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

// iTunes' answer to a call on an object that has been deleted.
constexpr HRESULT kObjectDeleted = static_cast<HRESULT>(0xA0040202);

}  // namespace itunes_standin
