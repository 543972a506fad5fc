// Checks on windows and panels drawn off-screen: what lies outside a window, and whether a
// background is plain (no drawn text or decoration) under a control that prints there.
#pragma once

#include <QImage>
#include <QRect>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/control.h"

namespace screens {

// The visible children of `box` that reach outside [0, width) x [0, height), as
// "Name(Index) left,top right,bottom".
inline std::vector<std::string> outside(const ui::Container& box, double width, double height) {
    std::vector<std::string> out;
    for (const ui::Control* c : box.children()) {
        if (!c->Visible)
            continue;
        const double l = c->Left, t = c->Top, r = l + c->Width, b = t + c->Height;
        if (l < 0 || t < 0 || r > width || b > height)
            out.push_back(c->Name + "(" + std::to_string(c->Index) + ") " +
                          std::to_string(static_cast<int>(l)) + "," +
                          std::to_string(static_cast<int>(t)) + " " +
                          std::to_string(static_cast<int>(r)) + "," +
                          std::to_string(static_cast<int>(b)));
    }
    return out;
}

inline QRect rectOf(const ui::Control& c) {
    return QRect(static_cast<int>(c.Left), static_cast<int>(c.Top), static_cast<int>(c.Width),
                 static_cast<int>(c.Height));
}

// Whether every pixel row of `r` in `img` is one colour, give or take `tolerance` per channel:
// a background that only shades from top to bottom there, with nothing written across it.
inline bool plainRows(const QImage& img, QRect r, int tolerance) {
    r = r.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb first = img.pixel(r.left(), y);
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (std::abs(qRed(p) - qRed(first)) > tolerance ||
                std::abs(qGreen(p) - qGreen(first)) > tolerance ||
                std::abs(qBlue(p) - qBlue(first)) > tolerance)
                return false;
        }
    }
    return true;
}

}  // namespace screens
