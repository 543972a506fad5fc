// What the renderer's three parts share: the node each shown control has, the Impl that holds
// them, and the two widgets that draw the model. renderer_sync.cpp brings the widgets up to date
// with the model, renderer_paint.cpp paints the canvases and the self-drawn controls, and
// renderer_input.cpp takes the player's mouse and keys back to the model.
#pragma once

#include <QEvent>
#include <QHash>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPaintEvent>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/canvas_changes.h"
#include "host/renderer.h"
#include "host/style.h"

class QPainter;

namespace host {

inline ui::Control* asControl(ui::Container* c) {
    return c ? dynamic_cast<ui::Control*>(c) : nullptr;
}

inline ui::Form* formOf(ui::Control* c) {
    while (c) {
        if (c->kind() == ui::ControlKind::Form)
            return static_cast<ui::Form*>(c);
        c = asControl(c->parent());
    }
    return nullptr;
}

inline bool reaches(const ui::Container& box, const ui::Control* target) {
    for (ui::Control* c : box.children()) {
        if (c == target)
            return true;
        if (ui::Container* inner = c->asContainer()) {
            if (reaches(*inner, target))
                return true;
        }
    }
    return false;
}

// Qt shows tool tips as rich text when they look like markup; the model's texts are plain.
inline QString plainToolTip(const std::string& s) {
    if (s.empty())
        return {};
    return QStringLiteral("<p style='white-space:pre'>") + qtText(s).toHtmlEscaped() +
           QStringLiteral("</p>");
}

inline ui::WindowState modelState(Qt::WindowStates s) {
    if (s & Qt::WindowMinimized)
        return ui::WindowState::Minimized;
    if (s & Qt::WindowMaximized)
        return ui::WindowState::Maximized;
    return ui::WindowState::Normal;
}

struct Node;
class CanvasWidget;

// The look of a list or text box as last given to its widget.
struct BoxStyle {
    ui::Font font;
    ui::Color fore = 0, back = 0;
    bool locked = false;
    int maxLength = 0;
    double height = 0;
    bool operator==(const BoxStyle&) const = default;
};

struct Node {
    ui::Control* control = nullptr;
    ui::ControlKind kind = ui::ControlKind::Form;
    bool multiLine = false;
    QPointer<QWidget> widget;
    // The sync pass that last met the node. A form's node lives while the form is loaded, any
    // other node while the last full sync of its form met it.
    std::uint64_t seen = 0;
    Node* form = nullptr;  // the node of the control's form (its own for a form)
    bool pushing = false;  // changes made by sync are not read back into the model
    // The control's revision when its drawing, text or items were last brought up to date.
    std::uint64_t revision = 0;
    // canvases: the own revision and the lightweight controls as last drawn; the part of the
    // canvas the last paint covered
    bool drawn = false;
    int paints = 0;
    std::uint64_t ownRevision = 0;
    std::vector<DrawnControl> lightweights;
    QRect painted;
    std::vector<const ui::Control*> stack;
    // picture boxes: the box's change count at its last full sync, and the nodes of the
    // windowed controls it held then, at any depth (met again without a walk while it stands)
    std::uint64_t boxChanges = 0;
    std::vector<Node*> subtree;
    // windows
    bool windowInit = false;
    std::uint64_t changeCount = 0;  // the form's change count at its last full sync
    std::uint64_t syncedAt = 0;     // the pass of that sync
    int dragsDone = 0;              // window-system requests of the form carried out so far
    int raisesDone = 0;
    std::string title, focused;
    bool topMost = false;
    int alpha = 255;
    ui::Picture icon;
    std::vector<ui::Rect> region;
    ui::WindowState state = ui::WindowState::Normal;
    QRect geometry;
    // child widgets
    bool styled = false;
    BoxStyle style;
    std::string toolTip;
    int pointer = -1;
    // text boxes
    bool texted = false;
    std::string text;
    int selStart = -1, selLength = -1;
    // list boxes
    bool listed = false;
    std::vector<std::string> items;
    int top = -1, index = -2;
};

struct Renderer::Impl : QObject {
    explicit Impl(ui::Desktop& d) : desktop(d) {}

    ui::Desktop& desktop;
    PictureCache cache;
    std::unordered_map<const ui::Control*, std::unique_ptr<Node>> nodes;
    QHash<const QObject*, Node*> byObject;  // child widgets and their viewports
    std::uint64_t generation = 0;
    bool syncing = false;
    Node* syncingForm = nullptr;  // the form whose controls the pass is meeting
    // The forms of the last pass, and whether the pass in progress synced any form in full.
    std::vector<ui::Form*> lastForms;
    bool fullSync = false;

    // The control that took the last mouse press gets the moves and the release.
    ui::Control* capture = nullptr;
    bool afterDouble = false;

    bool isLive(const ui::Control* c) const {
        if (!c)
            return false;
        for (ui::Form* f : desktop.forms()) {
            if (f == c || reaches(*f, c))
                return true;
        }
        return false;
    }

    void sync();
    void syncForm(ui::Form& f);
    void syncCanvas(Node& n, ui::Container& box);
    Node& childNode(ui::Control& c, QWidget* parent);
    void syncChild(Node& n);
    void syncText(Node& n, ui::TextBox& t);
    void syncList(Node& n, ui::ListBox& l);
    void detach(Node& n);

