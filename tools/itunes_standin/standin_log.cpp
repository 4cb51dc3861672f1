#include "tools/itunes_standin/standin_log.h"

#include <windows.h>

#include "platform/win32/handle.h"
#include "tools/itunes_standin/standin_config.h"
#include "tools/itunes_standin/text.h"

namespace itunes_standin {

void LogEvent(const char* event, const std::wstring& detail) {
  std::string line(event);
  if (!detail.empty()) line += "\t" + Utf8FromWide(detail);
  line += "\n";
  // Opened per line and appended to, so the log is complete whenever the process ends.
  const tunesafe::UniqueHandle log(CreateFileW(Config().log_path.c_str(), FILE_APPEND_DATA,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (log.Get() == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(log.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

}  // namespace itunes_standin
