// The model's fonts, colours and coordinates in Qt terms.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <string>

#include "ui/control.h"

namespace host {

// The installed CJK font that stands in for "宋体" and "MS Sans Serif".
inline constexpr const char* kCjkFamily = "WenQuanYi Micro Hei";

// Sizes are points at the 96 dots per inch the layouts were drawn for, so text keeps its
// pixel size whatever the screen's resolution.
QFont qtFont(const platform::FontSpec& f);
QFont qtFont(const ui::Font& f);
// From 0x00BBGGRR.
QColor qtColor(ui::Color c);
// Model pixels are doubles; they are drawn rounded half to even.
int px(double v);
QRect rectOf(const ui::Control& c);
// Text from the model, with Windows line breaks made plain ones.
QString qtText(const std::string& utf8);

}  // namespace host
