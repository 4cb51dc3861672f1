// The scan: locates the device, walks iPod_Control and fills the media table.
#pragma once

#include "core/device_locator.h"
#include "core/media_table.h"
#include "core/ports.h"

namespace tunesafe {

// "iPod本体解析中です..." and " ファイル" (the count field's unit after the number).
inline const char kScanningStatus[] =
    "iPod\x96\x7b\x91\xcc\x89\xf0\x90\xcd\x92\x86\x82\xc5\x82\xb7...";
inline const char kFilesUnit[] =
    " \x83t\x83@\x83"
    "C\x83\x8b";

// "名前を読み取れないファイルやフォルダーが" and " 個ありました。これらはバックアップされません。":
// the message after a scan that skipped entries no name opens, around their number.
inline const char kUnnamedBefore[] =
    "\x96\xbc\x91\x4f\x82\xf0\x93\xc7\x82\xdd\x8e\xe6\x82\xea\x82\xc8\x82\xa2\x83\x74\x83\x40\x83"
    "\x43"
    "\x83\x8b\x82\xe2\x83\x74\x83\x48\x83\x8b\x83\x5f\x81\x5b\x82\xaa";
inline const char kUnnamedAfter[] =
    " \x8c\xc2\x82\xa0\x82\xe8\x82\xdc\x82\xb5\x82\xbd\x81\x42\x82\xb1\x82\xea\x82\xe7\x82\xcd\x83"
    "\x6f"
    "\x83\x62\x83\x4e\x83\x41\x83\x62\x83\x76\x82\xb3\x82\xea\x82\xdc\x82\xb9\x82\xf1\x81\x42";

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
  DeviceLocator& locator_;
  MediaTable& table_;
  DirectoryLister& lister_;
  ProgressSink& progress_;
  MainFields& fields_;
  Alerts& alerts_;
  const CodePage& code_page_;
};

}  // namespace tunesafe
