// Message boxes and the screen on Qt.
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

}  // namespace host
