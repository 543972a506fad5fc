#include "host/renderer.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegion>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <unordered_map>

#include "host/keys.h"
#include "host/qt_runtime.h"
#include "host/style.h"
#include "ui/user_control.h"

namespace host {

namespace {

ui::Control* asControl(ui::Container* c) {
    return c ? dynamic_cast<ui::Control*>(c) : nullptr;
}

ui::Form* formOf(ui::Control* c) {
    while (c) {
        if (c->kind() == ui::ControlKind::Form)
            return static_cast<ui::Form*>(c);
        c = asControl(c->parent());
    }
    return nullptr;
}

// Position of `c` within the canvas control `top` that holds it, in model pixels.
QPointF offsetIn(const ui::Control* c, const ui::Control* top) {
    double x = 0, y = 0;
    while (c && c != top) {
        x += c->Left;
        y += c->Top;
        c = asControl(c->parent());
    }
    return {x, y};
}

bool reaches(const ui::Container& box, const ui::Control* target) {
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
QString plainToolTip(const std::string& s) {
    if (s.empty())
        return {};
    return QStringLiteral("<p style='white-space:pre'>") + qtText(s).toHtmlEscaped() +
           QStringLiteral("</p>");
}

Qt::WindowStates qtState(ui::WindowState s) {
    switch (s) {
        case ui::WindowState::Minimized:
            return Qt::WindowMinimized;
        case ui::WindowState::Maximized:
            return Qt::WindowMaximized;
        default:
            return Qt::WindowNoState;
    }
}

ui::WindowState modelState(Qt::WindowStates s) {
    if (s & Qt::WindowMinimized)
        return ui::WindowState::Minimized;
    if (s & Qt::WindowMaximized)
        return ui::WindowState::Maximized;
    return ui::WindowState::Normal;
}

int utf16Index(const QString& s, int codePoints) {
    int i = 0;
    for (int n = 0; n < codePoints && i < s.size(); ++n)
        i += (s.at(i).isHighSurrogate() && i + 1 < s.size()) ? 2 : 1;
    return i;
}

int codePointCount(const QString& s, int utf16) {
    return static_cast<int>(s.left(utf16).toUcs4().size());
}

}  // namespace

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
    // canvases
    bool drawn = false;
    int paints = 0;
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

