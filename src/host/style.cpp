/*
 * Turns the model's font specs, 0x00BBGGRR colours, double coordinates and Windows-style text into
 * Qt values. Every pixel value goes through px(), which rounds half to even and clamps to
 * ±1000000, so font sizes and control rectangles share one rounding.
 */
#include "host/style.h"

#include <cmath>

namespace host {

QFont qtFont(const platform::FontSpec& f) {
    QFont q;
    if (f.name.empty() || f.name == "宋体" || f.name == "MS Sans Serif") {
        q.setFamily(kCjkFamily);
    } else {
        q.setFamilies({QString::fromStdString(f.name), kCjkFamily});
    }
    // Points become pixels at 96 dpi: a size of 9 gives 9 × 96 / 72 = 12 pixels, and a size of
    // zero or below still gives 1.
    q.setPixelSize(std::max(1, px(f.size * 96.0 / 72.0)));
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    return q;
}

QFont qtFont(const ui::Font& f) {
    return qtFont(f.spec());
}

QColor qtColor(ui::Color c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

int px(double v) {
    if (!std::isfinite(v))
        return 0;
    double r = std::nearbyint(v);  // the default rounding mode: half to even
    if (r > 1e6)
        return 1000000;
    if (r < -1e6)
        return -1000000;
    return static_cast<int>(r);
}

QRect rectOf(const ui::Control& c) {
    return QRect(px(c.Left), px(c.Top), std::max(0, px(c.Width)), std::max(0, px(c.Height)));
}

QString qtText(const std::string& utf8) {
    QString s = QString::fromStdString(utf8);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

}  // namespace host
