// The player's mouse and keys over the windows and widgets, taken back to the model's
// handlers and setters.
#include <QLineEdit>
#include <QPlainTextEdit>

#include "host/keys.h"
#include "host/renderer_impl.h"

namespace host {

namespace {

// Position of `c` within the canvas control `top` that holds it, in model pixels.
QPointF offsetIn(const ui::Control* c, const ui::Control* top) {
    // Sums Left and Top of c and each parent up to, but not including, top. For example, a control
    // at Left 10 inside a picture box at Left 50 on the canvas gives x 60. If c is top the result
    // is (0, 0); if top is never met, the walk runs until the parent chain ends.
    double x = 0, y = 0;
    while (c && c != top) {
        x += c->Left;
        y += c->Top;
        c = asControl(c->parent());
    }
    return {x, y};
}

// Counts the code points in the first utf16 units of s. For example, in "a😀b" a UTF-16 index of 3
// covers "a😀" and gives 2.
int codePointCount(const QString& s, int utf16) {
    return static_cast<int>(s.left(utf16).toUcs4().size());
}

}  // namespace

// ---- input ------------------------------------------------------------------------------------

ui::Control* Renderer::Impl::targetAt(Node& n, QPointF p) {
    // Hit-tests the canvas's own children in canvas pixels. If none is hit, the canvas itself is
    // the target, but only while enabled. A disabled canvas with nothing under the point gives
    // null, and no handler runs.
    ui::Control* self = n.control;
    ui::Control* t = self->asContainer()->hitTest(p.x(), p.y());
    if (!t && self->Enabled)
        t = self;
    return t;
}

// The control pressed on holds the capture: release, and moves while a button is down, go to it
// even after the pointer leaves it. Coordinates are always given relative to the control that
// receives them.
void Renderer::Impl::canvasMouse(Node& n, QWidget& w, QMouseEvent& e) {
    if (!isLive(n.control))
        return;
    ui::Control* canvas = n.control;
    const int shift = shiftMask(e.modifiers());
    const QPointF pos = e.position();
    // Canvas position minus the target's offset. The result is negative or beyond the target's
    // size when the pointer lies outside it, which the release case uses to decide on Click.
    auto local = [&](ui::Control* t) { return pos - offsetIn(t, canvas); };
    switch (e.type()) {
        case QEvent::MouseButtonDblClick:
            if (e.button() == Qt::LeftButton) {
                // The second press of a double click raises DblClick in place of MouseDown and
                // Click.
                capture = targetAt(n, pos);
                // Marks the coming release so that it raises MouseUp but no Click.
                afterDouble = true;
                if (capture && capture->DblClick)
                    capture->DblClick();
                return;
            }
            // A double click with any other button is treated as an ordinary press.
            [[fallthrough]];
        case QEvent::MouseButtonPress: {
            ui::Control* t = targetAt(n, pos);
            capture = t;
            afterDouble = false;
            if (t && t->MouseDown) {
                QPointF l = local(t);
                t->MouseDown(buttonCode(e.button()), shift, l.x(), l.y());
            }
            return;
        }
        case QEvent::MouseButtonRelease: {
            ui::Control* t = capture;
            bool dbl = afterDouble;
            // The capture ends only when every button is up. Releasing one of two held buttons
            // keeps the rest of the drag on the same control.
            if (e.buttons() == Qt::NoButton) {
                capture = nullptr;
                afterDouble = false;
            }
            // The target is null when the press hit nothing, and it may have been unloaded since
            // the press.
            if (!isLive(t))
                return;
            QPointF l = local(t);
            if (t->MouseUp)
                t->MouseUp(buttonCode(e.button()), shift, l.x(), l.y());
            // Click needs the left button, no double click before it, a target that MouseUp did
            // not unload, and a release inside [0, Width) × [0, Height). For example, with Width
            // 80 a release at local x 80 raises no Click.
            if (e.button() == Qt::LeftButton && !dbl && isLive(t) && t->Click && l.x() >= 0 &&
                l.y() >= 0 && l.x() < t->Width && l.y() < t->Height) {
                t->Click();
            }
            return;
        }
        case QEvent::MouseMove: {
            // While a button is held, moves stay with the captured control, even outside it.
            // Otherwise they go to whatever lies under the pointer.
            ui::Control* t =
                (e.buttons() != Qt::NoButton && isLive(capture)) ? capture : targetAt(n, pos);
            Qt::CursorShape shape =
                t && t->MousePointer == 99 ? Qt::PointingHandCursor : Qt::ArrowCursor;
            // The cursor is set only when its shape differs, so each move does not reset it.
            // Pointer value 99 gives the pointing hand and any other value gives the arrow.
            if (w.cursor().shape() != shape)
                w.setCursor(shape);
            if (t && t->MouseMove) {
                QPointF l = local(t);
                // Moves report every held button as a mask; press and release report only the
                // button that changed.
                t->MouseMove(buttonMask(e.buttons()), shift, l.x(), l.y());
            }
            return;
        }
        default:
            return;
    }
}

// Mouse input over list and text boxes: the control's handlers see it, the widget still
// selects and edits.
void Renderer::Impl::childMouse(Node& n, QWidget& w, QMouseEvent& e) {
    ui::Control* c = n.control;
    if (!isLive(c) || !n.widget)
        return;
    // The handlers may unload the control: nothing of the node is used after they run.
    const QRect bounds = n.widget->rect();
    const int shift = shiftMask(e.modifiers());
    // Events may arrive from the widget's viewport, which has its own filter. Mapping into the
    // widget's own coordinates keeps the numbers the same for both sources.
    QPointF l = &w == n.widget.data() ? e.position()
                                      : QPointF(w.mapTo(n.widget.data(), e.position().toPoint()));
    switch (e.type()) {
        case QEvent::MouseButtonDblClick:
            if (e.button() == Qt::LeftButton) {
                afterDouble = true;
                if (c->DblClick)
                    c->DblClick();
                return;
            }
            [[fallthrough]];
        case QEvent::MouseButtonPress:
            afterDouble = false;
            if (c->MouseDown)
                c->MouseDown(buttonCode(e.button()), shift, l.x(), l.y());
            return;
        case QEvent::MouseButtonRelease: {
            bool dbl = afterDouble;
            // Here any release ends the double-click state, since there is no capture to wait for.
            afterDouble = false;
            if (c->MouseUp)
                c->MouseUp(buttonCode(e.button()), shift, l.x(), l.y());
            // The same Click rule as on a canvas, measured against the widget's rectangle as it
            // was before the handlers ran.
            if (e.button() == Qt::LeftButton && !dbl && isLive(c) && c->Click &&
                bounds.contains(l.toPoint())) {
                c->Click();
            }
            return;
        }
        case QEvent::MouseMove:
            if (c->MouseMove)
                c->MouseMove(buttonMask(e.buttons()), shift, l.x(), l.y());
            return;
        default:
            return;
    }
}

// Keys go to the control with the focus; with KeyPreview its form sees them first. A key-press
// handler that clears the character swallows it. Returns whether the widget must not see the
// key.
bool Renderer::Impl::key(Node& n, QKeyEvent& e, bool typing) {
    ui::Control* c = n.control;
    if (!isLive(c))
        return true;
    // The form whose KeyPreview is checked. It is skipped when the focused control is the form
    // itself, so such a form sees each key once.
    ui::Form* form = formOf(c);
    const bool press = e.type() == QEvent::KeyPress;
    int shift = shiftMask(e.modifiers());
    int code = keyCode(e);
    // A shift key counts itself while it is down, whatever the window system reports.
    const int own = code == 16 ? 1 : code == 17 ? 2 : code == 18 ? 4 : 0;
    // For example, pressing code 17 with no modifiers reported gives shift 2; releasing it clears
    // bit 2 even if the system still reports it.
    shift = press ? (shift | own) : (shift & ~own);
    // A key with no code raises no KeyDown or KeyUp but can still raise KeyPress.
    if (code != 0) {
        // A pointer to the member lets the preview path and the control path share one call for
        // both KeyDown and KeyUp.
        auto handler = press ? &ui::KeyHandlers::KeyDown : &ui::KeyHandlers::KeyUp;
        if (form && form != c && form->KeyPreview && form->*handler) {
            (form->*handler)(code, shift);
            // The preview handler may unload the control. The key is then swallowed and the
            // control's own handler is skipped.
            if (!isLive(c))
                return true;
        }
        if (c->*handler && code != 0)
            (c->*handler)(code, shift);
        if (!isLive(c))
            return true;
    }
    if (press) {
        // A zero character raises no KeyPress at all.
        int ascii = keyAscii(e);
        if (ascii != 0) {
            if (form && form != c && form->KeyPreview && form->KeyPress) {
                form->KeyPress(ascii);
                if (!isLive(c))
                    return true;
            }
            if (ascii != 0 && c->KeyPress)
                c->KeyPress(ascii);
            if (ascii == 0)
                return true;
        }
    }
    // Keys nobody swallowed reach only text and list boxes, which need them for typing and moving.
    // Other widgets never see them.
    return !typing;
}

void Renderer::Impl::focus(Node& n, bool in) {
    ui::Control* c = n.control;
    if (!isLive(c))
        return;
    if (in) {
        if (ui::Form* f = formOf(c)) {
            // The name is stored in the form's node as well. Because of this, syncForm finds
            // FocusedControl equal to its cached value and does not push the focus back into a
            // widget.
            f->FocusedControl = c->Name;
            auto it = nodes.find(f);
            if (it != nodes.end())
                it->second->focused = c->Name;
        }
        if (c->GotFocus)
            c->GotFocus();
    } else if (c->LostFocus) {
        c->LostFocus();
    }
}

void Renderer::Impl::pullText(Node& n) {
    // pushing is set while sync writes into the widget, so widget changes caused by the model are
    // not echoed back into it.
    if (n.pushing || !n.widget || !isLive(n.control))
        return;
    std::string t;
    if (auto* e = qobject_cast<QLineEdit*>(n.widget)) {
        t = e->text().toStdString();
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(n.widget)) {
        // A multi-line box keeps line breaks as "\r\n" in the model, while the widget uses "\n".
        t = p->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n")).toStdString();
    }
    // Caching the converted text lets the next syncText find the model equal to the widget, so it
    // leaves the widget untouched.
    n.text = t;
    // The selection is updated before setText, so the change handler it raises already sees the
    // current caret.
    pullSelection(n);
    static_cast<ui::TextBox*>(n.control)->setText(t);  // raises the change event
}

void Renderer::Impl::pullSelection(Node& n) {
    if (n.pushing || !n.widget || !isLive(n.control))
        return;
    auto* t = static_cast<ui::TextBox*>(n.control);
    // Qt positions count UTF-16 units; the model counts code points.
    if (auto* e = qobject_cast<QLineEdit*>(n.widget)) {
        QString s = e->text();
        if (e->hasSelectedText()) {
            int a = e->selectionStart();
            t->SelStart = codePointCount(s, a);
            // The length is the code-point count up to the selection's end, minus the start. For
            // example, selecting "ab" in "😀ab" gives start 1 and length 2.
            t->SelLength =
                codePointCount(s, a + static_cast<int>(e->selectedText().size())) - t->SelStart;
        } else {
            t->SelStart = codePointCount(s, e->cursorPosition());
            t->SelLength = 0;
        }
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(n.widget)) {
        QString s = p->toPlainText();
        QTextCursor cur = p->textCursor();
        t->SelStart = codePointCount(s, cur.selectionStart());
        t->SelLength = codePointCount(s, cur.selectionEnd()) - t->SelStart;
    }
    // Cached so that syncText sees no change and does not reapply the selection to the widget.
    n.selStart = t->SelStart;
    n.selLength = t->SelLength;
}

bool Renderer::Impl::eventFilter(QObject* o, QEvent* e) {
    // byObject holds the node widgets and the viewports of list and text boxes; other objects pass
    // through untouched.
    auto it = byObject.find(o);
    if (it == byObject.end())
        return false;
    Node& n = *it.value();
    switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            childMouse(n, *static_cast<QWidget*>(o), *static_cast<QMouseEvent*>(e));
            // Mouse input is never consumed: the widget still selects and edits after the handlers
            // have seen it.
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Key events are taken only from the widget itself, not its viewport, so each key is
            // handled once.
            if (o != n.widget.data())
                return false;
            keySeen = {static_cast<QKeyEvent*>(e), static_cast<QKeyEvent*>(e)->timestamp(),
                       static_cast<QKeyEvent*>(e)->key(), e->type()};
            return key(n, *static_cast<QKeyEvent*>(e),
                       n.kind == ui::ControlKind::TextBox || n.kind == ui::ControlKind::ListBox);
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // Focus is tracked on the widget only; the viewport's focus events are ignored.
            if (o == n.widget.data())
                focus(n, e->type() == QEvent::FocusIn);
            return false;
        default:
            return false;
    }
}

}  // namespace host
