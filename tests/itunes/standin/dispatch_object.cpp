#include "tests/itunes/standin/dispatch_object.h"

#include <cwchar>

#include "tests/itunes/standin/standin_config.h"
#include "tests/itunes/standin/standin_log.h"
#include "tests/itunes/standin/text.h"
#include "tests/itunes/standin/variants.h"

namespace itunes_standin {
namespace {

// Answered only by objects of this server: the way back from an IDispatch to the object.
constexpr IID kIidStandInObject = {
    0x3c7f6a41, 0x9d2e, 0x4b8a, {0x8e, 0x51, 0x27, 0x0b, 0x6d, 0x94, 0xc3, 0x1f}};

// Raised and lowered by LiveObject's constructor and destructor; it is atomic so that objects made
// and freed on different threads keep it right.
std::atomic<long> live_objects{0};
// Counts each Invoke that reaches the rejection check, rejected or not. With reject_calls at 2,
// fetch_add hands back 0 and 1 for the first two calls, which are rejected, and 2 for the third,
// which goes through.
std::atomic<long> calls_rejected{0};

// A busy iTunes rejects calls without carrying them out; the first calls are rejected here
// as many times as configured.
bool RejectThisCall() { return calls_rejected.fetch_add(1) < Config().reject_calls; }

}  // namespace

long LiveObjects() { return live_objects.load(); }
LiveObject::LiveObject() { ++live_objects; }
LiveObject::~LiveObject() { --live_objects; }

// Only the pointer to the table is kept, so the table must outlive the object; the subclasses here
// pass static constexpr arrays.
DispatchObject::DispatchObject(const Member* members, size_t member_count)
    : members_(members), member_count_(member_count) {}

// The private id answers with the same IDispatch pointer, which lets StandInObjectOf cast it back;
// each success adds a reference that the caller must release.
HRESULT DispatchObject::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == kIidStandInObject) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG DispatchObject::AddRef() { return ++references_; }

// The count starts at 1, so the creator holds the first reference. At zero the virtual destructor
// runs the subclass's teardown, such as Application saving its library.
ULONG DispatchObject::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

// No type information is offered, so clients must bind late through GetIDsOfNames.
HRESULT DispatchObject::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT DispatchObject::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }

// Names are matched without regard to case, as automation clients expect.
HRESULT DispatchObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT name_count, LCID, DISPID* ids) {
  // Only the first name, the member, is looked up. Further names (argument names) stay
  // DISPID_UNKNOWN, so a lookup that passes them gets DISP_E_UNKNOWNNAME even when the member is
  // found.
  if (names == nullptr || ids == nullptr || name_count == 0) return E_INVALIDARG;
  for (UINT i = 0; i < name_count; ++i) ids[i] = DISPID_UNKNOWN;
  for (size_t i = 0; i < member_count_; ++i) {
    if (_wcsicmp(names[0], members_[i].name) == 0) {
      ids[0] = members_[i].id;
      return name_count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
    }
  }
  return DISP_E_UNKNOWNNAME;
}

HRESULT DispatchObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters,
                               VARIANT* result, EXCEPINFO* exception, UINT*) {
  const Member* member = FindMember(id);
  // An unknown id is refused before the rejection check, so it does not use up a configured
  // rejection.
  if (member == nullptr) return DISP_E_MEMBERNOTFOUND;
  if (RejectThisCall()) {
    LogEvent("rejected", member->name);
    return RPC_E_CALL_REJECTED;
  }
  if (parameters == nullptr) return E_INVALIDARG;
  const std::string name = Utf8FromWide(member->name);
  // A put needs a kGetPut member and exactly one argument, the value in rgvarg[0]; the member's
  // argument count applies only to gets and calls.
  if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0) {
    if (member->access != Access::kGetPut) return DISP_E_MEMBERNOTFOUND;
    if (parameters->cArgs != 1) return DISP_E_BADPARAMCOUNT;
    if (!member->logs_itself) LogEvent(("put " + name).c_str(), ArgumentsText(parameters));
    return Put(id, parameters->rgvarg[0]);
  }
  const WORD needed = member->access == Access::kMethod ? DISPATCH_METHOD : DISPATCH_PROPERTYGET;
  // Flags are tested by bit, so a client that sends DISPATCH_METHOD | DISPATCH_PROPERTYGET reaches
  // either kind of member.
  if ((flags & needed) == 0) return DISP_E_MEMBERNOTFOUND;
  if (parameters->cArgs != member->arguments) return DISP_E_BADPARAMCOUNT;
  if (!member->logs_itself) LogEvent(name.c_str(), ArgumentsText(parameters));
  // A caller that wants no result passes none.
  VARIANT ignored;
  // A result is made even when the caller wants none and is then cleared, so an object that
  // ReturnObject put there, holding its only reference, is released rather than left alive.
  VARIANT* answer = result != nullptr ? result : &ignored;
  VariantInit(answer);
  const HRESULT hr = Call(id, parameters, answer, exception);
  if (result == nullptr) VariantClear(&ignored);
  return hr;
}

// Linear search that returns the first entry with the id.
const Member* DispatchObject::FindMember(DISPID id) const {
  for (size_t i = 0; i < member_count_; ++i) {
    if (members_[i].id == id) return &members_[i];
  }
  return nullptr;
}

void ReturnObject(DispatchObject* object, VARIANT* result) {
  // No AddRef: the object's starting reference passes to the VARIANT.
  result->vt = VT_DISPATCH;
  result->pdispVal = object;
}

DispatchObject* StandInObjectOf(IUnknown* object) {
  void* ours = nullptr;
  if (FAILED(object->QueryInterface(kIidStandInObject, &ours)) || ours == nullptr) return nullptr;
  auto* found = static_cast<DispatchObject*>(static_cast<IDispatch*>(ours));
  // QueryInterface added a reference; releasing it at once leaves the caller's reference to keep
  // the object alive.
  found->Release();
  return found;
}

}  // namespace itunes_standin
