// Checks on windows and panels drawn off-screen: what a window loses of its controls, and
// whether a background is plain (no drawn text or decoration) under a control that prints
// there.
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/renderer.h"
#include "ui/control.h"
#include "ui/form.h"

namespace screens {

// What a window or panel loses of its controls: the visible children of `box` that lie wholly
// outside [0, width) x [0, height), or that show something in the part of them it clips, as
// "Name(Index) left,top right,bottom". A control that only overhangs with nothing drawn there
// (a click area past the edge, the empty lines of a label) is clipped unseen and passes: each
// overhanging control is drawn with the box enlarged to hold it, shown and hidden, and the two
// pictures are compared past the edge.
template <class Box>  // a form or a picture box
std::vector<std::string> outside(host::Renderer& renderer, Box& box, double width, double height) {
    const auto drawn = [&] {
        renderer.sync();
        QWidget* w = renderer.widgetOf(box);
        if (!w) {
            if (const auto* form = dynamic_cast<const ui::Form*>(&box))
                w = renderer.window(*form);
        }
        return w ? w->grab().toImage().convertToFormat(QImage::Format_ARGB32) : QImage();
    };
    std::vector<std::string> out;
    for (ui::Control* c : box.children()) {
        if (!c->Visible)
            continue;
        const double l = c->Left, t = c->Top, r = l + c->Width, b = t + c->Height;
        if (l >= 0 && t >= 0 && r <= width && b <= height)
            continue;
        bool lost = r <= 0 || b <= 0 || l >= width || t >= height;
        if (!lost && l >= 0 && t >= 0) {
            const double boxWidth = box.Width, boxHeight = box.Height;
            box.Width = std::max(boxWidth, std::ceil(r));
            box.Height = std::max(boxHeight, std::ceil(b));
            const QImage shown = drawn();
            c->Visible = false;
            const QImage hidden = drawn();
            c->Visible = true;
            box.Width = boxWidth;
            box.Height = boxHeight;
            renderer.sync();
            lost = shown.isNull() || shown.size() != hidden.size();
            for (int y = 0; !lost && y < shown.height(); ++y)
                for (int x = 0; !lost && x < shown.width(); ++x)
                    lost = (x >= width || y >= height) && shown.pixel(x, y) != hidden.pixel(x, y);
        } else {
            lost = true;  // past the top or left edge: the box cannot grow that way
        }
        if (lost)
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
