/*
 * Makes late-bound calls on an automation object through `IDispatch`. Each public helper builds a
 * `DISPPARAMS` and passes it to `Invoke`. `Invoke` repeats `InvokeOnce` while the server rejects
 * the call as busy, pausing `kBusyRetryPauseMs` between tries until `kBusyRetryLimit` has passed.
 * `InvokeOnce` looks the member's DISPID up by name on every try, then invokes it. It turns a
 * raised exception into the member's own error code.
 */
#include "libinsert/itunes/dispatch.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace libinsert {
namespace {

// The error a member raised; some servers leave it to be filled in on request.
HRESULT RaisedError(EXCEPINFO* info) {
  // The deferred fill-in has to run before `scode` is read, or `scode` may still be unset.
  if (info->pfnDeferredFillIn != nullptr) info->pfnDeferredFillIn(info);
  // A raised exception whose `scode` does not report a failure still ends as a failed call, as
  // `E_FAIL`.
  if (FAILED(info->scode)) return info->scode;
  return E_FAIL;
}

HRESULT InvokeOnce(IDispatch* object, const wchar_t* name, WORD flags, DISPPARAMS* parameters,
                   Variant* result) {
  // `GetIDsOfNames` takes non-const `LPOLESTR`s, so the name is copied into a writable buffer.
  std::wstring member_name(name);
  LPOLESTR names[] = {member_name.data()};
  DISPID member = DISPID_UNKNOWN;
  HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &member);
  if (FAILED(hr)) return hr;
  tunesafe::ExceptionInfo exception;
  EXCEPINFO* const raised = exception.Put();
  UINT bad_argument = 0;
  hr = object->Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, flags, parameters, result->Put(),
                      raised, &bad_argument);
  // `DISP_E_EXCEPTION` only says that something was raised, so the caller gets the member's own
  // code in its place.
  return hr == DISP_E_EXCEPTION ? RaisedError(raised) : hr;
}

HRESULT Invoke(IDispatch* object, const wchar_t* name, WORD flags, DISPPARAMS* parameters,
               Variant* result) {
  if (object == nullptr) return E_POINTER;
  // The deadline is fixed once, so the retries stop about 60 s after the first try, however long
  // each try takes.
  const auto give_up = std::chrono::steady_clock::now() + kBusyRetryLimit;
  for (;;) {
    const HRESULT hr = InvokeOnce(object, name, flags, parameters, result);
    // Every result other than a busy rejection, success included, returns at once. A rejection at
    // the deadline is returned as it stands, and `IsConnectionLost` counts it as lost.
    if (!IsCallRejected(hr) || std::chrono::steady_clock::now() >= give_up) return hr;
    Sleep(kBusyRetryPauseMs);
  }
}

}  // namespace

bool IsCallRejected(HRESULT result) {
  return result == RPC_E_CALL_REJECTED || result == RPC_E_SERVERCALL_RETRYLATER;
}

bool IsConnectionLost(HRESULT result) {
  // A rejection counts as lost because `Invoke` only hands one back after its retries ran out.
  return IsCallRejected(result) || result == RPC_E_DISCONNECTED ||
         result == HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE) ||
         result == HRESULT_FROM_WIN32(RPC_S_CALL_FAILED);
}

HRESULT GetProperty(IDispatch* object, const wchar_t* name, Variant* result) {
  DISPPARAMS no_arguments = {nullptr, nullptr, 0, 0};
  return Invoke(object, name, DISPATCH_PROPERTYGET, &no_arguments, result);
}

HRESULT CallMethod(IDispatch* object, const wchar_t* name, const VARIANT& argument,
                   Variant* result) {
  return CallMethod(object, name, std::vector<VARIANT>{argument}, result);
}

HRESULT CallMethod(IDispatch* object, const wchar_t* name, std::vector<VARIANT> arguments,
                   Variant* result) {
  // Invoke takes the arguments last to first.
  std::reverse(arguments.begin(), arguments.end());
  // `rgvarg` points into the reversed local copy, which lives until `Invoke` returns.
  DISPPARAMS parameters = {arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
  // Both flags are passed so that a parameterised property is read the same way a method is
  // called.
  return Invoke(object, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &parameters, result);
}

HRESULT PutProperty(IDispatch* object, const wchar_t* name, const VARIANT& value) {
  VARIANT arguments[] = {value};
  DISPID named = DISPID_PROPERTYPUT;
  // A property put must pass its value as the named argument `DISPID_PROPERTYPUT`.
  DISPPARAMS parameters = {arguments, &named, 1, 1};
  Variant ignored;
  return Invoke(object, name, DISPATCH_PROPERTYPUT, &parameters, &ignored);
}

}  // namespace libinsert
