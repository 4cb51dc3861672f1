// The fading buttons' looks by kind: each gives the settings of one kind, to which a window adds
// the place, the caption, the hint and the click.
#pragma once

#include "ui/widgets/fade_button.h"

namespace tunesafe::widgets {

// The caption font of the window buttons and of the progress window's close button.
FontStyle WindowButtonFont();

// A window button ("info.", "?", "_", "×" of the main window): a light red square with a white
// caption that fades to white under the pointer, its caption turning red, and back.
FadeButtonArgs WindowButtonStyle();

// A push button (refresh, start, the progress window's close): red, switching at once to blue
// with a yellow caption under the pointer.
FadeButtonArgs PushButtonStyle(const FontStyle& font);

// A link: its caption on white without a border, blue under the pointer.
FadeButtonArgs LinkStyle(const FontStyle& font);

}  // namespace tunesafe::widgets
