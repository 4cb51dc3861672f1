// Typed calls on iTunes' automation objects. A failing call throws AutomationError with the
// server's answer, so that a step reads as a plain sequence of calls and its caller decides what
// a failure means (unreachable, lost after the add, or iTunes failing the file).
#pragma once

#include <objbase.h>
#include <oleauto.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/win32/com_owners.h"

namespace libinsert {

class AutomationError : public std::runtime_error {
 public:
  explicit AutomationError(HRESULT result)
      : std::runtime_error("automation call failed"), result_(result) {}
  HRESULT Result() const { return result_; }

 private:
  HRESULT result_;
};

using Object = tunesafe::ComPtr<IDispatch>;

// The 64-bit persistent id iTunes gives every track and playlist; 0 for none.
using PersistentId = std::uint64_t;

// Property reads. GetObject is empty when the property holds no object (a null result).
Object GetObject(IDispatch* object, const wchar_t* name);
std::wstring GetText(IDispatch* object, const wchar_t* name);
long GetLong(IDispatch* object, const wchar_t* name);
bool GetBool(IDispatch* object, const wchar_t* name);
double GetDate(IDispatch* object, const wchar_t* name);

// Property writes.
void PutText(IDispatch* object, const wchar_t* name, const std::wstring& value);
void PutLong(IDispatch* object, const wchar_t* name, long value);
void PutDate(IDispatch* object, const wchar_t* name, double ole_date);
void PutBool(IDispatch* object, const wchar_t* name, bool value);

// A collection's Item(index), 1-based; empty when the server hands back no object.
Object ItemAt(IDispatch* collection, long index);

// Calls a method without arguments and without a result of interest (Delete).
void CallVoid(IDispatch* object, const wchar_t* name);

// Calls a method with one text or object argument; empty when it returns no object.
Object CallWithText(IDispatch* object, const wchar_t* name, const std::wstring& text);
Object CallWithTextAndLong(IDispatch* object, const wchar_t* name, const std::wstring& text,
                           long number);
Object CallWithObject(IDispatch* object, const wchar_t* name, IDispatch* argument);

// The application's GetITObjectPersistentIDs(object, high, low).
PersistentId PersistentIdOf(IDispatch* application, IDispatch* object);

// A collection's ItemByPersistentID(high, low); empty when it holds no such object.
Object ItemByPersistentId(IDispatch* collection, PersistentId id);

}  // namespace libinsert