    void paintCanvas(CanvasWidget& w, Node& n, const QRect& area);
    void paintLightweight(QPainter& p, ui::Control& c);
    ui::Control* targetAt(Node& n, QPointF p);
    void canvasMouse(Node& n, QWidget& w, QMouseEvent& e);
    void childMouse(Node& n, QWidget& w, QMouseEvent& e);
    bool key(Node& n, QKeyEvent& e, bool typing);
    // A key a list or text box did not take travels on to the boxes that hold it; it was that
    // control's key alone, so they let it pass.
    struct KeySeen {
        const QKeyEvent* event = nullptr;
        quint64 timestamp = 0;
        int key = 0;
        QEvent::Type type = QEvent::None;
    } keySeen;
    bool alreadySeen(const QKeyEvent& e) const {
        return keySeen.event == &e && keySeen.timestamp == e.timestamp() &&
               keySeen.key == e.key() && keySeen.type == e.type();
    }
    void focus(Node& n, bool in);
    // Activate fires when the program's active window changes to this form, not when the
    // program itself comes back from another one to the same window.
    const ui::Control* activeForm = nullptr;
    void activated(Node& n) {
        if (!isLive(n.control) || activeForm == n.control)
            return;
        activeForm = n.control;
        auto* f = static_cast<ui::Form*>(n.control);
        if (f->Activate)
            f->Activate();
    }
    void pullText(Node& n);
    void pullSelection(Node& n);
    bool eventFilter(QObject* o, QEvent* e) override;
};

// A form's window or a picture box: paints its background, picture and lightweight children,
// and routes mouse input over them.
class CanvasWidget : public QWidget {
  public:
    CanvasWidget(Renderer::Impl& r, Node* n, QWidget* parent) : QWidget(parent), node(n), r_(r) {
        setMouseTracking(true);
        setFocusPolicy(Qt::ClickFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    Node* node;

  protected:
    void paintEvent(QPaintEvent* e) override {
        if (node && r_.isLive(node->control)) {
            r_.paintCanvas(*this, *node, e->rect());
            if (isWindow() && !painted_) {
                painted_ = true;
                traceFirstPaint(node->control->Name);
            }
        }
    }
    void mousePressEvent(QMouseEvent* e) override { mouse(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { mouse(e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { mouse(e); }
    void mouseMoveEvent(QMouseEvent* e) override { mouse(e); }
    void keyPressEvent(QKeyEvent* e) override { keyEvent(e); }
    void keyReleaseEvent(QKeyEvent* e) override { keyEvent(e); }
    void focusInEvent(QFocusEvent*) override {
        if (node)
            r_.focus(*node, true);
    }
    void focusOutEvent(QFocusEvent*) override {
        if (node)
            r_.focus(*node, false);
    }
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ToolTip && node && r_.isLive(node->control)) {
            auto* he = static_cast<QHelpEvent*>(e);
            ui::Control* t = r_.targetAt(*node, he->pos());
            if (t && !t->ToolTipText.empty()) {
                QToolTip::showText(he->globalPos(), plainToolTip(t->ToolTipText), this);
            } else {
                QToolTip::hideText();
            }
            return true;
        }
        return QWidget::event(e);
    }
    void changeEvent(QEvent* e) override {
        QWidget::changeEvent(e);
        if (e->type() == QEvent::ActivationChange && isWindow() && isActiveWindow() && node) {
            r_.activated(*node);
            return;
        }
        if (e->type() != QEvent::WindowStateChange || !isWindow() || !node)
            return;
        if (node->pushing || !r_.isLive(node->control))
            return;
        ui::WindowState s = modelState(windowState());
        node->state = s;
        static_cast<ui::Form*>(node->control)->setWindowState(s);
    }
    // The window system's close goes to the form's QueryUnload, after this event: the form may
    // unload, and its window with it.
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        if (!isWindow() || !node)
            return;
        const ui::Control* form = node->control;
        QTimer::singleShot(0, this, [this, form] {
            if (!r_.isLive(form))
                return;
            auto* f = static_cast<ui::Form*>(const_cast<ui::Control*>(form));
            if (f->QueryUnload)
                f->QueryUnload();
        });
    }

  private:
    // With RAVOLT_TRACE_START set, the first paint of each window is printed on standard error
    // with the wall-clock time ("painted <form> <seconds since the epoch>"), so that scripted
    // runs can time the start-up.
    static void traceFirstPaint(const std::string& form) {
        static const bool on = !qEnvironmentVariableIsEmpty("RAVOLT_TRACE_START");
        if (!on)
            return;
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::fprintf(stderr, "painted %s %.3f\n", form.c_str(),
                     std::chrono::duration<double>(now).count());
    }
    bool painted_ = false;

    void keyEvent(QKeyEvent* e) {
        if (r_.alreadySeen(*e))
            return;
        if (node)
            r_.key(*node, *e, false);
    }
    void mouse(QMouseEvent* e) {
        // A box whose shape leaves the point out passes the mouse on to what lies beneath: a
        // press there, and moves with no button held (a press it took keeps what follows).
        const bool passes = e->type() == QEvent::MouseButtonPress ||
                            e->type() == QEvent::MouseButtonDblClick ||
                            (e->type() == QEvent::MouseMove && e->buttons() == Qt::NoButton);
        if (passes && node && !isWindow() && r_.isLive(node->control) && node->control->HitShape &&
            !node->control->HitShape(e->position().x(), e->position().y())) {
            e->ignore();
            return;
        }
        if (node)
            r_.canvasMouse(*node, *this, *e);
    }
    Renderer::Impl& r_;
};

// A control that draws itself: its surface at the top-left, 1:1; elsewhere, and at the
// surface's transparent pixels, what lies behind shows. Input goes through the event filter.
class SurfaceWidget : public QWidget {
  public:
    SurfaceWidget(Renderer::Impl& r, Node* n, QWidget* parent) : QWidget(parent), node(n), r_(r) {
        setMouseTracking(true);
    }
    Node* node;

  protected:
    void paintEvent(QPaintEvent*) override;
    // The event filter gave the mouse to the control; nothing goes on to the parent.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
    void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }

  private:
    Renderer::Impl& r_;
};

}  // namespace host
