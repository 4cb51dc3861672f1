// The places of the controls that are clicked: by the user, and by the scenario tests and the
// demo, whose click points tests/lib/layout.sh reads from this file (so keep one place a line,
// written as below). Each is left, top, width, height in its parent's coordinates.
#pragma once

#include "ui/widgets/window.h"

namespace layout {

// The main window.
constexpr tunesafe::widgets::Bounds kMainPanel0{216, 2, 104, 20};         // the window buttons
constexpr tunesafe::widgets::Bounds kMainButton1{84, 0, 20, 20};          // "×", in Panel0
constexpr tunesafe::widgets::Bounds kMainPanel1{6, 98, 312, 108};         // device and scope
constexpr tunesafe::widgets::Bounds kMainButton12{260, 8, 40, 20};        // 更新, in Panel1
constexpr tunesafe::widgets::Bounds kMainRadioButton1{116, 52, 130, 17};  // in Panel1
constexpr tunesafe::widgets::Bounds kMainRadioButton2{116, 68, 130, 17};  // in Panel1
constexpr tunesafe::widgets::Bounds kMainRadioButton3{116, 84, 130, 17};  // in Panel1
constexpr tunesafe::widgets::Bounds kMainPanel3{6, 214, 312, 88};         // the start button's
constexpr tunesafe::widgets::Bounds kMainButton10{36, 12, 240, 40};       // start, in Panel3

// The progress window.
constexpr tunesafe::widgets::Bounds kProgressPanel1{376, 4, 20, 20};
constexpr tunesafe::widgets::Bounds kProgressButton1{0, 0, 20, 20};  // "×", in Panel1

}  // namespace layout
