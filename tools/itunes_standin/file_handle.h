// Owns a Win32 file handle.
#pragma once

#include "platform/win32/handle.h"

namespace itunes_standin {

using FileHandle = tunesafe::UniqueHandle;

}  // namespace itunes_standin
