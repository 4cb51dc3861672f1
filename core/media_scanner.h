// The scan: locates the device, walks iPod_Control and fills the media table.
#pragma once

#include <cstdint>

#include "core/core_texts.h"
#include "core/device_locator.h"
#include "core/media_table.h"
#include "core/ports.h"

namespace tunesafe {

class MediaScanner {
 public:
  MediaScanner(DeviceLocator& locator, MediaTable& table, DirectoryLister& lister,
               ProgressSink& progress, MainFields& fields, Alerts& alerts,
               const CodePage& code_page);
  // Button12Click: the whole scan. An error raised while walking closes the progress
  // window, keeps the rows found so far and is thrown on to the caller. Folders and media
  // files that no name opens are skipped; when there were any, the scan ends with a beep and
  // a message that says how many.
  void ScanMedia();

 private:
  // The progress window shown with the scan's status and both counters at zero in red; the
  // table emptied.
  void BeginScan();
  // The table sealed, the count text and the start button set, the progress window closed;
  // then the beep and message about `unnamed` entries, if there were any.
  void EndScan(std::int64_t unnamed);

  DeviceLocator& locator_;
  MediaTable& table_;
  DirectoryLister& lister_;
  ProgressSink& progress_;
  MainFields& fields_;
  Alerts& alerts_;
  const CodePage& code_page_;
};

}  // namespace tunesafe
