// Every text of the main window, once: captions, labels and hints. main_window_texts.cpp holds
// them as Japanese; the compiler writes them in code page 932 (-fexec-charset=CP932), so each is
// Shift-JIS bytes here. Each hint begins with a blank, which spaces it from the hint window's
// left edge. The window's title is the application title (core/core_texts.h).
#pragma once

namespace tunesafe::main_window_texts {

extern const char kTitleLabel[];
extern const char kSetupHeading[];
extern const char kSetupDiskMode[];
extern const char kSetupCopyFiles[];
extern const char kDriveCaption[];
extern const char kCountCaption[];
extern const char kScopeCaption[];
extern const char kRefreshCaption[];
extern const char kRefreshHint[];
extern const char kScopeBoth[];
extern const char kScopeMusic[];
extern const char kScopeMovies[];
extern const char kStartCaption[];
extern const char kStartHint[];
extern const char kWarning[];
extern const char kITunesCaption[];
extern const char kITunesHint[];

// The window buttons' captions and hints; the progress window's close button shares the main
// window's.
extern const char kInfoCaption[];
extern const char kInfoHint[];
extern const char kGuideCaption[];
extern const char kGuideHint[];
extern const char kMinimiseCaption[];
extern const char kMinimiseHint[];
extern const char kCloseCaption[];
extern const char kCloseHint[];

}  // namespace tunesafe::main_window_texts
