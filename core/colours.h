// The program's colours, once: numbers with blue in the high byte (0x00BBGGRR), the layout of a
// Win32 COLORREF, so a Colour can be handed to GDI as it is. MakeColour says what each one is.
#pragma once

#include <cstdint>

namespace tunesafe {

using Colour = std::uint32_t;

constexpr Colour MakeColour(int red, int green, int blue) {
  return static_cast<Colour>(red & 0xFF) | (static_cast<Colour>(green & 0xFF) << 8) |
         (static_cast<Colour>(blue & 0xFF) << 16);
}
constexpr int RedOf(Colour c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Colour c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Colour c) { return static_cast<int>((c >> 16) & 0xFF); }

constexpr Colour kClBlack = MakeColour(0, 0, 0);
constexpr Colour kClMaroon = MakeColour(128, 0, 0);
constexpr Colour kClGray = MakeColour(128, 128, 128);
constexpr Colour kClSilver = MakeColour(192, 192, 192);
constexpr Colour kClRed = MakeColour(255, 0, 0);
constexpr Colour kClYellow = MakeColour(255, 255, 0);
constexpr Colour kClBlue = MakeColour(0, 0, 255);
constexpr Colour kClWhite = MakeColour(255, 255, 255);
// The light red of the window buttons at rest.
constexpr Colour kLightRed = MakeColour(255, 60, 60);
// The dark grey of the texts on the white body and the panels.
constexpr Colour kDarkText = MakeColour(70, 70, 70);
// The pale cream of the panels and of the progress window's background.
constexpr Colour kPaleCream = MakeColour(255, 255, 230);

static_assert(kClMaroon == 0x000080 && kClRed == 0x0000FF && kClBlue == 0xFF0000);
static_assert(kLightRed == 3947775 && kDarkText == 4605510 && kPaleCream == 15138815);

}  // namespace tunesafe
