// What a canvas's lightweight controls (images, labels, shapes) looked like when it was last
// brought up to date, and the part of it a change of them touches: the canvas repaints only
// that part.
#pragma once

#include <QRect>
#include <QRegion>
#include <cstdint>
#include <vector>

#include "ui/control.h"

namespace host {

struct DrawnControl {
    const ui::Control* control = nullptr;
    std::uint64_t revision = 0;
    QRect rect;
    bool visible = false;
};

// The lightweight controls of `box`, in the order they are painted.
std::vector<DrawnControl> drawnControls(const ui::Container& box);

// Where the canvas's pixels may differ between `before` and `after`: the old and the new
// rectangle of every control added, removed, changed, or moved in the paint order (those
// outside the longest run of controls that kept their order). Hidden controls cover nothing.
QRegion changedArea(const std::vector<DrawnControl>& before,
                    const std::vector<DrawnControl>& after);

}  // namespace host
