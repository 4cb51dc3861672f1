/*
 * Makes late-bound IDispatch calls from plain C++ values. Every call goes through Object::Invoke.
 * It looks the name up with GetIDsOfNames, turns the Args into VARIANTs it owns (last argument
 * first) and returns the raw Answer. Get, Call and Put reduce that Answer to one HRESULT with
 * ErrorOf. Child, Result, Text, Long and Date also check the answer's VARIANT type and throw
 * through Fail. StartITunes reaches the server by its ProgID and wraps it in an Object.
 */
#include "tools/itunes_standin/client/automation_client.h"

#include <windows.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace itunes_test {
namespace {

// Ends the caller's work with the member's name and what went wrong.
void Fail(const wchar_t* name, const char* what, long code) {
  char text[160];
  // The code is printed as 8 hex digits, so a VT_I4 answer to Text gives "Title: answered the type
  // 0x00000003"; longer text is cut to fit the 160-byte buffer.
  std::snprintf(text, sizeof text, "%ls: %s 0x%08lX", name, what, static_cast<unsigned long>(code));
  throw std::runtime_error(text);
}

// The answer of a read, which must succeed with a value of `type`.
void Expect(const wchar_t* name, HRESULT hr, const Variant& value, VARTYPE type) {
  if (FAILED(hr)) Fail(name, "failed with", hr);
  // The type is checked only after the call succeeded; a failed call reports its HRESULT instead.
  if (value.Get().vt != type) Fail(name, "answered the type", value.Get().vt);
}

// The error of an answer: the one the member raised, or the call's own.
HRESULT ErrorOf(const Answer& answer) {
  // For DISP_E_EXCEPTION the caller sees the scode copied out of the EXCEPINFO; any other result,
  // S_OK included, passes through unchanged.
  return answer.result == DISP_E_EXCEPTION ? answer.raised : answer.result;
}

}  // namespace

Arg::Arg(const wchar_t* text) : Arg(std::wstring(text)) {}

// The text stays a wstring and becomes a BSTR only in ToVariant, so each call gets a BSTR of its
// own.
Arg::Arg(const std::wstring& text) : Arg(VARTYPE{VT_BSTR}) { text_ = text; }

Arg::Arg(long number) : Arg(VARTYPE{VT_I4}) { value_.lVal = number; }

Arg::Arg(int number) : Arg(static_cast<long>(number)) {}

// No AddRef here: the pointer is borrowed, so the Object passed in must outlive every call made
// with this Arg.
Arg::Arg(const Object& object) : Arg(VARTYPE{VT_DISPATCH}) { value_.pdispVal = object.Get(); }

Arg Arg::Bool(bool flag) {
  Arg argument(VARTYPE{VT_BOOL});
  argument.value_.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
  return argument;
}

Arg Arg::Real(double number) {
  Arg argument(VARTYPE{VT_R8});
  argument.value_.dblVal = number;
  return argument;
}

Arg Arg::Date(double date) {
  Arg argument(VARTYPE{VT_DATE});
  argument.value_.date = date;
  return argument;
}

Arg Arg::Out(long* target) {
  Arg argument(VARTYPE{VT_BYREF | VT_I4});
  // The server writes through plVal, so `*target` must stay valid until the call returns.
  argument.value_.plVal = target;
  return argument;
}

Variant Arg::ToVariant() const {
  // This is a shallow copy; allocating the BSTR and adding a reference to the object gives the
  // returned Variant resources of its own instead of sharing the Arg's.
  VARIANT value = value_;
  if (value.vt == VT_BSTR) {
    value.bstrVal = SysAllocStringLen(text_.data(), static_cast<UINT>(text_.size()));
  } else if (value.vt == VT_DISPATCH && value.pdispVal != nullptr) {
    value.pdispVal->AddRef();
  }
  return Variant(value);
}

