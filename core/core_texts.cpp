// Compiled with -fexec-charset=CP932: every literal here becomes Shift-JIS bytes.
#include "core/core_texts.h"

namespace tunesafe {

// Each character of the title takes two bytes in code page 932, so the array's size counts bytes,
// not characters.
const char kApplicationTitle[] = "音★箱";

// Half-width katakana take one byte each in code page 932, and the leading blank pads the header
// cell.
const char kHeaderFolder[] = " ﾌｫﾙﾀﾞ";
const char kHeaderFile[] = " ﾌｧｲﾙ";

const char kDriveTextPrefix[] = "ドライブ ";
const char kNotConnected[] = "接続されていません";

const char kScanningStatus[] = "iPod本体解析中です...";
// The leading blank sets the unit apart from the number placed before it, as in "12 ファイル".
const char kFilesUnit[] = " ファイル";
const char kUnnamedBefore[] = "名前を読み取れないファイルやフォルダーが";
// This starts with a blank so the count placed between kUnnamedBefore and this part stands apart
// from the text.
const char kUnnamedAfter[] = " 個ありました。これらはバックアップされません。";

const char kCannotWriteSuffix[] = " に書き込めません";

const char kStatusStarting[] = "iTunes 起動中です...";
const char kStatusBackingUp[] = "PC(iTunes)へバックアップ中です...";
const char kStatusPlaylists[] = "プレイリストを復元中です...";
// Adjacent literals join into one array with a single terminator, so no line break separates the
// sentences.
const char kMessageAllDone[] =
    "すべてのファイルをバックアップしました。"
    "もう一度バックアップするには「更新」を押してください。";
const char kMessageNoTool[] =
    "libinsert.exe を起動できませんでした。Tunesafe.exe と同じフォルダーに置いてください。";
const char kMessageNoITunes[] =
    "iTunes に接続できませんでした。iTunes がインストールされているか確認してください。";
const char kMessageLostDuringAdd[] =
    "iTunes がファイルの追加中に応答しなくなりました。"
    "iTunes を起動し直してから「PC(iTunes) へバックアップ開始」を押してください。";
// The doubled backslash is one backslash in the text, and %LOCALAPPDATA% is shown as written, not
// expanded.
const char kMessageRecordNotWritten[] =
    "%LOCALAPPDATA%\\Tunesafe に記録を書き込めませんでした。"
    "このフォルダーに書き込めるようにしてから、もう一度お試しください。";
const char kMessageUnreadable[] =
    "iPod本体から読み取れないデータが含まれていました。iTunesでバックアップ結果をご確認下さい。";
const char kMessageUnknownError[] = "原因が特定できないエラーが生じました。処理を中止します。";
const char kMessageCopySettingOff[] =
    "iTunes の設定で「ライブラリへの追加時にファイルを [iTunes Music] "
    "フォルダにコピーする」にチェックを入れてから、もう一度お試しください。";
// This ends with a blank and kMessageToolFailedAfter starts with one, so the failure count sits
// between spaces.
const char kMessageToolFailedBefore[] = "libinsert.exe が ";
const char kMessageToolFailedAfter[] =
    " 個のファイルで異常終了しました。これらのファイルは iTunes に追加されていないことがあります。"
    "iTunesでバックアップ結果をご確認下さい。";
const char kMessagePlaylistsToolFailed[] =
    "libinsert.exe がプレイリストの復元中に異常終了しました。"
    "もう一度「PC(iTunes) へバックアップ開始」を押すと、プレイリストの復元をやり直します。";
const char kMessageHistoryPending[] =
    "iTunes が一部の曲の再生回数や評価の書き込みを受け付けませんでした。"
    "もう一度「PC(iTunes) へバックアップ開始」を押すと、残りを書き込みます。";
// The same blank framing sets the count of refused files apart from the text on both sides.
const char kMessageFieldsRefusedBefore[] = "iTunes が ";
const char kMessageFieldsRefusedAfter[] =
    " 個のファイルで一部の情報（作曲者、アートワークなど）の書き込みを受け付けませんでした"
    "（読み取り専用のファイルや保護された購入曲など）。"
    "くわしくは %LOCALAPPDATA%\\Tunesafe\\libinsert.log をご覧ください。";
const char kMessageITunesTooOld[] =
    "この iTunes は古すぎるため、バックアップできません。"
    "iTunes 7.7 以降に更新してから、もう一度お試しください。";
const char kMessageDeviceGone[] =
    "iPod が見つかりません。iPod をつなぎ直してから「更新」を押してください。";
// This and the next two export texts end without the folder, which the program appends on a line
// of its own.
const char kMessageExportNotWritable[] =
    "書き出し先のフォルダーに書き込めませんでした。"
    "フォルダーに書き込めるようにしてから、もう一度お試しください。";
const char kMessageExportDiskFull[] =
    "書き出し先のディスクがいっぱいです。空きを作ってから、もう一度お試しください。";
const char kMessageExportNameRefused[] =
    "書き出し先のフォルダーがファイルの名前を受け付けませんでした。"
    "ほかのフォルダーを libinsert.ini で指定してから、もう一度お試しください。";
// Neither part holds empty lines or the path; the program places the folder path and the empty
// lines between the parts.
const char kMessageExportedBefore[] =
    "iPod の曲とプレイリスト、再生回数や評価を次のフォルダーに書き出しました。";
const char kMessageExportedAfter[] =
    "ほかのプレーヤーに取り込むには、プレーヤーの「iTunes ライブラリを読み込む」機能で"
    "このフォルダーの iTunes Library.xml を選ぶか、Playlists フォルダーの .m3u8 を開いてください。";
const char kMessageExportedQuestion[] = "フォルダーを開きますか?";

}  // namespace tunesafe
