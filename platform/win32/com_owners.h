// Owners of the COM resources: interface pointers, BSTRs, VARIANTs, the exception information
// a failing automation call leaves, memory of the COM allocator and the apartment of the
// calling thread.
#pragma once

#include <objbase.h>
#include <oleauto.h>

#include "platform/win32/unique_any.h"

namespace tunesafe {

// One reference to an interface: Release.
template <typename Interface>
struct ComPtrTraits {
  using Type = Interface*;
  static Type Invalid() { return nullptr; }
  static bool IsValid(Type p) { return p != nullptr; }
  static void Close(Type p) { p->Release(); }
};
template <typename Interface>
using ComPtr = UniqueAny<ValueStorage<ComPtrTraits<Interface>>>;

// A BSTR made by SysAllocString: SysFreeString.
struct BstrTraits {
  using Type = BSTR;
  static Type Invalid() { return nullptr; }
  static bool IsValid(Type b) { return b != nullptr; }
  static void Close(Type b) { SysFreeString(b); }
};
using Bstr = UniqueAny<ValueStorage<BstrTraits>>;

// Memory CoTaskMemAlloc gave (a known folder's path, for one): CoTaskMemFree.
template <typename Pointer>
struct CoTaskMemTraits {
  using Type = Pointer;
  static Type Invalid() { return nullptr; }
  static bool IsValid(Type p) { return p != nullptr; }
  static void Close(Type p) { CoTaskMemFree(p); }
};
template <typename Pointer>
using CoTaskMem = UniqueAny<ValueStorage<CoTaskMemTraits<Pointer>>>;

// A VARIANT held by value: VariantClear. Put() gives the slot of an [out] VARIANT.
struct VariantStorage {
  VariantStorage() { VariantInit(&value); }
  explicit VariantStorage(const VARIANT& adopted) : value(adopted) {}
  bool IsOpen() const { return value.vt != VT_EMPTY; }
  void Close() { VariantClear(&value); }
  const VARIANT& Get() const { return value; }
  VARIANT* Slot() { return &value; }

  VARIANT value;
};
using Variant = UniqueAny<VariantStorage>;

// The texts a failing member may leave in its exception information: SysFreeString each.
struct ExceptionInfoStorage {
  bool IsOpen() const {
    return info.bstrSource != nullptr || info.bstrDescription != nullptr ||
           info.bstrHelpFile != nullptr;
  }
  void Close() {
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
  }
  const EXCEPINFO& Get() const { return info; }
  EXCEPINFO* Slot() { return &info; }

  EXCEPINFO info{};
};
using ExceptionInfo = UniqueAny<ExceptionInfoStorage>;

// The calling thread's COM apartment, entered by CoInitializeEx and left by CoUninitialize when
// entering succeeded. Get() gives CoInitializeEx's answer.
struct ApartmentStorage {
  ApartmentStorage() = default;
  explicit ApartmentStorage(DWORD model) : result(CoInitializeEx(nullptr, model)) {}
  bool IsOpen() const { return SUCCEEDED(result); }
  void Close() { CoUninitialize(); }
  HRESULT Get() const { return result; }

  HRESULT result = CO_E_NOTINITIALIZED;
};
using ComApartment = UniqueAny<ApartmentStorage>;

// The object a VARIANT holds (VT_DISPATCH, or VT_UNKNOWN that answers IDispatch) with a
// reference of its own; empty for another type. `value` keeps its own.
inline ComPtr<IDispatch> DispatchOf(const VARIANT& value) {
  ComPtr<IDispatch> object;
  if (value.vt == VT_DISPATCH && value.pdispVal != nullptr) {
    value.pdispVal->AddRef();
    object.Reset(value.pdispVal);
  } else if (value.vt == VT_UNKNOWN && value.punkVal != nullptr) {
    value.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(object.Put()));
  }
  return object;
}

// Moves the object out of `value` and clears it.
inline ComPtr<IDispatch> TakeDispatch(Variant& value) {
  ComPtr<IDispatch> object = DispatchOf(value.Get());
  value.Reset();
  return object;
}

}  // namespace tunesafe
