// Owners of kernel handles: each closes its handle with the one call that fits it.
#pragma once

#include <windows.h>

#include "platform/win32/unique_any.h"

namespace tunesafe {

// Kernel objects (processes, threads, files, events): CloseHandle. Both NULL and
// INVALID_HANDLE_VALUE mean "none", since the calls that make them differ in which they use.
struct KernelHandleTraits {
  using Type = HANDLE;
  static Type Invalid() { return nullptr; }
  static bool IsValid(Type h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Close(Type h) { ::CloseHandle(h); }
};

// Directory enumerations of FindFirstFile: FindClose.
struct FindHandleTraits {
  using Type = HANDLE;
  static Type Invalid() { return INVALID_HANDLE_VALUE; }
  static bool IsValid(Type h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Close(Type h) { ::FindClose(h); }
};

using UniqueHandle = UniqueAny<ValueStorage<KernelHandleTraits>>;
using UniqueFindHandle = UniqueAny<ValueStorage<FindHandleTraits>>;

}  // namespace tunesafe
