// Compiled with -fexec-charset=CP932: every literal here becomes Shift-JIS bytes.
#include "ui/progress_window_texts.h"

namespace tunesafe::progress_window_texts {

const char kMusicCaption[] = "ミュージックファイル数-";
const char kMovieCaption[] = "ムービーファイル数-";
const char kStoppingStatus[] = "中止しています...";

}  // namespace tunesafe::progress_window_texts
