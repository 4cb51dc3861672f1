/*
 * Draws a container's surface off-screen and copies it to the screen, and dispatches pointer,
 * timer and child-window messages to its controls. Each GraphicControl adds itself to its parent's
 * graphics_ when it is built and leaves it through Forget when it is destroyed, so hovered_,
 * pressed_ and hinted_ do not outlive their control. A paint runs OnPaint, then Buffer, then
 * PaintSurface, then CopyTo. Hit tests walk graphics_ backwards, so the last-created control,
 * drawn on top, wins. Child controls with their own windows are found by handle for command and
 * control-colour messages.
 */
#include "ui/widgets/container.h"

#include <algorithm>

#include "ui/widgets/app_hint.h"
#include "ui/widgets/gdi.h"

namespace tunesafe::widgets {

GraphicControl::GraphicControl(Container& parent, const Bounds& bounds)
    : parent_(parent), bounds_(bounds) {
  parent_.graphics_.push_back(this);
}

GraphicControl::~GraphicControl() { parent_.Forget(this); }

// Invalidating before and after the move marks both the old and the new area, so the old place
// gets repainted too.
void GraphicControl::SetPlace(const Bounds& bounds) {
  Invalidate();
  bounds_ = bounds;
  Invalidate();
}

void GraphicControl::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  Invalidate();
}

// Nothing is marked while the parent has no window.
void GraphicControl::Invalidate() const {
  if (!parent_.Handle()) return;
  RECT area = DrawnArea();
  InvalidateRect(parent_.Handle(), &area, FALSE);
}

void GraphicControl::RepaintNow() const { parent_.RepaintNow(DrawnArea()); }

Container::~Container() {
  // Controls go before the window; their destructors still find graphics_ alive.
  children_.clear();
}

void Container::SetBackgroundColour(Colour colour) {
  colour_ = colour;
  if (Handle()) InvalidateRect(Handle(), nullptr, FALSE);
}

void Container::PaintSurface(HDC dc, const RECT& area) const {
  RECT client{};
  GetClientRect(Handle(), &client);
  FillColour(dc, area, colour_);
  PaintDecoration(dc, client);
  // Each visible control whose drawn area meets the dirty area is painted whole at its bounds; the
  // clip set by OnPaint keeps pixels outside the dirty area unchanged.
  for (const GraphicControl* control : graphics_) {
    RECT drawn = control->DrawnArea();
    RECT overlap{};
    if (control->Visible() && IntersectRect(&overlap, &drawn, &area)) {
      control->Paint(dc, control->BoundsRect());
    }
  }
}

HDC Container::Buffer(HDC screen) {
  RECT client{};
  GetClientRect(Handle(), &client);
  KeepOffscreen(buffer_, screen, client);
  return buffer_->Get();
}

void Container::RepaintNow(const RECT& area) {
  if (!Handle() || IsRectEmpty(&area)) return;
  WindowDc screen(Handle());
  OnPaint(screen.Get(), area);
}

void Container::OnPaint(HDC dc, const RECT& dirty) {
  if (IsRectEmpty(&dirty)) return;
  HDC buffer = Buffer(dc);
  // Saving and restoring the state drops the clip again, so the kept buffer starts unclipped at
  // the next paint.
  const int saved = SaveDC(buffer);
  IntersectClipRect(buffer, dirty.left, dirty.top, dirty.right, dirty.bottom);
  PaintSurface(buffer, dirty);
  RestoreDC(buffer, saved);
  // Only the dirty part goes to the screen.
  buffer_->CopyTo(dc, dirty);
}

void Container::OnTimer(UINT_PTR id) {
  for (GraphicControl* control : graphics_) {
    // The first control that claims the id ends the search.
    if (control->Timer(id)) return;
  }
}

GraphicControl* Container::GraphicAt(POINT point) const {
  // Reverse order finds the topmost control first.
  for (auto it = graphics_.rbegin(); it != graphics_.rend(); ++it) {
    RECT bounds = (*it)->BoundsRect();
    if ((*it)->Visible() && PtInRect(&bounds, point)) return *it;
  }
  return nullptr;
}

void Container::SetHovered(GraphicControl* control) {
  if (hovered_ == control) return;
  GraphicControl* left = hovered_;
  // The old control gets its leave only after hovered_ already names the new one.
  hovered_ = control;
  if (left) left->MouseLeave();
}

