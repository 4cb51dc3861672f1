// The arguments and results of automation calls. DISPPARAMS lists arguments last first; the
// functions here number them as the caller wrote them, the first one 0.
#pragma once

#include <objbase.h>
#include <oleauto.h>

#include <string>

namespace itunes_standin {

class DispatchObject;

const VARIANT& Argument(const DISPPARAMS* parameters, UINT index);

// The argument converted as automation converts it; DISP_E_TYPEMISMATCH when it cannot be.
HRESULT TextArgument(const DISPPARAMS* parameters, UINT index, std::wstring* text);
HRESULT LongArgument(const DISPPARAMS* parameters, UINT index, long* number);
HRESULT DateArgument(const DISPPARAMS* parameters, UINT index, double* date);
HRESULT TextValue(const VARIANT& value, std::wstring* text);
HRESULT LongValue(const VARIANT& value, long* number);
HRESULT DateValue(const VARIANT& value, double* date);
HRESULT BoolValue(const VARIANT& value, bool* flag);
HRESULT RealValue(const VARIANT& value, double* number);

// The object of this server passed as the argument (by value or by reference); nullptr for a
// null or foreign object or another type.
DispatchObject* ObjectArgument(const DISPPARAMS* parameters, UINT index);

// Writes `number` through an [out] argument passed as VT_BYREF | VT_I4.
HRESULT SetOutArgument(const DISPPARAMS* parameters, UINT index, long number);

void ReturnText(const std::wstring& text, VARIANT* result);
void ReturnLong(long number, VARIANT* result);
void ReturnDate(double date, VARIANT* result);
// The null object with which iTunes answers a search or lookup that finds nothing.
void ReturnNothing(VARIANT* result);

// The arguments as the log shows them: one after the other, separated by tabs; [out] arguments
// are left out, objects are "object" (or "nothing").
std::wstring ArgumentsText(const DISPPARAMS* parameters);

// Automation dates against the state file's "YYYY-MM-DDTHH:MM:SS"; 0 is unset, "".
double DateFromText(const std::string& text);
std::string TextFromDate(double date);

}  // namespace itunes_standin
