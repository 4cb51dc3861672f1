#include "tools/itunes_standin/dispatch_object.h"

#include <cwchar>
#include <set>
#include <vector>

#include "platform/win32/com_owners.h"
#include "tools/itunes_standin/standin_config.h"
#include "tools/itunes_standin/standin_log.h"
#include "tools/itunes_standin/text.h"
#include "tools/itunes_standin/variants.h"

namespace itunes_standin {
namespace {

// Answered only by objects of this server: the way back from an IDispatch to the object.
constexpr IID kIidStandInObject = {
    0x3c7f6a41, 0x9d2e, 0x4b8a, {0x8e, 0x51, 0x27, 0x0b, 0x6d, 0x94, 0xc3, 0x1f}};

// Every object is made and released on the server's one thread (a single-threaded apartment).
std::set<DispatchObject*>& Live() {
  static std::set<DispatchObject*> live;
  return live;
}

bool session_open = false;
long calls_seen = 0;        // Invoke and GetIDsOfNames calls, for ITUNES_STANDIN_BUSY
long invokes_seen = 0;      // for ITUNES_STANDIN_REJECT_CALLS
bool add_finished = false;  // for the "hangcall" failure

// What iTunes says with an error it raises.
const wchar_t* DescriptionOf(HRESULT error) {
  switch (static_cast<unsigned long>(error)) {
    case 0xA0040202UL:
      return L"The object has been deleted.";
    case 0xA0040203UL:
      return L"The object is locked and cannot be modified.";
    case static_cast<unsigned long>(E_INVALIDARG):
      return L"The value is not valid.";
    default:
      return L"The operation failed.";
  }
}

// A member's error, raised as iTunes raises it: DISP_E_EXCEPTION, with the error as the
// EXCEPINFO's scode. Dispatch errors (an unknown member, a wrong argument count or type) and
// the answers of a busy server stay plain, as COM itself gives them.
HRESULT Raised(HRESULT result, EXCEPINFO* exception) {
  if (SUCCEEDED(result) || !Config().exceptions || HRESULT_FACILITY(result) == FACILITY_DISPATCH ||
      result == RPC_E_CALL_REJECTED || result == RPC_E_DISCONNECTED) {
    return result;
  }
  if (exception != nullptr) {
    *exception = EXCEPINFO();
    exception->bstrSource = SysAllocString(L"iTunes");
    exception->bstrDescription = SysAllocString(DescriptionOf(result));
    exception->scode = result;
  }
  return DISP_E_EXCEPTION;
}

// A busy iTunes rejects calls without carrying them out: every nth call of the server, and the
// first calls as many times as configured.
bool BusyNow() {
  ++calls_seen;
  return Config().busy_every > 0 && calls_seen % Config().busy_every == 0;
}

// The "hangcall" failure: the first call after an add has finished never comes back.
void HangIfDue(const wchar_t* name) {
  if (Config().failure != Failure::kHangCall || !add_finished) return;
  LogEvent("hang", name);
  for (;;) Sleep(INFINITE);
}

}  // namespace

long LiveObjects() { return static_cast<long>(Live().size()); }

void BeginSession() {
  if (session_open) return;
  session_open = true;
  LogEvent("load");
}

void EndSession() {
  if (!session_open) return;
  session_open = false;
  LogEvent("unload", std::to_wstring(LiveObjects()));
}

void DisconnectAll() {
  // Each is held while the others are cut off, since a disconnect may release the last reference.
  std::vector<tunesafe::ComPtr<DispatchObject>> objects;
  for (DispatchObject* object : Live()) {
    object->AddRef();
    objects.emplace_back(object);
  }
  for (const auto& object : objects) CoDisconnectObject(object.Get(), 0);
}

void NoteAddFinished() { add_finished = true; }

DispatchObject::DispatchObject(const Member* members, size_t member_count)
    : members_(members), member_count_(member_count) {
  Live().insert(this);
}

DispatchObject::~DispatchObject() {
  Live().erase(this);
  if (Live().empty()) EndSession();
}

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

ULONG DispatchObject::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT DispatchObject::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT DispatchObject::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }

// Names are matched without regard to case, as automation clients expect.
HRESULT DispatchObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT name_count, LCID, DISPID* ids) {
  if (names == nullptr || ids == nullptr || name_count == 0) return E_INVALIDARG;
  if (BusyNow()) {
    LogEvent("rejected", names[0]);
    return RPC_E_CALL_REJECTED;
  }
  HangIfDue(names[0]);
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
  if (member == nullptr) return DISP_E_MEMBERNOTFOUND;
  if (invokes_seen++ < Config().reject_calls || BusyNow()) {
    LogEvent("rejected", member->name);
    return RPC_E_CALL_REJECTED;
  }
  HangIfDue(member->name);
  if (parameters == nullptr) return E_INVALIDARG;
  const std::string name = Utf8FromWide(member->name);
  if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0) {
    if (member->access != Access::kGetPut) return DISP_E_MEMBERNOTFOUND;
    if (parameters->cArgs != 1) return DISP_E_BADPARAMCOUNT;
    if (!member->logs_itself) LogEvent(("put " + name).c_str(), ArgumentsText(parameters));
    return Raised(Put(id, parameters->rgvarg[0]), exception);
  }
  const WORD needed = member->access == Access::kMethod ? DISPATCH_METHOD : DISPATCH_PROPERTYGET;
  if ((flags & needed) == 0) return DISP_E_MEMBERNOTFOUND;
  if (parameters->cArgs != member->arguments) return DISP_E_BADPARAMCOUNT;
  if (!member->logs_itself) LogEvent(name.c_str(), ArgumentsText(parameters));
  // A caller that wants no result passes none.
  tunesafe::Variant ignored;
  VARIANT* answer = result != nullptr ? result : ignored.Put();
  VariantInit(answer);
  return Raised(Call(id, parameters, answer, exception), exception);
}

const Member* DispatchObject::FindMember(DISPID id) const {
  for (size_t i = 0; i < member_count_; ++i) {
    if (members_[i].id == id) return &members_[i];
  }
  return nullptr;
}

void ReturnObject(DispatchObject* object, VARIANT* result) {
  result->vt = VT_DISPATCH;
  result->pdispVal = object;
}

DispatchObject* StandInObjectOf(IUnknown* object) {
  tunesafe::ComPtr<IDispatch> ours;
  if (FAILED(object->QueryInterface(kIidStandInObject, reinterpret_cast<void**>(ours.Put())))) {
    return nullptr;
  }
  // The caller's reference keeps the object alive once this one goes.
  return static_cast<DispatchObject*>(ours.Get());
}

}  // namespace itunes_standin
