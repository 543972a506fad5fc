// Message boxes, the screen and text measuring on Qt.
#pragma once

#include <functional>

#include "platform/services.h"

class QWidget;

namespace host {

// A modal box with the title, the text as plain text and an OK button. Its own event loop
// keeps timers, sockets and input of other windows running while it is up.
class QtMessageBox : public platform::MessageBox {
  public:
    void show(const std::string& text, const std::string& title) override;
    // The window the box is centred over (the main window); none: the active window.
    std::function<QWidget*()> parent;
};

// The primary screen's size in pixels.
class QtScreen : public platform::Screen {
  public:
    platform::ScreenSize size() const override;
};

// Text measured with Qt's font metrics in the fonts the renderer draws with (qtFont), and
// with the renderer's line breaks (qtText) and word wrap, so a measured size fits the text.
class QtTextMeasure : public platform::TextMeasure {
  public:
    platform::TextSize measure(const std::string& text, const platform::FontSpec& font,
                               int wrapWidth) const override;
};

}  // namespace host
