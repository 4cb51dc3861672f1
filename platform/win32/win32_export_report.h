// The folder a failed folder export of libinsert.exe names, read from what the tool left in its
// store (%LOCALAPPDATA%\Tunesafe\export-failure.txt, core/tool_exit_codes.h).
#pragma once

#include <string>

#include "core/ports.h"

namespace tunesafe {

class Win32ExportReport : public ExportReport {
 public:
  // The folder in the ANSI code page (a character it cannot hold shown as its best match); "" when
  // the file is missing or unreadable.
  std::string FailedFolder() override;
};

}  // namespace tunesafe
