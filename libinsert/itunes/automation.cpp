/*
 * Wraps IDispatch property reads, writes and method calls in typed functions that throw
 * AutomationError on a failed HRESULT. Reads fetch the property and coerce it to the wanted
 * VARIANT type. Writes build a VARIANT in place, and each method call goes through Call, which
 * turns the result into an Object. Text arguments borrow a Bstr that the caller keeps alive until
 * the call returns.
 */
#include "libinsert/itunes/automation.h"

#include <vector>

#include "libinsert/itunes/dispatch.h"

namespace libinsert {
namespace {

using tunesafe::Bstr;
using tunesafe::TakeDispatch;

void Check(HRESULT result) {
  if (FAILED(result)) throw AutomationError(result);
}

void Read(IDispatch* object, const wchar_t* name, VARTYPE type, Variant* value) {
  Variant answer;
  Check(GetProperty(object, name, &answer));
  // VariantChangeType takes a non-const source that it does not change.
  Check(VariantChangeType(value->Put(), const_cast<VARIANT*>(&answer.Get()), 0, type));
}

void Write(IDispatch* object, const wchar_t* name, const VARIANT& value) {
  Check(PutProperty(object, name, value));
}

VARIANT LongArgument(long number) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = number;
  return value;
}

// Borrows the text of `text`, which outlives the call.
VARIANT TextArgument(const Bstr& text) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = text.Get();
  return value;
}

Object Call(IDispatch* object, const wchar_t* name, std::vector<VARIANT> arguments) {
  Variant answer;
  Check(CallMethod(object, name, std::move(arguments), &answer));
  return TakeDispatch(answer);
}

}  // namespace

Object GetObject(IDispatch* object, const wchar_t* name) {
  Variant answer;
  Check(GetProperty(object, name, &answer));
  return TakeDispatch(answer);
}

std::wstring GetText(IDispatch* object, const wchar_t* name) {
  Variant value;
  Read(object, name, VT_BSTR, &value);
  const BSTR text = value.Get().bstrVal;
  // A null BSTR stands for the empty string; SysStringLen keeps any embedded null characters.
  return text == nullptr ? std::wstring() : std::wstring(text, SysStringLen(text));
}

long GetLong(IDispatch* object, const wchar_t* name) {
  Variant value;
  Read(object, name, VT_I4, &value);
  return value.Get().lVal;
}

bool GetBool(IDispatch* object, const wchar_t* name) {
  Variant value;
  Read(object, name, VT_BOOL, &value);
  // Any value other than VARIANT_FALSE reads as true, not only VARIANT_TRUE.
  return value.Get().boolVal != VARIANT_FALSE;
}

double GetDate(IDispatch* object, const wchar_t* name) {
  Variant value;
  Read(object, name, VT_DATE, &value);
  return value.Get().date;
}

void PutText(IDispatch* object, const wchar_t* name, const std::wstring& value) {
  // The Bstr lives until after the write returns, as TextArgument's borrow requires.
  const Bstr text(SysAllocString(value.c_str()));
  Write(object, name, TextArgument(text));
}

void PutLong(IDispatch* object, const wchar_t* name, long value) {
  Write(object, name, LongArgument(value));
}

void PutDate(IDispatch* object, const wchar_t* name, double ole_date) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_DATE;
  value.date = ole_date;
  Write(object, name, value);
}

void PutBool(IDispatch* object, const wchar_t* name, bool value) {
  VARIANT flag;
  VariantInit(&flag);
  flag.vt = VT_BOOL;
  flag.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  Write(object, name, flag);
}

Object ItemAt(IDispatch* collection, long index) {
  return Call(collection, L"Item", {LongArgument(index)});
}

void CallVoid(IDispatch* object, const wchar_t* name) { Call(object, name, {}); }

Object CallWithText(IDispatch* object, const wchar_t* name, const std::wstring& text) {
  const Bstr argument(SysAllocString(text.c_str()));
  return Call(object, name, {TextArgument(argument)});
}

Object CallWithTextAndLong(IDispatch* object, const wchar_t* name, const std::wstring& text,
                           long number) {
  const Bstr argument(SysAllocString(text.c_str()));
  return Call(object, name, {TextArgument(argument), LongArgument(number)});
}

Object CallWithObject(IDispatch* object, const wchar_t* name, IDispatch* argument) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_DISPATCH;
  value.pdispVal = argument;  // borrowed: the caller holds its reference through the call
  return Call(object, name, {value});
}

PersistentId PersistentIdOf(IDispatch* application, IDispatch* object) {
  VARIANT target;
  VariantInit(&target);
  target.vt = VT_DISPATCH;
  target.pdispVal = object;
  LONG high = 0;
  LONG low = 0;
  VARIANT high_out;
  VariantInit(&high_out);
  // High and low are out parameters: by-reference VARIANTs pointing at the locals, filled in by
  // the call.
  high_out.vt = VT_I4 | VT_BYREF;
  high_out.plVal = &high;
  VARIANT low_out;
  VariantInit(&low_out);
  low_out.vt = VT_I4 | VT_BYREF;
  low_out.plVal = &low;
  Call(application, L"GetITObjectPersistentIDs", {target, high_out, low_out});
  // Each half goes through uint32 so a negative half does not spread its sign: high 1 and low -1
  // give 0x00000001FFFFFFFF.
  return (static_cast<PersistentId>(static_cast<std::uint32_t>(high)) << 32) |
         static_cast<std::uint32_t>(low);
}

Object ItemByPersistentId(IDispatch* collection, PersistentId id) {
  // The inverse of PersistentIdOf: halves above 0x7FFFFFFF pass as negative longs;
  // 0x0000000100000002 is sent as 1 and 2.
  return Call(collection, L"ItemByPersistentID",
              {LongArgument(static_cast<long>(static_cast<std::uint32_t>(id >> 32))),
               LongArgument(static_cast<long>(static_cast<std::uint32_t>(id)))});
}

}  // namespace libinsert
