/*
 * Keeps a control's caption. On a change it invalidates the old place, lets the derived class
 * resize, then invalidates the new place, so a shrinking control also clears what it no longer
 * covers.
 */
#include "ui/widgets/text_control.h"

#include <utility>

namespace tunesafe::widgets {

TextControl::TextControl(Container& parent, const Bounds& bounds, std::string caption)
    : GraphicControl(parent, bounds), caption_(std::move(caption)) {}

void TextControl::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  Invalidate();
  AdjustSize();
  Invalidate();
}

}  // namespace tunesafe::widgets
