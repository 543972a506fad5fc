// One QApplication for the host tests, on the off-screen platform unless another is asked for.
#pragma once

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <vector>

#include "platform/toolkit_runtime.h"
#include "ui/picture.h"

namespace hosttest {

inline QApplication& app() {
    static QApplication* instance = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "host_tests";
        static char* argv[] = {name, nullptr};
        // Where XDG_RUNTIME_DIR is not set, Qt starts with a throwaway runtime folder of ours.
        const platform::ToolkitRuntimeFolder runtimeFolder;
        return new QApplication(argc, argv);
    }();
    return *instance;
}

// A picture of one colour, encoded by Qt in `format` ("PNG" or "BMP").
inline ui::Picture solidPicture(int w, int h, QColor color, const char* format = "PNG") {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(color);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return ui::pictureFromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

// A 1 x 1 GIF of the given colour (Qt reads GIF but cannot write it).
inline ui::Picture gifPixel(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return ui::pictureFromBytes({'G',  'I', 'F',  '8',  '9', 'a', 1, 0, 1, 0,
                                 0x80, 0,   0,                   // screen, 2-colour table
                                 r,    g,   b,    0,    0,   0,  // palette
                                 0x2C, 0,   0,    0,    0,   1,   0, 1, 0, 0,  // image descriptor
                                 2,    2,   0x44, 0x01, 0,                     // LZW: clear, 0, end
                                 0x3B});
}

}  // namespace hosttest
