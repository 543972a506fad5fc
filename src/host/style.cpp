#include "host/style.h"

#include <cmath>

namespace host {

QFont qtFont(const ui::Font& f) {
    QFont q;
    if (f.Name.empty() || f.Name == "宋体" || f.Name == "MS Sans Serif") {
        q.setFamily(kCjkFamily);
    } else {
        q.setFamilies({QString::fromStdString(f.Name), kCjkFamily});
    }
    q.setPixelSize(std::max(1, px(f.Size * 96.0 / 72.0)));
    q.setBold(f.Bold);
    q.setItalic(f.Italic);
    q.setUnderline(f.Underline);
    return q;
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
