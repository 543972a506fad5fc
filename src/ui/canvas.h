// What the program has drawn onto a form or a picture box: a list of drawing operations kept
// until the surface is cleared. The host replays them beneath the surface's controls, so the
// drawing stays on screen however often the window is covered, minimised and restored.
#pragma once

#include <vector>

#include "ui/picture.h"

namespace ui {

// A rectangle in pixels.
struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// One drawing operation: the source rectangle of a picture copied onto the destination
// rectangle, stretched where the sizes differ.
struct CanvasOp {
    Picture picture;
    Rect dest;    // on the surface
    Rect source;  // in the picture
    bool operator==(const CanvasOp&) const = default;
};

class Canvas {
  public:
    Canvas() = default;
    Canvas(const Canvas&) = default;
    Canvas& operator=(const Canvas&) = delete;
    virtual ~Canvas() = default;

    // Draws picture's rectangle (x2, y2, width2, height2) into (x1, y1, width1, height1); a
    // negative source width or height means the picture's own. Nothing is kept for a null
    // picture or an empty rectangle.
    void PaintPicture(const Picture& picture, double x1, double y1, double width1, double height1,
                      double x2 = 0, double y2 = 0, double width2 = -1, double height2 = -1);
    // Forgets everything drawn.
    void Cls();

    // The operations in the order they were drawn.
    const std::vector<CanvasOp>& drawing() const { return ops_; }

  protected:
    // Something was drawn or the drawing was cleared.
    virtual void drawingChanged() {}

  private:
    std::vector<CanvasOp> ops_;
};

}  // namespace ui
