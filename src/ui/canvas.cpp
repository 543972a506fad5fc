/*
 * Records each picture copy as an operation and calls drawingChanged whenever the list changes;
 * Cls on an empty list notifies nothing.
 */
#include "ui/canvas.h"

namespace ui {

void Canvas::PaintPicture(const Picture& picture, double x1, double y1, double width1,
                          double height1, double x2, double y2, double width2, double height2) {
    if (picture.isNull())
        return;
    if (width2 < 0)
        width2 = picture.width;
    if (height2 < 0)
        height2 = picture.height;
    // This also drops NaN sizes, since every comparison with NaN is false.
    if (!(width1 > 0 && height1 > 0 && width2 > 0 && height2 > 0))
        return;
    ops_.push_back({picture, {x1, y1, width1, height1}, {x2, y2, width2, height2}});
    drawingChanged();
}

void Canvas::Cls() {
    if (ops_.empty())
        return;
    ops_.clear();
    drawingChanged();
}

}  // namespace ui
