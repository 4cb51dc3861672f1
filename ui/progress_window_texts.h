// The progress window's own texts, once; progress_window_texts.cpp holds them as Japanese and the
// compiler writes them in code page 932. Its first status is the scan's (core/core_texts.h), its
// close button's texts are the main window's (ui/main_window_texts.h).
#pragma once

namespace tunesafe::progress_window_texts {

extern const char kMusicCaption[];
extern const char kMovieCaption[];
extern const char kStoppingStatus[];

}  // namespace tunesafe::progress_window_texts