    void paintCanvas(CanvasWidget& w, Node& n);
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
    void paintEvent(QPaintEvent*) override {
        if (node && r_.isLive(node->control)) {
            r_.paintCanvas(*this, *node);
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

// ---- sync -------------------------------------------------------------------------------------

void Renderer::Impl::sync() {
    if (syncing)
        return;
    syncing = true;
    ++generation;
    fullSync = false;
    // Copy: nothing here changes the set of forms, but keep the walk independent of it.
    std::vector<ui::Form*> forms = desktop.forms();
    for (ui::Form* f : forms) syncForm(*f);
    // With the same forms as before and none of them changed, every node lives on.
    if (!fullSync && forms == lastForms) {
        syncing = false;
        return;
    }
    lastForms = std::move(forms);
    // Every node is judged before any is dropped: a control's node asks its form's.
    std::vector<const ui::Control*> gone;
    for (auto& [c, n] : nodes) {
        const bool alive =
            n->kind == ui::ControlKind::Form
                ? n->seen == generation
                : n->form && n->form->seen == generation && n->seen == n->form->syncedAt;
        if (!alive)
            gone.push_back(c);
    }
    for (const ui::Control* c : gone) {
        if (capture == c)
            capture = nullptr;
        if (activeForm == c)
            activeForm = nullptr;
        auto it = nodes.find(c);
        detach(*it->second);
        nodes.erase(it);
    }
    syncing = false;
}

void Renderer::Impl::detach(Node& n) {
    if (!n.widget)
        return;
    QWidget* w = n.widget;
    if (auto* cw = dynamic_cast<CanvasWidget*>(w))
        cw->node = nullptr;
    if (auto* sw = dynamic_cast<SurfaceWidget*>(w))
        sw->node = nullptr;
    for (auto it = byObject.begin(); it != byObject.end();) {
        if (it.value() == &n) {
            it = byObject.erase(it);
        } else {
            ++it;
        }
    }
    // Nothing the dying widget still signals may reach the node.
    QObject::disconnect(w, nullptr, this, nullptr);
    w->removeEventFilter(this);
    if (auto* view = qobject_cast<QAbstractScrollArea*>(w)) {
        QObject::disconnect(view->verticalScrollBar(), nullptr, this, nullptr);
        view->viewport()->removeEventFilter(this);
    }
    w->hide();
    w->deleteLater();  // it may be inside one of its own events
    n.widget = nullptr;
}

void Renderer::Impl::syncForm(ui::Form& f) {
    auto& slot = nodes[&f];
    if (slot && slot->kind != ui::ControlKind::Form) {
        detach(*slot);
        slot.reset();
    }
    if (!slot) {
        slot = std::make_unique<Node>();
        slot->control = &f;
        slot->kind = ui::ControlKind::Form;
    }
    Node& n = *slot;
    n.seen = generation;
    n.form = &n;
    // The model marks every change of the form and of everything on it: an unchanged form
    // whose window stands needs nothing.
    if (n.windowInit && n.widget && n.changeCount == f.changeCount())
        return;
    n.changeCount = f.changeCount();
    n.syncedAt = generation;
    fullSync = true;
    syncingForm = &n;
    // With RAVOLT_TRACE_SYNC set, every form brought up to date is named on standard error, so
    // that a run at rest can show that nothing is.
    static const bool traced = !qEnvironmentVariableIsEmpty("RAVOLT_TRACE_SYNC");
    if (traced)
        std::fprintf(stderr, "synced %s\n", f.Name.c_str());
    if (!n.widget) {
        auto* w = new CanvasWidget(*this, &n, nullptr);
        w->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        // A form takes no focus from its controls; keys reach it when none of them has it.
        w->setFocusPolicy(Qt::NoFocus);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        n.widget = w;
        n.windowInit = false;
    }
    QWidget* w = n.widget;
    n.pushing = true;
    if (!n.windowInit || n.title != f.Caption) {
        n.title = f.Caption;
        w->setWindowTitle(QString::fromStdString(f.Caption));
    }
    if (!n.windowInit || n.topMost != f.TopMost) {
        n.topMost = f.TopMost;
        bool shown = w->isVisible();
        w->setWindowFlag(Qt::WindowStaysOnTopHint, f.TopMost);  // hides a shown window
        if (shown)
            w->show();
    }
    int alpha = std::clamp(f.Alpha.get(), 0, 255);
    if (!n.windowInit || n.icon != f.Icon) {
        n.icon = f.Icon;
        QPixmap pm = cache.pixmap(f.Icon);
        w->setWindowIcon(pm.isNull() ? QIcon() : QIcon(pm));
    }
    if (!n.windowInit || n.alpha != alpha) {
        n.alpha = alpha;
        w->setWindowOpacity(alpha / 255.0);
    }
    if (!n.windowInit || n.region != f.Region.get()) {
        n.region = f.Region;
        if (n.region.empty()) {
            w->clearMask();
        } else {
            QRegion shape;
            for (const ui::Rect& r : n.region)
                shape += QRect(static_cast<int>(r.x), static_cast<int>(r.y),
                               static_cast<int>(r.width), static_cast<int>(r.height));
            w->setMask(shape);
        }
    }
    QRect g = rectOf(f);
    g.setSize(g.size().expandedTo(QSize(1, 1)));
    if (!n.windowInit || n.geometry != g) {
        n.geometry = g;
        w->setGeometry(g);
    }
    if (!n.windowInit || n.state != f.windowState) {
        n.state = f.windowState;
        w->setWindowState(qtState(f.windowState));
    }
    n.windowInit = true;
    n.pushing = false;
    if (n.dragsDone != f.dragRequests()) {
        n.dragsDone = f.dragRequests();
        if (w->windowHandle())
            w->windowHandle()->startSystemMove();
    }
    syncCanvas(n, f);
    if (f.Visible && w->isHidden()) {
        n.pushing = true;
        w->show();
        n.pushing = false;
    } else if (!f.Visible && !w->isHidden()) {
        w->hide();
    }
    if (n.raisesDone != f.raiseRequests()) {
        n.raisesDone = f.raiseRequests();
        w->raise();
        w->activateWindow();
    }
    if (f.FocusedControl != n.focused) {
        n.focused = f.FocusedControl;
        // Only nodes met in this pass are known to be alive (f's own were met just above).
        for (auto& [c, child] : nodes) {
            if (child->seen == generation && child->widget && c->Name == f.FocusedControl &&
                formOf(const_cast<ui::Control*>(c)) == &f) {
                child->widget->setFocus();
                break;
            }
        }
    }
}

void Renderer::Impl::syncCanvas(Node& n, ui::Container& box) {
    // The control's revision covers its own look, its drawing and the lightweight controls it
    // draws.
    const ui::Control& self = *n.control;
    if (!n.drawn || n.revision != self.revision()) {
        n.drawn = true;
        n.revision = self.revision();
        // A transparent box lets its parent paint beneath it.
        const bool opaque = self.kind() != ui::ControlKind::PictureBox ||
                            static_cast<const ui::PictureBox&>(self).BackStyle != 0;
        if (n.widget->testAttribute(Qt::WA_OpaquePaintEvent) != opaque)
            n.widget->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
        n.widget->update();
    }
    std::vector<const ui::Control*> stack;
    for (ui::Control* c : box.paintOrder()) {
        if (c->isWindowed())
            stack.push_back(c);
    }
    n.subtree.clear();
    for (const ui::Control* c : stack) {
        Node& child = childNode(*const_cast<ui::Control*>(c), n.widget);
        syncChild(child);
        n.subtree.push_back(&child);
        n.subtree.insert(n.subtree.end(), child.subtree.begin(), child.subtree.end());
    }
    if (stack != n.stack) {
        n.stack = stack;
        for (const ui::Control* c : stack) {
            auto it = nodes.find(c);
            if (it != nodes.end() && it->second->widget)
                it->second->widget->raise();
        }
    }
}

Node& Renderer::Impl::childNode(ui::Control& c, QWidget* parent) {
    auto& slot = nodes[&c];
    bool multi = c.kind() == ui::ControlKind::TextBox && static_cast<ui::TextBox&>(c).MultiLine;
    if (slot && (slot->kind != c.kind() || slot->multiLine != multi)) {
        detach(*slot);
        slot.reset();
    }
    if (!slot) {
        slot = std::make_unique<Node>();
        slot->control = &c;
        slot->kind = c.kind();
        slot->multiLine = multi;
    }
    Node& n = *slot;
    n.seen = generation;
    n.form = syncingForm;
    if (!n.widget) {
        Node* np = &n;
        switch (c.kind()) {
            case ui::ControlKind::PictureBox:
                n.widget = new CanvasWidget(*this, np, parent);
                break;
            case ui::ControlKind::ListBox: {
                auto* l = new QListWidget(parent);
                l->setSelectionMode(QAbstractItemView::SingleSelection);
                l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                l->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
                l->setMouseTracking(true);
                l->viewport()->setMouseTracking(true);
                QObject::connect(l, &QListWidget::currentRowChanged, this, [this, np](int row) {
                    if (np->pushing || !isLive(np->control))
                        return;
                    np->index = row;
                    static_cast<ui::ListBox*>(np->control)->ListIndex = row;
                });
                QObject::connect(l->verticalScrollBar(), &QScrollBar::valueChanged, this,
                                 [this, np](int v) {
                                     if (np->pushing || !isLive(np->control))
                                         return;
                                     np->top = v;
                                     static_cast<ui::ListBox*>(np->control)->TopIndex = v;
                                 });
                byObject.insert(l->viewport(), np);
                l->viewport()->installEventFilter(this);
                n.widget = l;
                break;
            }
            case ui::ControlKind::TextBox:
                if (multi) {
                    auto* t = new QPlainTextEdit(parent);
                    t->viewport()->setMouseTracking(true);
                    QObject::connect(t, &QPlainTextEdit::textChanged, this,
                                     [this, np] { pullText(*np); });
                    QObject::connect(t, &QPlainTextEdit::cursorPositionChanged, this,
                                     [this, np] { pullSelection(*np); });
                    byObject.insert(t->viewport(), np);
                    t->viewport()->installEventFilter(this);
                    n.widget = t;
                } else {
                    auto* t = new QLineEdit(parent);
                    t->setMouseTracking(true);
                    QObject::connect(t, &QLineEdit::textEdited, this,
                                     [this, np] { pullText(*np); });
                    QObject::connect(t, &QLineEdit::cursorPositionChanged, this,
                                     [this, np] { pullSelection(*np); });
                    QObject::connect(t, &QLineEdit::selectionChanged, this,
                                     [this, np] { pullSelection(*np); });
                    n.widget = t;
                }
                break;
            case ui::ControlKind::UserControl:
                n.widget = new SurfaceWidget(*this, np, parent);
                break;
            default:  // windowed kinds the host does not draw (web views, rich text): an empty box
                n.widget = new QWidget(parent);
                break;
        }
        if (c.kind() != ui::ControlKind::PictureBox) {  // canvases handle their own input
            byObject.insert(n.widget, np);
            n.widget->installEventFilter(this);
        }
        n.styled = false;
        n.toolTip.clear();
        n.pointer = -1;
        n.texted = false;
        n.text.clear();
        n.selStart = n.selLength = -1;
        n.listed = false;
        n.items.clear();
        n.top = -1;
        n.index = -2;
        n.drawn = false;
        n.stack.clear();
        n.widget->setHidden(true);
    } else if (n.widget->parentWidget() != parent) {
        n.widget->setParent(parent);  // moved to another container
        n.widget->setHidden(true);
    }
    return n;
}

void Renderer::Impl::syncChild(Node& n) {
    ui::Control& c = *n.control;
    QWidget* w = n.widget;
    // A picture box whose change count has not moved, nor anything in it, needs nothing: its
    // windowed controls are only marked as met.
    if (c.kind() == ui::ControlKind::PictureBox && n.drawn &&
        n.boxChanges == static_cast<ui::PictureBox&>(c).changeCount() &&
        w->isHidden() != c.Visible) {
        for (Node* d : n.subtree) {
            d->seen = generation;
            d->form = syncingForm;
        }
        return;
    }
    n.pushing = true;
    QRect g = rectOf(c);
    if (w->geometry() != g)
        w->setGeometry(g);
    // A disabled control lets the mouse through to what lies beneath, as hit-testing does.
    w->setAttribute(Qt::WA_TransparentForMouseEvents, !c.Enabled);
    if (c.kind() != ui::ControlKind::PictureBox && w->isEnabled() != c.Enabled)
        w->setEnabled(c.Enabled);
    if (n.toolTip != c.ToolTipText) {
        n.toolTip = c.ToolTipText;
        w->setToolTip(plainToolTip(c.ToolTipText));
    }
    if (n.pointer != c.MousePointer) {
        n.pointer = c.MousePointer;
        if (c.MousePointer == 99) {
            w->setCursor(Qt::PointingHandCursor);
        } else {
            w->unsetCursor();
        }
    }
    switch (c.kind()) {
        case ui::ControlKind::PictureBox:
            syncCanvas(n, static_cast<ui::PictureBox&>(c));
            n.boxChanges = static_cast<ui::PictureBox&>(c).changeCount();
            break;
        case ui::ControlKind::ListBox:
            syncList(n, static_cast<ui::ListBox&>(c));
            break;
        case ui::ControlKind::TextBox:
            syncText(n, static_cast<ui::TextBox&>(c));
            break;
        case ui::ControlKind::UserControl:
            if (!n.drawn || n.revision != c.revision()) {
                n.drawn = true;
                n.revision = c.revision();
                w->update();
            }
            break;
        default:
            break;
    }
    n.pushing = true;
    if (w->isHidden() == c.Visible)
        w->setVisible(c.Visible);
    n.pushing = false;
}

void Renderer::Impl::syncText(Node& n, ui::TextBox& t) {
    // Nothing the widget shows has changed since its last sync.
    if (n.texted && n.revision == t.revision())
        return;
    n.texted = true;
    n.revision = t.revision();
    n.pushing = true;
    const BoxStyle style{t.Font, t.ForeColor, t.BackColor, t.Locked, t.MaxLength, 0};
    if (!n.styled || !(n.style == style)) {
        n.styled = true;
        n.style = style;
        n.widget->setFont(qtFont(t.Font));
        QPalette pal = n.widget->palette();
        pal.setColor(QPalette::Base, qtColor(t.BackColor));
        pal.setColor(QPalette::Text, qtColor(t.ForeColor));
        n.widget->setPalette(pal);
        if (auto* e = qobject_cast<QLineEdit*>(n.widget)) {
            e->setReadOnly(t.Locked);
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(n.widget)) {
            p->setReadOnly(t.Locked);
        }
    }
    if (t.Text != n.text) {
        n.text = t.Text;
        n.selStart = n.selLength = -1;
        if (auto* e = qobject_cast<QLineEdit*>(n.widget)) {
            e->setMaxLength(32767);
            e->setText(QString::fromStdString(t.Text));
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(n.widget)) {
            p->setPlainText(qtText(t.Text));
        }
    }
    if (auto* e = qobject_cast<QLineEdit*>(n.widget)) {
        // MaxLength limits typing only; a longer text set by the program is shown whole.
        int limit = t.MaxLength > 0
                        ? std::max(t.MaxLength.get(), static_cast<int>(e->text().size()))
                        : 32767;
        if (e->maxLength() != limit)
            e->setMaxLength(limit);
    }
    if (t.SelStart != n.selStart || t.SelLength != n.selLength) {
        n.selStart = t.SelStart;
        n.selLength = t.SelLength;
        if (auto* e = qobject_cast<QLineEdit*>(n.widget)) {
            QString s = e->text();
            int a = utf16Index(s, std::max(0, t.SelStart.get()));
            int b = utf16Index(s, std::max(0, t.SelStart.get()) + std::max(0, t.SelLength.get()));
            if (b > a) {
                e->setSelection(a, b - a);
            } else {
                e->setCursorPosition(a);
            }
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(n.widget)) {
            QString s = p->toPlainText();
            QTextCursor cur = p->textCursor();
            cur.setPosition(utf16Index(s, std::max(0, t.SelStart.get())));
            cur.setPosition(
                utf16Index(s, std::max(0, t.SelStart.get()) + std::max(0, t.SelLength.get())),
                QTextCursor::KeepAnchor);
            p->setTextCursor(cur);
        }
    }
    n.pushing = false;
}

void Renderer::Impl::syncList(Node& n, ui::ListBox& l) {
    auto* w = static_cast<QListWidget*>(n.widget.data());
    // Nothing the widget shows has changed since its last sync.
    if (n.listed && n.revision == l.revision())
        return;
    n.listed = true;
    n.revision = l.revision();
    n.pushing = true;
    const BoxStyle style{l.Font, l.ForeColor, l.BackColor, false, 0, l.Height};
    if (!n.styled || !(n.style == style)) {
        n.styled = true;
        n.style = style;
        // A list lower than one line of its font (the one-line lists at the reduced scale)
        // shows its line in a font that fits, rather than cut through the middle.
        QFont font = qtFont(l.Font);
        const int room = static_cast<int>(l.Height) - 2 * w->frameWidth();
        if (room > 0 && QFontMetrics(font).height() > room)
            font.setPixelSize(std::max(6, room));
        w->setFont(font);
        QPalette pal = w->palette();
        pal.setColor(QPalette::Base, qtColor(l.BackColor));
        pal.setColor(QPalette::Text, qtColor(l.ForeColor));
        w->setPalette(pal);
    }
    if (n.items != l.items() || w->count() != l.ListCount()) {
        n.items = l.items();
        w->clear();
        for (const std::string& item : l.items()) w->addItem(qtText(item));
        w->doItemsLayout();
        n.top = -1;
        n.index = -2;
    }
    if (l.ListIndex != n.index) {
        n.index = l.ListIndex;
        w->setCurrentRow(l.ListIndex >= 0 && l.ListIndex < w->count() ? l.ListIndex : -1);
    }
    if (l.TopIndex != n.top) {
        n.top = l.TopIndex;
        w->verticalScrollBar()->setValue(std::max(0, l.TopIndex.get()));
    }
    n.pushing = false;
}

// ---- painting ---------------------------------------------------------------------------------

void Renderer::Impl::paintCanvas(CanvasWidget& w, Node& n) {
    ++n.paints;
    QPainter p(&w);
    ui::Control& self = *n.control;
    const ui::Picture* pic;
    const ui::Canvas* canvas;
    ui::Color back;
    if (self.kind() == ui::ControlKind::Form) {
        auto& f = static_cast<ui::Form&>(self);
        back = f.BackColor;
        pic = &f.picture();
        canvas = &f;
    } else {
        auto& b = static_cast<ui::PictureBox&>(self);
        back = b.BackColor;
        pic = &b.picture();
        canvas = &b;
    }
    const bool transparent = self.kind() == ui::ControlKind::PictureBox &&
                             static_cast<ui::PictureBox&>(self).BackStyle == 0;
    if (!transparent)
        p.fillRect(w.rect(), qtColor(back));
    QPixmap pm = cache.pixmap(*pic);
    if (!pm.isNull())
        p.drawPixmap(0, 0, pm);
    // What the program drew, beneath the controls. The source rectangle is cut out before it
    // is stretched, so no pixel from beyond it is sampled into the destination's edges.
    for (const ui::CanvasOp& op : canvas->drawing()) {
        QPixmap src = cache.pixmap(op.picture);
        if (src.isNull())
            continue;
        QRect cut = QRectF(op.source.x, op.source.y, op.source.width, op.source.height)
                        .toAlignedRect()
                        .intersected(src.rect());
        if (cut.isEmpty())
            continue;
        p.drawPixmap(QRectF(op.dest.x, op.dest.y, op.dest.width, op.dest.height), src.copy(cut),
                     QRectF(0, 0, cut.width(), cut.height()));
    }
    for (ui::Control* c : self.asContainer()->paintOrder()) {
        if (c->Visible && !c->isWindowed())
            paintLightweight(p, *c);
    }
    if (self.kind() == ui::ControlKind::PictureBox &&
        static_cast<ui::PictureBox&>(self).BorderStyle != 0) {
        p.setPen(QColor(64, 64, 64));
        p.setBrush(Qt::NoBrush);
        p.drawRect(w.rect().adjusted(0, 0, -1, -1));
    }
}

void Renderer::Impl::paintLightweight(QPainter& p, ui::Control& c) {
    QRect r = rectOf(c);
    if (r.isEmpty())
        return;
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    switch (c.kind()) {
        case ui::ControlKind::Image: {
            auto& img = static_cast<ui::Image&>(c);
            QPixmap pm = cache.pixmap(img.picture());
            if (pm.isNull())
                break;
            if (img.Stretch) {
                p.drawPixmap(r, pm);
            } else {
                p.drawPixmap(r.topLeft(), pm);
            }
            break;
        }
        case ui::ControlKind::Label: {
            auto& l = static_cast<ui::Label&>(c);
            if (l.BackStyle == 1)
                p.fillRect(r, qtColor(l.BackColor));
            int flags = Qt::AlignTop;
            switch (l.Align) {
                case ui::Alignment::Right:
                    flags |= Qt::AlignRight;
                    break;
                case ui::Alignment::Center:
                    flags |= Qt::AlignHCenter;
                    break;
                default:
                    flags |= Qt::AlignLeft;
                    break;
            }
            if (!l.AutoSize || l.WordWrap)
                flags |= Qt::TextWordWrap;
            p.setFont(qtFont(l.Font));
            p.setPen(qtColor(l.ForeColor));
            p.drawText(r, flags, qtText(l.Caption));  // plain text, never markup
            break;
        }
        case ui::ControlKind::Shape: {
            auto& s = static_cast<ui::Shape&>(c);
            if (s.FillStyle == 0)
                p.fillRect(r, qtColor(s.FillColor));
            if (s.BorderWidth > 0) {
                QPen pen(qtColor(s.BorderColor));
                pen.setWidth(s.BorderWidth);
                pen.setJoinStyle(Qt::MiterJoin);
                p.setPen(pen);
                p.setBrush(Qt::NoBrush);
                const double half = s.BorderWidth / 2.0;
                p.drawRect(QRectF(r).adjusted(half, half, -half, -half));
            }
            break;
        }
        default:
            break;
    }
    p.restore();
}

void SurfaceWidget::paintEvent(QPaintEvent*) {
    if (!node || !r_.isLive(node->control))
        return;
    ++node->paints;
    QPixmap pm = r_.cache.pixmap(static_cast<ui::UserControl*>(node->control)->surface());
    if (pm.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, pm);
}

// ---- input ------------------------------------------------------------------------------------

ui::Control* Renderer::Impl::targetAt(Node& n, QPointF p) {
    ui::Control* self = n.control;
    ui::Control* t = self->asContainer()->hitTest(p.x(), p.y());
    if (!t && self->Enabled)
        t = self;
    return t;
}

void Renderer::Impl::canvasMouse(Node& n, QWidget& w, QMouseEvent& e) {
    if (!isLive(n.control))
        return;
    ui::Control* canvas = n.control;
    const int shift = shiftMask(e.modifiers());
    const QPointF pos = e.position();
    auto local = [&](ui::Control* t) { return pos - offsetIn(t, canvas); };
    switch (e.type()) {
        case QEvent::MouseButtonDblClick:
            if (e.button() == Qt::LeftButton) {
                // The second press of a double click raises DblClick in place of MouseDown and
                // Click.
                capture = targetAt(n, pos);
                afterDouble = true;
                if (capture && capture->DblClick)
                    capture->DblClick();
                return;
            }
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
            if (e.buttons() == Qt::NoButton) {
                capture = nullptr;
                afterDouble = false;
            }
            if (!isLive(t))
                return;
            QPointF l = local(t);
            if (t->MouseUp)
                t->MouseUp(buttonCode(e.button()), shift, l.x(), l.y());
            if (e.button() == Qt::LeftButton && !dbl && isLive(t) && t->Click && l.x() >= 0 &&
                l.y() >= 0 && l.x() < t->Width && l.y() < t->Height) {
                t->Click();
            }
            return;
        }
        case QEvent::MouseMove: {
            ui::Control* t =
                (e.buttons() != Qt::NoButton && isLive(capture)) ? capture : targetAt(n, pos);
            Qt::CursorShape shape =
                t && t->MousePointer == 99 ? Qt::PointingHandCursor : Qt::ArrowCursor;
            if (w.cursor().shape() != shape)
                w.setCursor(shape);
            if (t && t->MouseMove) {
                QPointF l = local(t);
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
            afterDouble = false;
            if (c->MouseUp)
                c->MouseUp(buttonCode(e.button()), shift, l.x(), l.y());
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
    ui::Form* form = formOf(c);
    const bool press = e.type() == QEvent::KeyPress;
    int shift = shiftMask(e.modifiers());
    int code = keyCode(e);
    // A shift key counts itself while it is down, whatever the window system reports.
    const int own = code == 16 ? 1 : code == 17 ? 2 : code == 18 ? 4 : 0;
    shift = press ? (shift | own) : (shift & ~own);
    if (code != 0) {
        auto handler = press ? &ui::KeyHandlers::KeyDown : &ui::KeyHandlers::KeyUp;
        if (form && form != c && form->KeyPreview && form->*handler) {
            (form->*handler)(code, shift);
            if (!isLive(c))
                return true;
        }
        if (c->*handler && code != 0)
            (c->*handler)(code, shift);
        if (!isLive(c))
            return true;
    }
    if (press) {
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
    return !typing;
}

void Renderer::Impl::focus(Node& n, bool in) {
    ui::Control* c = n.control;
    if (!isLive(c))
        return;
    if (in) {
        if (ui::Form* f = formOf(c)) {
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
    if (n.pushing || !n.widget || !isLive(n.control))
        return;
    std::string t;
    if (auto* e = qobject_cast<QLineEdit*>(n.widget)) {
        t = e->text().toStdString();
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(n.widget)) {
        t = p->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n")).toStdString();
    }
    n.text = t;
    pullSelection(n);
    static_cast<ui::TextBox*>(n.control)->setText(t);  // raises the change event
}

void Renderer::Impl::pullSelection(Node& n) {
    if (n.pushing || !n.widget || !isLive(n.control))
        return;
    auto* t = static_cast<ui::TextBox*>(n.control);
    if (auto* e = qobject_cast<QLineEdit*>(n.widget)) {
        QString s = e->text();
        if (e->hasSelectedText()) {
            int a = e->selectionStart();
            t->SelStart = codePointCount(s, a);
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
    n.selStart = t->SelStart;
    n.selLength = t->SelLength;
}

bool Renderer::Impl::eventFilter(QObject* o, QEvent* e) {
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
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (o != n.widget.data())
                return false;
            keySeen = {static_cast<QKeyEvent*>(e), static_cast<QKeyEvent*>(e)->timestamp(),
                       static_cast<QKeyEvent*>(e)->key(), e->type()};
            return key(n, *static_cast<QKeyEvent*>(e),
                       n.kind == ui::ControlKind::TextBox || n.kind == ui::ControlKind::ListBox);
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (o == n.widget.data())
                focus(n, e->type() == QEvent::FocusIn);
            return false;
        default:
            return false;
    }
}

// ---- Renderer ---------------------------------------------------------------------------------

Renderer::Renderer(ui::Desktop& desktop) : d_(std::make_unique<Impl>(desktop)) {
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, d_.get(),
                         [this] { sync(); });
    }
    const QString path = qEnvironmentVariable("RAVOLT_SCREENSHOT");
    if (!path.isEmpty()) {
        bool ok = false;
        int ms = qEnvironmentVariableIntValue("RAVOLT_SCREENSHOT_MS", &ok);
        screenshotLater(path, ok ? ms : 3000,
                        qEnvironmentVariable("RAVOLT_SCREENSHOT_FORM").toStdString());
    }
}

Renderer::~Renderer() {
    for (auto& [c, n] : d_->nodes) {
        if (auto* cw = n->widget ? dynamic_cast<CanvasWidget*>(n->widget.data()) : nullptr)
            cw->node = nullptr;
        if (auto* sw = n->widget ? dynamic_cast<SurfaceWidget*>(n->widget.data()) : nullptr)
            sw->node = nullptr;
    }
    for (auto& [c, n] : d_->nodes) {
        if (n->kind == ui::ControlKind::Form)
            delete n->widget.data();
    }
}

void Renderer::sync() {
    d_->sync();
}

void Renderer::follow(QtRuntime& rt) {
    rt.afterPump = [this] { sync(); };
}

QWidget* Renderer::window(const ui::Form& f) const {
    auto it = d_->nodes.find(&f);
    return it == d_->nodes.end() ? nullptr : it->second->widget.data();
}

QWidget* Renderer::widgetOf(const ui::Control& c) const {
    auto it = d_->nodes.find(&c);
    return it == d_->nodes.end() ? nullptr : it->second->widget.data();
}

QImage Renderer::grab(const ui::Form& f) {
    sync();
    QWidget* w = window(f);
    return w ? w->grab().toImage() : QImage();
}

void Renderer::screenshotLater(const QString& path, int delayMs, const std::string& formName) {
    QTimer::singleShot(std::max(0, delayMs), d_.get(), [this, path, formName] {
        ui::Form* target = nullptr;
        for (ui::Form* f : d_->desktop.forms()) {
            if (formName.empty() ? f->Visible : f->Name == formName) {
                target = f;
                break;
            }
        }
        if (!target) {
            std::fprintf(stderr, "screenshot: no window to grab\n");
            return;
        }
        bool ok = grab(*target).save(path, "PNG");
        std::fprintf(stderr, "screenshot of %s %s %s\n", target->Name.c_str(),
                     ok ? "saved to" : "could not be saved to", path.toLocal8Bit().constData());
    });
}

bool Renderer::isLive(const ui::Control* c) const {
    return d_->isLive(c);
}

int Renderer::paintCount(const ui::Control& c) const {
    auto it = d_->nodes.find(&c);
    return it == d_->nodes.end() ? 0 : it->second->paints;
}

PictureCache& Renderer::pictures() {
    return d_->cache;
}

}  // namespace host
