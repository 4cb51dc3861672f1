// Compiled with -fexec-charset=CP932: the face name becomes Shift-JIS bytes.
#include "ui/widgets/font.h"

namespace tunesafe::widgets {

const char kFaceMsPGothic[] = "ＭＳ Ｐゴシック";

}  // namespace tunesafe::widgets
