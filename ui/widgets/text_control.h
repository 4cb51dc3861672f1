// A graphic control that shows one caption (Label, ShadowLabel): a new caption repaints the
// area the old one covered, sizes the control to the new text where the control sizes itself,
// and paints the area it covers now.
#pragma once

#include <string>

#include "ui/widgets/container.h"

namespace tunesafe::widgets {

class TextControl : public GraphicControl {
 public:
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

 protected:
  TextControl(Container& parent, const Bounds& bounds, std::string caption);

  // Sizes the control to its caption, where it sizes itself. SetCaption calls it; the derived
  // class calls it once for the first caption, when it is fully made.
  virtual void AdjustSize() = 0;

 private:
  std::string caption_;
};

}  // namespace tunesafe::widgets