// DISPPARAMS lists the arguments last first; a property change names its value.
Answer Object::Invoke(const wchar_t* name, WORD flags, Args arguments, VARIANT* result) const {
  // A null object answers E_POINTER without making any call.
  if (!object_) return Answer{E_POINTER, S_OK, {}};
  std::wstring member_name(name);
  LPOLESTR names[] = {member_name.data()};
  DISPID member = DISPID_UNKNOWN;
  HRESULT hr = object_.Get()->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &member);
  if (FAILED(hr)) return Answer{hr, S_OK, {}};
  // `owned` keeps the converted VARIANTs alive until Invoke returns; `reversed` holds copies of
  // them in DISPPARAMS order, so Call(L"X", {1, 2}) passes rgvarg = {2, 1}.
  std::vector<Variant> owned;
  std::vector<VARIANT> reversed;
  for (auto it = std::rbegin(arguments); it != std::rend(arguments); ++it) {
    owned.push_back(it->ToVariant());
    reversed.push_back(owned.back().Get());
  }
  DISPID put_id = DISPID_PROPERTYPUT;
  DISPPARAMS parameters = {reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  // Only an exact DISPATCH_PROPERTYPUT names its single argument DISPID_PROPERTYPUT, as automation
  // requires of a property put.
  if (flags == DISPATCH_PROPERTYPUT) {
    parameters.rgdispidNamedArgs = &put_id;
    parameters.cNamedArgs = 1;
  }
  tunesafe::ExceptionInfo exception;
  EXCEPINFO* const raised = exception.Put();
  UINT bad_argument = 0;
  Answer answer;
  answer.result = object_.Get()->Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters,
                                        result, raised, &bad_argument);
  if (answer.result == DISP_E_EXCEPTION) {
    // A server may defer filling the EXCEPINFO, so the fill-in runs before scode and the
    // description are read.
    if (raised->pfnDeferredFillIn != nullptr) raised->pfnDeferredFillIn(raised);
    answer.raised = raised->scode;
    if (raised->bstrDescription != nullptr) answer.description = raised->bstrDescription;
  }
  return answer;
}

HRESULT Object::Get(const wchar_t* name, Variant* result, Args arguments) const {
  return ErrorOf(Invoke(name, DISPATCH_PROPERTYGET, arguments, result->Put()));
}

HRESULT Object::Call(const wchar_t* name, Variant* result, Args arguments) const {
  return ErrorOf(Invoke(name, DISPATCH_METHOD, arguments, result->Put()));
}

HRESULT Object::Call(const wchar_t* name, Args arguments) const {
  Variant ignored;
  return Call(name, &ignored, arguments);
}

HRESULT Object::Put(const wchar_t* name, const Arg& value) const {
  return ErrorOf(PutAnswer(name, value));
}

Answer Object::CallAnswer(const wchar_t* name, Args arguments) const {
  Variant ignored;
  return Invoke(name, DISPATCH_METHOD, arguments, ignored.Put());
}

Answer Object::PutAnswer(const wchar_t* name, const Arg& value) const {
  // A property put returns nothing, so no result VARIANT is passed.
  return Invoke(name, DISPATCH_PROPERTYPUT, {value}, nullptr);
}

Object Object::Child(const wchar_t* name, Args arguments) const {
  Variant value;
  Expect(name, Get(name, &value, arguments), value, VT_DISPATCH);
  return ObjectOf(value);
}

Object Object::Result(const wchar_t* name, Args arguments) const {
  Variant value;
  Expect(name, Call(name, &value, arguments), value, VT_DISPATCH);
  return ObjectOf(value);
}

std::wstring Object::Text(const wchar_t* name) const {
  Variant value;
  Expect(name, Get(name, &value), value, VT_BSTR);
  // The length comes from SysStringLen, so embedded null characters are kept.
  return std::wstring(value.Get().bstrVal, SysStringLen(value.Get().bstrVal));
}

long Object::Long(const wchar_t* name) const {
  Variant value;
  Expect(name, Get(name, &value), value, VT_I4);
  return value.Get().lVal;
}

double Object::Date(const wchar_t* name) const {
  Variant value;
  Expect(name, Get(name, &value), value, VT_DATE);
  return value.Get().date;
}

Object ObjectOf(const Variant& value) {
  if (value.Get().vt != VT_DISPATCH) return Object();
  return Object(tunesafe::DispatchOf(value.Get()));
}

Object StartITunes(HRESULT* result) {
  CLSID itunes = {};
  *result = CLSIDFromProgID(L"iTunes.Application", &itunes);
  if (FAILED(*result)) return Object();
  tunesafe::ComPtr<IDispatch> application;
  *result = CoCreateInstance(itunes, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                             reinterpret_cast<void**>(application.Put()));
  // On failure the pointer is reset, so the caller gets the null object together with the error in
  // *result.
  if (FAILED(*result)) application.Reset();
  return Object(std::move(application));
}

}  // namespace itunes_test
