/*
 * Converts automation arguments into C++ values and C++ values into call results, and converts
 * automation dates to and from text. Argument maps the caller's argument index onto DISPPARAMS
 * order. Each *Value function converts through Converted, and each *Argument function combines the
 * two. ObjectArgument and ArgumentsText first unwrap a by-reference variant with Dereferenced. A
 * date is an automation double, and 0 stands for unset.
 */
#include "tools/itunes_standin/variants.h"

#include <windows.h>

#include <cstdio>

#include "platform/win32/com_owners.h"
#include "tools/itunes_standin/dispatch_object.h"
#include "tools/itunes_standin/text.h"

namespace itunes_standin {
namespace {

// Converts `value` to `type` into `converted`. VariantChangeType takes a non-const source that
// it does not change.
HRESULT Converted(const VARIANT& value, VARTYPE type, tunesafe::Variant* converted) {
  // Every failure of VariantChangeType, including an overflow or text that does not parse, is
  // reported as DISP_E_TYPEMISMATCH.
  const HRESULT hr = VariantChangeType(converted->Put(), const_cast<VARIANT*>(&value), 0, type);
  return SUCCEEDED(hr) ? S_OK : DISP_E_TYPEMISMATCH;
}

const VARIANT& Dereferenced(const VARIANT& value) {
  // Only one level of VT_BYREF | VT_VARIANT is unwrapped; with a null pvarVal the caller sees the
  // by-reference variant itself.
  return value.vt == (VT_BYREF | VT_VARIANT) && value.pvarVal != nullptr ? *value.pvarVal : value;
}

}  // namespace

const VARIANT& Argument(const DISPPARAMS* parameters, UINT index) {
  // Index must be below cArgs. With three arguments, index 0 reads rgvarg[2] and index 2 reads
  // rgvarg[0].
  return parameters->rgvarg[parameters->cArgs - 1 - index];
}

HRESULT TextValue(const VARIANT& value, std::wstring* text) {
  tunesafe::Variant converted;
  const HRESULT hr = Converted(value, VT_BSTR, &converted);
  // The length comes from the BSTR itself, so text with embedded nulls is kept whole.
  if (SUCCEEDED(hr)) text->assign(converted.Get().bstrVal, SysStringLen(converted.Get().bstrVal));
  return hr;
}

HRESULT LongValue(const VARIANT& value, long* number) {
  tunesafe::Variant converted;
  const HRESULT hr = Converted(value, VT_I4, &converted);
  if (SUCCEEDED(hr)) *number = converted.Get().lVal;
  return hr;
}

HRESULT DateValue(const VARIANT& value, double* date) {
  tunesafe::Variant converted;
  const HRESULT hr = Converted(value, VT_DATE, &converted);
  if (SUCCEEDED(hr)) *date = converted.Get().date;
  return hr;
}

HRESULT BoolValue(const VARIANT& value, bool* flag) {
  tunesafe::Variant converted;
  const HRESULT hr = Converted(value, VT_BOOL, &converted);
  // Any nonzero boolVal counts as true, not just VARIANT_TRUE.
  if (SUCCEEDED(hr)) *flag = converted.Get().boolVal != VARIANT_FALSE;
  return hr;
}

HRESULT RealValue(const VARIANT& value, double* number) {
  tunesafe::Variant converted;
  const HRESULT hr = Converted(value, VT_R8, &converted);
  if (SUCCEEDED(hr)) *number = converted.Get().dblVal;
  return hr;
}

HRESULT TextArgument(const DISPPARAMS* parameters, UINT index, std::wstring* text) {
  return TextValue(Argument(parameters, index), text);
}

HRESULT LongArgument(const DISPPARAMS* parameters, UINT index, long* number) {
  return LongValue(Argument(parameters, index), number);
}

HRESULT DateArgument(const DISPPARAMS* parameters, UINT index, double* date) {
  return DateValue(Argument(parameters, index), date);
}

DispatchObject* ObjectArgument(const DISPPARAMS* parameters, UINT index) {
  const VARIANT& value = Dereferenced(Argument(parameters, index));
  IDispatch* object = nullptr;
  if (value.vt == VT_DISPATCH) object = value.pdispVal;
  // A by-reference object is only read when its pointer is non-null; otherwise the result stays
  // nullptr.
  if (value.vt == (VT_BYREF | VT_DISPATCH) && value.ppdispVal != nullptr) {
    object = *value.ppdispVal;
  }
  return object == nullptr ? nullptr : StandInObjectOf(object);
}

HRESULT SetOutArgument(const DISPPARAMS* parameters, UINT index, long number) {
  const VARIANT& out = Argument(parameters, index);
  if (out.vt == (VT_BYREF | VT_I4) && out.plVal != nullptr) {
    *out.plVal = number;
    return S_OK;
  }
  // A variant passed by reference is cleared first, so a string or object it held is released
  // before the number replaces it.
  if (out.vt == (VT_BYREF | VT_VARIANT) && out.pvarVal != nullptr) {
    VariantClear(out.pvarVal);
    out.pvarVal->vt = VT_I4;
    out.pvarVal->lVal = number;
    return S_OK;
  }
  return DISP_E_TYPEMISMATCH;
}

void ReturnText(const std::wstring& text, VARIANT* result) {
  result->vt = VT_BSTR;
  // The new BSTR goes to the caller with the result, which frees it as automation requires.
  result->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

void ReturnLong(long number, VARIANT* result) {
  result->vt = VT_I4;
  result->lVal = number;
}

void ReturnDate(double date, VARIANT* result) {
  result->vt = VT_DATE;
  result->date = date;
}

void ReturnNothing(VARIANT* result) {
  // A VT_DISPATCH with a null pointer, not VT_EMPTY, so the caller receives an object that is
  // nothing.
  result->vt = VT_DISPATCH;
  result->pdispVal = nullptr;
}

std::wstring ArgumentsText(const DISPPARAMS* parameters) {
  std::wstring text;
  for (UINT i = 0; parameters != nullptr && i < parameters->cArgs; ++i) {
    const VARIANT& value = Dereferenced(Argument(parameters, i));
    std::wstring shown;
    if (value.vt == VT_DISPATCH || value.vt == (VT_BYREF | VT_DISPATCH)) {
      // Only a by-value null object shows as "nothing"; a by-reference object shows as "object"
      // even when it points nowhere.
      shown = value.vt == VT_DISPATCH && value.pdispVal == nullptr ? L"nothing" : L"object";
    } else if ((value.vt & VT_BYREF) != 0) {
      // Other by-reference values are [out] arguments, skipped without adding a tab.
      continue;
    } else if (value.vt == VT_DATE) {
      shown = WideFromUtf8(TextFromDate(value.date));
    } else if (FAILED(TextValue(value, &shown))) {
      shown = L"?";
    }
    if (!text.empty()) text += L"\t";
    text += shown;
  }
  return text;
}

double DateFromText(const std::string& text) {
  SYSTEMTIME time = {};
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  char end = 0;
  // The trailing %c makes any character after the seconds a seventh field, so sscanf returns 7 and
  // the text yields 0.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day, &hour, &minute,
                  &second, &end) != 6) {
    return 0;
  }
  time.wYear = static_cast<WORD>(year);
  time.wMonth = static_cast<WORD>(month);
  time.wDay = static_cast<WORD>(day);
  time.wHour = static_cast<WORD>(hour);
  time.wMinute = static_cast<WORD>(minute);
  time.wSecond = static_cast<WORD>(second);
  double date = 0;
  // An impossible time, such as month 13, fails the conversion and also yields 0.
  return SystemTimeToVariantTime(&time, &date) ? date : 0;
}

std::string TextFromDate(double date) {
  SYSTEMTIME time = {};
  // Returning "" for 0 lets an unset date survive the round trip, because DateFromText("") gives
  // 0.
  if (date == 0 || !VariantTimeToSystemTime(date, &time)) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u", time.wYear, time.wMonth,
                time.wDay, time.wHour, time.wMinute, time.wSecond);
  return text;
}

}  // namespace itunes_standin
