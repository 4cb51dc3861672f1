// Every place of the two windows and their controls: left, top, width, height, a control's in
// its parent's coordinates (its panel's, or the window's client area), a window's on the
// screen. The scenario tests, the visual tests and the demo compute every point, crop box and
// expected pixel from this file through scripts/lib/layout.sh, which reads it line by line: keep
// one place a line, written as below, and name a control's panel in its comment as
// "in kMainPanel1". Moving a control here moves it in the window and in every test.
#pragma once

#include "ui/widgets/window.h"

namespace layout {

// The main window: its first place, before the settings file moves it, and its size.
constexpr tunesafe::widgets::Bounds kMainForm1{20, 20, 326, 313};
// Drawn on the window's surface, in drawing order.
constexpr tunesafe::widgets::Bounds kMainShape9{0, 0, 326, 25};     // the red title strip
constexpr tunesafe::widgets::Bounds kMainShape0{0, 23, 326, 290};   // the white body
constexpr tunesafe::widgets::Bounds kMainLabel1{8, 6, 112, 14};     // the title
constexpr tunesafe::widgets::Bounds kMainShape1{8, 100, 312, 108};  // Panel1's shadow
constexpr tunesafe::widgets::Bounds kMainShape3{8, 216, 312, 88};   // Panel3's shadow
// The window buttons.
constexpr tunesafe::widgets::Bounds kMainPanel0{216, 2, 104, 20};
constexpr tunesafe::widgets::Bounds kMainButton4{0, 0, 40, 20};   // "info.", in kMainPanel0
constexpr tunesafe::widgets::Bounds kMainButton3{44, 0, 20, 20};  // "?", in kMainPanel0
constexpr tunesafe::widgets::Bounds kMainButton2{64, 0, 20, 20};  // "_", in kMainPanel0
constexpr tunesafe::widgets::Bounds kMainButton1{84, 0, 20, 20};  // "×", in kMainPanel0
// The set-up instructions and the link that opens iTunes.
constexpr tunesafe::widgets::Bounds kMainLabel0_2{16, 68, 300, 25};
constexpr tunesafe::widgets::Bounds kMainLabel0_1{12, 36, 125, 11};
constexpr tunesafe::widgets::Bounds kMainLabel2{16, 52, 260, 11};
constexpr tunesafe::widgets::Bounds kMainPanel2{252, 32, 66, 12};
constexpr tunesafe::widgets::Bounds kMainButton13{0, 0, 66, 12};  // the link, in kMainPanel2
// The status panel: device and scope.
constexpr tunesafe::widgets::Bounds kMainPanel1{6, 98, 312, 108};
constexpr tunesafe::widgets::Bounds kMainL0_01{57, 12, 55, 11};           // in kMainPanel1
constexpr tunesafe::widgets::Bounds kMainL0_02{7, 32, 105, 11};           // in kMainPanel1
constexpr tunesafe::widgets::Bounds kMainShadowLabel1{19, 56, 93, 11};    // in kMainPanel1
constexpr tunesafe::widgets::Bounds kMainButton12{260, 8, 40, 20};        // 更新, in kMainPanel1
constexpr tunesafe::widgets::Bounds kMainRadioButton1{116, 52, 130, 17};  // in kMainPanel1
constexpr tunesafe::widgets::Bounds kMainRadioButton2{116, 68, 130, 17};  // in kMainPanel1
constexpr tunesafe::widgets::Bounds kMainRadioButton3{116, 84, 130, 17};  // in kMainPanel1
constexpr tunesafe::widgets::Bounds kMainC0_01{116, 8, 140, 19};          // drive, in kMainPanel1
constexpr tunesafe::widgets::Bounds kMainC0_02{116, 28, 140, 19};         // count, in kMainPanel1
// The start panel.
constexpr tunesafe::widgets::Bounds kMainPanel3{6, 214, 312, 88};
constexpr tunesafe::widgets::Bounds kMainButton10{36, 12, 240, 40};  // start, in kMainPanel3
constexpr tunesafe::widgets::Bounds kMainLabel3{20, 60, 276, 21};    // warning, in kMainPanel3

// The progress window: its place until it is first shown over the main window, and its size.
constexpr tunesafe::widgets::Bounds kProgressForm1{495, 221, 401, 73};
constexpr tunesafe::widgets::Bounds kProgressShape0{0, 0, 400, 72};           // the cream ground
constexpr tunesafe::widgets::Bounds kProgressLabel1{8, 28, 120, 11};          // music
constexpr tunesafe::widgets::Bounds kProgressLabel2{21, 48, 107, 11};         // movies
constexpr tunesafe::widgets::Bounds kProgressLabel0{18, 8, 125, 12};          // the status line
constexpr tunesafe::widgets::Bounds kProgressProgressBar1{132, 28, 260, 15};  // music
constexpr tunesafe::widgets::Bounds kProgressProgressBar2{132, 48, 260, 15};  // movies
constexpr tunesafe::widgets::Bounds kProgressPanel1{376, 4, 20, 20};
constexpr tunesafe::widgets::Bounds kProgressButton1{0, 0, 20, 20};  // "×", in kProgressPanel1

}  // namespace layout
