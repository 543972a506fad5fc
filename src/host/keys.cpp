/*
 * Translates Qt key and mouse events into the integer codes the model's handlers take: a key code
 * per key, the character a press types, and bit masks for modifiers and buttons. Each function is
 * a pure mapping that gives 0 for anything it does not know.
 */
#include "host/keys.h"

#include <QKeyEvent>

namespace host {

int keyCode(const QKeyEvent& e) {
    const int k = e.key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return k;  // Qt's codes are the upper-case letters
    if (k >= Qt::Key_0 && k <= Qt::Key_9) {
        // Keypad digits get a range of their own: keypad 3 gives 96 + 3 = 99, while the top-row 3
        // keeps Qt's code.
        return (e.modifiers() & Qt::KeypadModifier) ? 96 + (k - Qt::Key_0) : k;
    }
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return 112 + (k - Qt::Key_F1);
    switch (k) {
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
            return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Pause:
            return 19;
        case Qt::Key_CapsLock:
            return 20;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return 46;
        default:
            return 0;
    }
}

int keyAscii(const QKeyEvent& e) {
    // These four report their code whatever text Qt attached to the event, so the main Enter key
    // and the keypad Enter both give 13.
    switch (e.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
            return 9;
        default:
            break;
    }
    const QString t = e.text();
    if (t.isEmpty())
        return 0;
    // When the text holds more than one code point, only the first counts.
    const auto cps = t.toUcs4();
    if (cps.isEmpty())
        return 0;
    const char32_t c = cps.front();
    // A control character below 32 counts only with Ctrl held, so a press that carries one without
    // Ctrl types nothing.
    if (c < 32 && (e.modifiers() & Qt::ControlModifier) == 0)
        return 0;
    return static_cast<int>(c);
}

int shiftMask(Qt::KeyboardModifiers m) {
    // Shift with Alt gives 1 | 4 = 5.
    int s = 0;
    if (m & Qt::ShiftModifier)
        s |= 1;
    if (m & Qt::ControlModifier)
        s |= 2;
    if (m & Qt::AltModifier)
        s |= 4;
    return s;
}

int buttonCode(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 0;
    }
}

int buttonMask(Qt::MouseButtons b) {
    // Left and middle held together give 1 | 4 = 5; other buttons add nothing.
    int m = 0;
    if (b & Qt::LeftButton)
        m |= 1;
    if (b & Qt::RightButton)
        m |= 2;
    if (b & Qt::MiddleButton)
        m |= 4;
    return m;
}

}  // namespace host
