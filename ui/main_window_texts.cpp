// Compiled with -fexec-charset=CP932: every literal here becomes Shift-JIS bytes.
#include "ui/main_window_texts.h"

namespace tunesafe::main_window_texts {

// Each array is sized by its literal's CP932 bytes plus the terminating zero, so most Japanese
// characters take two bytes of that size.
const char kTitleLabel[] = "◆ 音★箱 ver.2.5";
const char kSetupHeading[] = "【ご使用前の iTunes 設定】";
const char kSetupDiskMode[] = "●iPodを｢ディスクとして使用する｣にチェックしてください。";
// Adjacent literals join into one string at compile time, so this is a single array with one
// terminating zero.
const char kSetupCopyFiles[] =
    "●編集⇒設定⇒詳細タブより「ライブラリへの追加時にファイルを [iTunes Music] "
    "フォルダにコピーする」にチェックしてください。";
const char kDriveCaption[] = "iPod接続-";
const char kCountCaption[] = "バックアップ対象数-";
const char kScopeCaption[] = "バックアップ対象-";
const char kRefreshCaption[] = "更新";
const char kRefreshHint[] = " iPod接続の更新";
const char kScopeBoth[] = "ミュージック＋ムービー";
const char kScopeMusic[] = "ミュージックのみ";
const char kScopeMovies[] = "ムービーのみ";
const char kStartCaption[] = "PC(iTunes) へバックアップ開始";
const char kStartHint[] = " バックアップ開始";
const char kWarning[] =
    "※バックアップ中は PCからiPodを取り外したり、iTunesの操作を行なわないでください。";
const char kITunesCaption[] = "iTunesを開く";
const char kITunesHint[] = " iTunesを開く";

const char kInfoCaption[] = "info.";
const char kInfoHint[] = " ソフトウェア情報";
const char kGuideCaption[] = "?";
const char kGuideHint[] = " ユーザーズガイド";
const char kMinimiseCaption[] = "_";
const char kMinimiseHint[] = " 最小化";
// The full-width "×" is two bytes in CP932, so this array is three bytes with its terminating
// zero.
const char kCloseCaption[] = "×";
const char kCloseHint[] = " 閉じる";

}  // namespace tunesafe::main_window_texts
