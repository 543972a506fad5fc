// A windowed control that draws itself. What it shows is its surface, a picture the control
// composes (a Bitmap as a rule), drawn at the control's top-left at 1:1 and clipped to the
// control. Where the surface is transparent or does not reach, whatever lies behind the
// control shows; the mouse is taken on the whole rectangle all the same.
#pragma once

#include <string>

#include "ui/control.h"

namespace ui {

class UserControl : public Control {
  public:
    explicit UserControl(std::string name = {})
        : Control(ControlKind::UserControl, std::move(name)) {}
    // A copy has the properties but shows nothing until it draws.
    UserControl(const UserControl& o) : Control(o) {}

    const Picture& surface() const { return surface_; }

  protected:
    void setSurface(const Picture& p) {
        if (!(surface_ == p)) {
            surface_ = p;
            markChanged();
        }
    }

  private:
    Picture surface_;
};

}  // namespace ui
