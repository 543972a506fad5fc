// Paints forms and picture boxes with their lightweight controls, and the controls that draw
// themselves.
#include <QPainter>

#include "host/renderer_impl.h"
#include "ui/user_control.h"

namespace host {

// ---- painting ---------------------------------------------------------------------------------

void Renderer::Impl::paintCanvas(CanvasWidget& w, Node& n, const QRect& area) {
    // The counter and the last painted area are what paintCount and paintedArea report.
    ++n.paints;
    n.painted = area;
    QPainter p(&w);
    ui::Control& self = *n.control;
    const ui::Picture* pic;
    const ui::Canvas* canvas;
    ui::Color back;
    // Only forms (syncForm) and picture boxes (childNode) get a CanvasWidget, so the other branch
    // is the picture box.
    if (self.kind() == ui::ControlKind::Form) {
        auto& f = static_cast<ui::Form&>(self);
        back = f.BackColor;
        pic = &f.picture();
        canvas = &f;
    } else {
        auto& b = static_cast<ui::PictureBox&>(self);
        back = b.BackColor;
        pic = &b.picture();
        canvas = &b;
    }
    // A picture box with BackStyle 0 skips its background fill, matching syncCanvas, which then
    // drops WA_OpaquePaintEvent so the parent shows through.
    const bool transparent = self.kind() == ui::ControlKind::PictureBox &&
                             static_cast<ui::PictureBox&>(self).BackStyle == 0;
    if (!transparent)
        p.fillRect(area, qtColor(back));
    // The persistent picture is drawn unscaled at the origin.
    QPixmap pm = cache.pixmap(*pic);
    if (!pm.isNull())
        p.drawPixmap(0, 0, pm);
    // What the program drew, beneath the controls. The source rectangle is cut out before it
    // is stretched, so no pixel from beyond it is sampled into the destination's edges.
    for (const ui::CanvasOp& op : canvas->drawing()) {
        // The area is grown by one pixel on each side, so an operation whose fractional rectangle
        // only touches it is still drawn.
        if (!QRectF(op.dest.x, op.dest.y, op.dest.width, op.dest.height)
                 .intersects(QRectF(area).adjusted(-1, -1, 1, 1)))
            continue;
        QPixmap src = cache.pixmap(op.picture);
        if (src.isNull())
            continue;
        // The source is rounded outward to whole pixels and clipped to the picture. For example,
        // (-5, 0, 20, 10) on a 100×100 picture becomes (0, 0, 15, 10).
        QRect cut = QRectF(op.source.x, op.source.y, op.source.width, op.source.height)
                        .toAlignedRect()
                        .intersected(src.rect());
        if (cut.isEmpty())
            continue;
        p.drawPixmap(QRectF(op.dest.x, op.dest.y, op.dest.width, op.dest.height), src.copy(cut),
                     QRectF(0, 0, cut.width(), cut.height()));
    }
    // Painting is clipped to the area; what lies outside it need not be drawn at all.
    for (ui::Control* c : self.asContainer()->paintOrder()) {
        // Windowed controls are widgets of their own and paint themselves.
        if (c->Visible && !c->isWindowed() && rectOf(*c).intersects(area))
            paintLightweight(p, *c);
    }
    // The border is drawn last, over the children. The rectangle is shrunk by one pixel so the
    // one-pixel pen stays inside the widget.
    if (self.kind() == ui::ControlKind::PictureBox &&
        static_cast<ui::PictureBox&>(self).BorderStyle != 0) {
        p.setPen(QColor(64, 64, 64));
        p.setBrush(Qt::NoBrush);
        p.drawRect(w.rect().adjusted(0, 0, -1, -1));
    }
}

void Renderer::Impl::paintLightweight(QPainter& p, ui::Control& c) {
    QRect r = rectOf(c);
    if (r.isEmpty())
        return;
    // Save and restore keep the clip, font, pen and brush from reaching the next control.
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    switch (c.kind()) {
        case ui::ControlKind::Image: {
            auto& img = static_cast<ui::Image&>(c);
            QPixmap pm = cache.pixmap(img.picture());
            if (pm.isNull())
                break;
            // Stretch scales the picture to the control's rectangle. Otherwise it is drawn at
            // natural size and cut by the clip.
            if (img.Stretch) {
                p.drawPixmap(r, pm);
            } else {
                p.drawPixmap(r.topLeft(), pm);
            }
            break;
        }
        case ui::ControlKind::Label: {
            auto& l = static_cast<ui::Label&>(c);
            // Only BackStyle 1 fills the background; any other value leaves the label transparent.
            if (l.BackStyle == 1)
                p.fillRect(r, qtColor(l.BackColor));
            int flags = Qt::AlignTop;
            switch (l.Align) {
                case ui::Alignment::Right:
                    flags |= Qt::AlignRight;
                    break;
                case ui::Alignment::Center:
                    flags |= Qt::AlignHCenter;
                    break;
                default:
                    flags |= Qt::AlignLeft;
                    break;
            }
            // Text wraps unless the label sizes itself without WordWrap.
            if (!l.AutoSize || l.WordWrap)
                flags |= Qt::TextWordWrap;
            p.setFont(qtFont(l.Font));
            p.setPen(qtColor(l.ForeColor));
            p.drawText(r, flags, qtText(l.Caption));  // plain text, never markup
            break;
        }
        case ui::ControlKind::Shape: {
            auto& s = static_cast<ui::Shape&>(c);
            // Only FillStyle 0 fills the shape; other values leave the inside unfilled.
            if (s.FillStyle == 0)
                p.fillRect(r, qtColor(s.FillColor));
            if (s.BorderWidth > 0) {
                QPen pen(qtColor(s.BorderColor));
                pen.setWidth(s.BorderWidth);
                pen.setJoinStyle(Qt::MiterJoin);
                p.setPen(pen);
                p.setBrush(Qt::NoBrush);
                // A pen is centred on its path. Insetting by half the width keeps the whole stroke
                // inside r: with width 4, the stroke covers pixels 0 to 4 from each edge.
                const double half = s.BorderWidth / 2.0;
                p.drawRect(QRectF(r).adjusted(half, half, -half, -half));
            }
            break;
        }
        default:
            break;
    }
    p.restore();
}

void SurfaceWidget::paintEvent(QPaintEvent*) {
    // node is null once the node is detached or the renderer is destroyed.
    if (!node || !r_.isLive(node->control))
        return;
    ++node->paints;
    QPixmap pm = r_.cache.pixmap(static_cast<ui::UserControl*>(node->control)->surface());
    if (pm.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, pm);
}

}  // namespace host
