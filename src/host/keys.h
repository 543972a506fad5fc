// Key codes, shift states and mouse buttons as the model's handlers receive them.
#pragma once

#include <Qt>

class QKeyEvent;

namespace host {

// The key code of a key event: Enter 13, Esc 27, Alt 18, F1..F12 112..123, letters as their
// upper-case codes, digits as their codes, arrows 37..40 and the like; 0 for keys without one.
int keyCode(const QKeyEvent& e);
// The character a key press types, for the key-press handlers (Enter 13, Esc 27, Backspace 8);
// 0 when it types none.
int keyAscii(const QKeyEvent& e);
// 1 Shift, 2 Ctrl, 4 Alt.
int shiftMask(Qt::KeyboardModifiers m);
// 1 left, 2 right, 4 middle; 0 for other buttons.
int buttonCode(Qt::MouseButton b);
// The held buttons as a sum of the codes above.
int buttonMask(Qt::MouseButtons b);

}  // namespace host
