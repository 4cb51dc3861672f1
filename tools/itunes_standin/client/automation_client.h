// A small late-bound automation client for the tests of the stand-in iTunes: members are looked
// up by name and called through IDispatch::Invoke with any number of arguments, as a client of
// iTunes calls them.
#pragma once

#include <objbase.h>
#include <oleauto.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/win32/com_owners.h"

namespace itunes_test {

using tunesafe::Variant;

class Object;

// One argument of a call, in the order the caller writes them: a plain value that becomes a
// VARIANT of its own for each call. An object argument is borrowed: the caller holds it during
// the call.
class Arg {
 public:
  Arg(const wchar_t* text);       // NOLINT: arguments are written as plain values
  Arg(const std::wstring& text);  // NOLINT
  Arg(long number);               // NOLINT
  Arg(int number);                // NOLINT
  Arg(const Object& object);      // NOLINT
  static Arg Date(double date);
  static Arg Bool(bool flag);
  static Arg Real(double number);
  // An [out] argument that the call writes into `*target` (VT_BYREF | VT_I4).
  static Arg Out(long* target);

  // The argument as a call takes it: a text as a BSTR, an object with a reference of its own.
  Variant ToVariant() const;

 private:
  explicit Arg(VARTYPE type) { value_.vt = type; }

  VARIANT value_{};    // all but a text's characters
  std::wstring text_;  // for VT_BSTR
};

using Args = std::initializer_list<Arg>;

// A call's answer as it came back: DISP_E_EXCEPTION when the member raised an error, which the
// EXCEPINFO then carries.
struct Answer {
  HRESULT result = S_OK;
  HRESULT raised = S_OK;  // the EXCEPINFO's scode
  std::wstring description;
};

// One reference to an automation object (may be the null object), with late-bound calls on it.
class Object {
 public:
  Object() = default;
  explicit Object(tunesafe::ComPtr<IDispatch> owned) : object_(std::move(owned)) {}

  IDispatch* Get() const { return object_.Get(); }
  bool IsNull() const { return !object_; }

  // Property reads and method calls; the answer of the member goes into `result`. An error the
  // member raised (DISP_E_EXCEPTION) is given as the error it carries, as iTunes' clients read it.
  HRESULT Get(const wchar_t* name, Variant* result, Args arguments = {}) const;
  HRESULT Call(const wchar_t* name, Variant* result, Args arguments = {}) const;
  HRESULT Call(const wchar_t* name, Args arguments = {}) const;
  HRESULT Put(const wchar_t* name, const Arg& value) const;
  // The same, with the answer as it came back.
  Answer CallAnswer(const wchar_t* name, Args arguments = {}) const;
  Answer PutAnswer(const wchar_t* name, const Arg& value) const;

  // Reads that throw std::runtime_error when the member fails or answers another type (a test
  // then fails with the member's name).
  Object Child(const wchar_t* name, Args arguments = {}) const;   // a property that is an object
  Object Result(const wchar_t* name, Args arguments = {}) const;  // a method that returns one
  std::wstring Text(const wchar_t* name) const;
  long Long(const wchar_t* name) const;
  double Date(const wchar_t* name) const;

 private:
  Answer Invoke(const wchar_t* name, WORD flags, Args arguments, VARIANT* result) const;

  tunesafe::ComPtr<IDispatch> object_;
};

// The object held by `value`, with a reference of its own; the null object for another type.
Object ObjectOf(const Variant& value);

// "iTunes.Application" reached through COM, as libinsert.exe reaches it: the running server, or
// a new one that inherits this process's environment.
Object StartITunes(HRESULT* result);

}  // namespace itunes_test