void Container::SetHinted(GraphicControl* control, POINT point) {
  AppHint* hint = AppHint::Current();
  // The hint is withdrawn only when the pointer leaves hinted controls altogether; moving from one
  // hinted control to another just reports the new one through PointerOver.
  if (hinted_ != control && hinted_ && !control && hint) hint->PointerGone(hinted_);
  hinted_ = control;
  if (hinted_ && hint) {
    ClientToScreen(Handle(), &point);
    hint->PointerOver(hinted_, hinted_->Hint(), point);
  }
}

void Container::OnMouseMove(POINT point) {
  // A leave notification is requested once per entry; OnMouseLeave clears the flag so the next
  // move asks again.
  if (!tracking_leave_) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, Handle(), 0};
    tracking_leave_ = TrackMouseEvent(&track) != FALSE;
  }
  GraphicControl* over = GraphicAt(point);
  // Hover needs an interactive, enabled control, but a hint follows any visible control with a
  // non-empty hint, disabled ones included.
  bool takes_pointer = over && over->Interactive() && over->Enabled();
  SetHovered(takes_pointer ? over : nullptr);
  if (hovered_) hovered_->MouseMove(point);
  SetHinted(over && !over->Hint().empty() ? over : nullptr, point);
}

void Container::OnMouseLeave() {
  tracking_leave_ = false;
  if (GetCapture() == Handle()) return;  // a press in progress keeps its button
  SetHovered(nullptr);
  SetHinted(nullptr, POINT{0, 0});
}

void Container::ForgetPointer() {
  pressed_ = nullptr;
  if (GetCapture() == Handle()) ReleaseCapture();
  SetHovered(nullptr);
  SetHinted(nullptr, POINT{0, 0});
  // Child containers with their own windows forget the pointer as well.
  for (const auto& child : children_) {
    if (auto* container = dynamic_cast<Container*>(child.get())) container->ForgetPointer();
  }
}

void Container::OnLButtonDown(POINT point) {
  if (AppHint* hint = AppHint::Current()) hint->Cancel();
  GraphicControl* over = GraphicAt(point);
  if (over && over->Interactive() && over->Enabled()) {
    pressed_ = over;
    // Capture sends the button-up here even when it is released outside the window.
    SetCapture(Handle());
  }
}

void Container::OnLButtonUp(POINT point) {
  // The press is taken and cleared before Click, so a handler that changes the controls finds no
  // pending press.
  GraphicControl* pressed = pressed_;
  pressed_ = nullptr;
  if (GetCapture() == Handle()) ReleaseCapture();
  RECT client{};
  GetClientRect(Handle(), &client);
  if (!PtInRect(&client, point)) OnMouseLeave();  // released outside: no leave comes later
  if (!pressed) return;
  RECT bounds = pressed->BoundsRect();
  // A click counts only when the release lands inside the pressed control while it is still
  // enabled and visible.
  if (pressed->Enabled() && pressed->Visible() && PtInRect(&bounds, point)) pressed->Click();
}

bool Container::OnSetCursor(WORD hit_test) {
  if (hit_test != HTCLIENT) return false;
  POINT point{};
  GetCursorPos(&point);
  ScreenToClient(Handle(), &point);
  GraphicControl* over = GraphicAt(point);
  // False leaves the cursor to the default handling.
  if (!over || !over->HandCursor()) return false;
  SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND)));
  return true;
}

Control* Container::ChildOf(HWND window) const {
  for (const auto& child : children_) {
    if (child->Handle() == window) return child.get();
  }
  return nullptr;
}

void Container::OnCommand(HWND child, WORD code) {
  if (Control* control = ChildOf(child)) control->OnParentCommand(code);
}

HBRUSH Container::OnCtlColor(HDC dc, HWND child) {
  Control* control = ChildOf(child);
  return control ? control->OnParentCtlColor(dc) : nullptr;
}

void Container::Forget(const GraphicControl* control) {
  // Clearing every pointer that names the control keeps later events off a destroyed control.
  graphics_.erase(std::remove(graphics_.begin(), graphics_.end(), control), graphics_.end());
  if (hovered_ == control) hovered_ = nullptr;
  if (pressed_ == control) pressed_ = nullptr;
  if (hinted_ == control) {
    hinted_ = nullptr;
    if (AppHint* hint = AppHint::Current()) hint->PointerGone(control);
  }
}

}  // namespace tunesafe::widgets
