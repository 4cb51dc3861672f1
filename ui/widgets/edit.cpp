/*
 * Wraps a read-only, auto-scrolling EDIT child window with a sunken edge. font_ is declared before
 * window_, so the window is created with a font that already exists. The parent's control-colour
 * message is answered with the stored text colour on the system window colour and brush.
 */
#include "ui/widgets/edit.h"

#include <vector>

namespace tunesafe::widgets {

Edit::Edit(Container& parent, const EditArgs& args)
    : font_(MakeFont(args.font)),
      window_("EDIT", WS_EX_CLIENTEDGE,
              WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | ES_READONLY | ES_AUTOHSCROLL, args.text,
              args.bounds, parent.Handle(), font_.Get()),
      text_colour_(args.font.colour),
      hint_(args.hint) {}

std::string Edit::Text() const {
  const int length = GetWindowTextLengthA(window_.Get());
  std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
  GetWindowTextA(window_.Get(), buffer.data(), length + 1);
  return std::string(buffer.data());
}

void Edit::SetText(const std::string& text) { SetWindowTextA(window_.Get(), text.c_str()); }

HBRUSH Edit::OnParentCtlColor(HDC dc) {
  SetTextColor(dc, text_colour_);
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  return GetSysColorBrush(COLOR_WINDOW);
}

}  // namespace tunesafe::widgets
