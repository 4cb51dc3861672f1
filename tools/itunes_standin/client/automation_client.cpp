#include "tools/itunes_standin/client/automation_client.h"

#include <windows.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace itunes_test {
namespace {

// Ends the caller's work with the member's name and what went wrong.
void Fail(const wchar_t* name, const char* what, long code) {
  char text[160];
  std::snprintf(text, sizeof text, "%ls: %s 0x%08lX", name, what, static_cast<unsigned long>(code));
  throw std::runtime_error(text);
}

// The answer of a read, which must succeed with a value of `type`.
void Expect(const wchar_t* name, HRESULT hr, const Variant& value, VARTYPE type) {
  if (FAILED(hr)) Fail(name, "failed with", hr);
  if (value.Get().vt != type) Fail(name, "answered the type", value.Get().vt);
}

}  // namespace

Variant::Variant(const Variant& other) {
  VariantInit(&value_);
  VariantCopy(&value_, const_cast<VARIANT*>(&other.value_));
}

Arg::Arg(const wchar_t* text) {
  value_.vt = VT_BSTR;
  value_.bstrVal = SysAllocString(text);
}

Arg::Arg(const std::wstring& text) {
  value_.vt = VT_BSTR;
  value_.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

Arg::Arg(long number) {
  value_.vt = VT_I4;
  value_.lVal = number;
}

Arg::Arg(int number) : Arg(static_cast<long>(number)) {}

Arg::Arg(const Object& object) {
  value_.vt = VT_DISPATCH;
  value_.pdispVal = object.Get();
  if (value_.pdispVal != nullptr) value_.pdispVal->AddRef();
}

Arg Arg::Bool(bool flag) {
  Arg argument;
  argument.value_.vt = VT_BOOL;
  argument.value_.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
  return argument;
}

Arg Arg::Real(double number) {
  Arg argument;
  argument.value_.vt = VT_R8;
  argument.value_.dblVal = number;
  return argument;
}

Arg Arg::Date(double date) {
  Arg argument;
  argument.value_.vt = VT_DATE;
  argument.value_.date = date;
  return argument;
}

Arg Arg::Out(long* target) {
  Arg argument;
  argument.value_.vt = VT_BYREF | VT_I4;
  argument.value_.plVal = target;
  return argument;
}

Object::~Object() {
  if (object_ != nullptr) object_->Release();
}

Object& Object::operator=(Object&& other) noexcept {
  if (this != &other) {
    if (object_ != nullptr) object_->Release();
    object_ = other.object_;
    other.object_ = nullptr;
  }
  return *this;
}

// DISPPARAMS lists the arguments last first; a property change names its value.
HRESULT Object::Invoke(const wchar_t* name, WORD flags, Args arguments, VARIANT* result) const {
  if (object_ == nullptr) return E_POINTER;
  std::wstring member_name(name);
  LPOLESTR names[] = {member_name.data()};
  DISPID member = DISPID_UNKNOWN;
  HRESULT hr = object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &member);
  if (FAILED(hr)) return hr;
  std::vector<VARIANT> reversed;
  for (auto it = std::rbegin(arguments); it != std::rend(arguments); ++it) {
    reversed.push_back(it->Get());
  }
  DISPID put_id = DISPID_PROPERTYPUT;
  DISPPARAMS parameters = {reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  if (flags == DISPATCH_PROPERTYPUT) {
    parameters.rgdispidNamedArgs = &put_id;
    parameters.cNamedArgs = 1;
  }
  EXCEPINFO exception = {};
  UINT bad_argument = 0;
  hr = object_->Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters, result,
                       &exception, &bad_argument);
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  return hr;
}

HRESULT Object::Get(const wchar_t* name, Variant* result, Args arguments) const {
  return Invoke(name, DISPATCH_PROPERTYGET, arguments, result->Put());
}

HRESULT Object::Call(const wchar_t* name, Variant* result, Args arguments) const {
  return Invoke(name, DISPATCH_METHOD, arguments, result->Put());
}

HRESULT Object::Call(const wchar_t* name, Args arguments) const {
  Variant ignored;
  return Call(name, &ignored, arguments);
}

HRESULT Object::Put(const wchar_t* name, const Arg& value) const {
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
  if (value.Get().vt != VT_DISPATCH || value.Get().pdispVal == nullptr) return Object();
  value.Get().pdispVal->AddRef();
  return Object(value.Get().pdispVal);
}

Object StartITunes(HRESULT* result) {
  CLSID itunes = {};
  *result = CLSIDFromProgID(L"iTunes.Application", &itunes);
  if (FAILED(*result)) return Object();
  IDispatch* application = nullptr;
  *result = CoCreateInstance(itunes, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                             reinterpret_cast<void**>(&application));
  return Object(SUCCEEDED(*result) ? application : nullptr);
}

}  // namespace itunes_test
