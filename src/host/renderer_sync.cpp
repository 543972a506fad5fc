// Brings the Qt windows and widgets up to date with the control model, and the Renderer's own
// routines.
#include <QAbstractEventDispatcher>
#include <QFontMetrics>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegion>
#include <QScrollBar>
#include <QWindow>

#include "host/qt_runtime.h"
#include "host/renderer_impl.h"

namespace host {

namespace {

Qt::WindowStates qtState(ui::WindowState s) {
    switch (s) {
        case ui::WindowState::Minimized:
            return Qt::WindowMinimized;
        case ui::WindowState::Maximized:
            return Qt::WindowMaximized;
        default:
            // The normal state, and any other value, shows the window in its plain state.
            return Qt::WindowNoState;
    }
}

int utf16Index(const QString& s, int codePoints) {
    // Inverse of codePointCount: a high surrogate with a following unit advances 2. For example, 2
    // code points in "😀ab" give index 3. Counts beyond the text stop at its end.
    int i = 0;
    for (int n = 0; n < codePoints && i < s.size(); ++n)
        i += (s.at(i).isHighSurrogate() && i + 1 < s.size()) ? 2 : 1;
    return i;
}

}  // namespace

// ---- sync -------------------------------------------------------------------------------------

void Renderer::Impl::sync() {
    // A sync started by its own widget changes, through a signal or an event loop turn, returns at
    // once.
    if (syncing)
        return;
    syncing = true;
    // Every node met in this pass is stamped with this generation. fullSync turns true when any
    // form had to be brought up to date.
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
        // An unchanged form skips its children, so a child stays alive while it was met at its
        // form's last full sync. For example, a form synced at generation 5 and unchanged at 6
        // keeps children stamped 5, because its syncedAt is still 5.
        const bool alive =
            n->kind == ui::ControlKind::Form
                ? n->seen == generation
                : n->form && n->form->seen == generation && n->seen == n->form->syncedAt;
        if (!alive)
            gone.push_back(c);
    }
    for (const ui::Control* c : gone) {
        // No pointer to a dropped control may remain in capture or activeForm.
        if (capture == c)
            capture = nullptr;
        if (activeForm == c)
            activeForm = nullptr;
        auto it = nodes.find(c);
        // Detaching before erasing disconnects the widget while the node still exists.
        detach(*it->second);
        nodes.erase(it);
    }
    syncing = false;
}

void Renderer::Impl::detach(Node& n) {
    // A node may have no widget after an earlier detach.
    if (!n.widget)
        return;
    QWidget* w = n.widget;
    // Clearing node in a canvas or surface widget makes a paint that is still pending do nothing.
    if (auto* cw = dynamic_cast<CanvasWidget*>(w))
        cw->node = nullptr;
    if (auto* sw = dynamic_cast<SurfaceWidget*>(w))
        sw->node = nullptr;
    // Removes both the widget's entry and its viewport's entry.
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
    // List and text boxes also filter their viewport. A list also listens to its scroll bar.
    if (auto* view = qobject_cast<QAbstractScrollArea*>(w)) {
        QObject::disconnect(view->verticalScrollBar(), nullptr, this, nullptr);
        view->viewport()->removeEventFilter(this);
    }
    w->hide();
    w->deleteLater();  // it may be inside one of its own events
    n.widget = nullptr;
}

void Renderer::Impl::syncForm(ui::Form& f) {
    // A slot holding a node of another kind is replaced.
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
    // A form's node is its own form node, so the liveness test in sync reads the same field for
    // forms and controls.
    n.form = &n;
    // The model marks every change of the form and of everything on it: an unchanged form
    // whose window stands needs nothing.
    if (n.windowInit && n.widget && n.changeCount == f.changeCount())
        return;
    n.changeCount = f.changeCount();
    n.syncedAt = generation;
    fullSync = true;
    // childNode stamps each control it meets with this form node.
    syncingForm = &n;
    // With RAVOLT_TRACE_SYNC set, every form brought up to date is named on standard error, so
    // that a run at rest can show that nothing is.
    static const bool traced = !qEnvironmentVariableIsEmpty("RAVOLT_TRACE_SYNC");
    if (traced)
        std::fprintf(stderr, "synced %s\n", f.Name.c_str());
    if (!n.widget) {
        // With no parent the widget is a top-level window.
        auto* w = new CanvasWidget(*this, &n, nullptr);
        w->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        // A form takes no focus from its controls; keys reach it when none of them has it.
        w->setFocusPolicy(Qt::NoFocus);
        // Closing the window does not delete it. Only detach or the Renderer's destructor does.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        n.widget = w;
        n.windowInit = false;
    }
    QWidget* w = n.widget;
    // pushing marks the changes below as coming from the model.
    n.pushing = true;
    // Each property is compared with the node's cached copy and applied on the first pass or on
    // change, so a change elsewhere on the form does not reset the rest.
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
    // For example, an Alpha of 300 is clamped to 255 and gives opacity 1.0.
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
        // An empty region removes the mask. Otherwise the window's shape is the union of its
        // rectangles, truncated to whole pixels.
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
    // Width and height are kept at least 1; for example, a width of 0 becomes 1.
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
    // A request counter on the model: any number of new requests since the last sync start one
    // system move. Without a native window the move is skipped but still counted as done.
    if (n.dragsDone != f.dragRequests()) {
        n.dragsDone = f.dragRequests();
        if (w->windowHandle())
            w->windowHandle()->startSystemMove();
    }
    // The children are synced before the window is shown, so it first appears with them in place.
    syncCanvas(n, f);
    if (f.Visible && w->isHidden()) {
        n.pushing = true;
        w->show();
        n.pushing = false;
    } else if (!f.Visible && !w->isHidden()) {
        w->hide();
    }
    // Raise requests are counted and collapsed in the same way as drags.
    if (n.raisesDone != f.raiseRequests()) {
        n.raisesDone = f.raiseRequests();
        w->raise();
        w->activateWindow();
    }
    if (f.FocusedControl != n.focused) {
        n.focused = f.FocusedControl;
        // Only nodes met in this pass are known to be alive (f's own were met just above).
        for (auto& [c, child] : nodes) {
            // The search covers this form's controls met in this pass. The first widget whose
            // control has the focused name takes the focus.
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
    // Nothing about the canvas's drawing is redone while its revision is unchanged.
    if (!n.drawn || n.revision != self.revision()) {
        // A transparent box lets its parent paint beneath it.
        const bool opaque = self.kind() != ui::ControlKind::PictureBox ||
                            static_cast<const ui::PictureBox&>(self).BackStyle != 0;
        if (n.widget->testAttribute(Qt::WA_OpaquePaintEvent) != opaque)
            n.widget->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
        // A change of its own look repaints the whole canvas; a change of the lightweight
        // controls it draws, only where they were and are.
        std::vector<DrawnControl> now = drawnControls(box);
        // If only the lightweight controls changed, just the union of their old and new places is
        // repainted.
        if (!n.drawn || n.ownRevision != self.ownRevision())
            n.widget->update();
        else if (const QRegion area = changedArea(n.lightweights, now); !area.isEmpty())
            n.widget->update(area);
        n.lightweights = std::move(now);
        n.ownRevision = self.ownRevision();
        n.drawn = true;
        n.revision = self.revision();
    }
    // Windowed children in paint order. Each becomes a child widget, and their descendants follow
    // them in subtree, which syncChild's shortcut needs.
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
    // Raising each widget in paint order leaves the last one on top. For example, [A, B] raises A,
    // then B, so B ends above A.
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
    // A change of kind or of MultiLine needs another widget type, so the old widget is dropped.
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
        // The lambdas keep this pointer. The node stays at its address in its unique_ptr, and
        // detach disconnects them before the node is freed.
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
                // A row chosen by the user goes into ListIndex, and index caches it so syncList
                // does not set the row again. A cleared selection reports -1.
                QObject::connect(l, &QListWidget::currentRowChanged, this, [this, np](int row) {
                    if (np->pushing || !isLive(np->control))
                        return;
                    np->index = row;
                    static_cast<ui::ListBox*>(np->control)->ListIndex = row;
                });
                // With per-item scrolling the scroll bar's value is the top row, which becomes
                // TopIndex.
                QObject::connect(l->verticalScrollBar(), &QScrollBar::valueChanged, this,
                                 [this, np](int v) {
                                     if (np->pushing || !isLive(np->control))
                                         return;
                                     np->top = v;
                                     static_cast<ui::ListBox*>(np->control)->TopIndex = v;
                                 });
                // Mouse events of a scroll area arrive at its viewport, so the viewport is
                // filtered too.
                byObject.insert(l->viewport(), np);
                l->viewport()->installEventFilter(this);
                n.widget = l;
                break;
            }
            case ui::ControlKind::TextBox:
                if (multi) {
                    auto* t = new QPlainTextEdit(parent);
                    t->viewport()->setMouseTracking(true);
                    // textChanged also fires when sync sets the text. pullText ignores that
                    // through pushing.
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
                    // textEdited fires only for the user's own edits.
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
        // The caches are reset to values the model cannot match, so the first syncChild pushes
        // every property. index -2 differs even from a ListIndex of -1.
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
        // The widget stays hidden until syncChild applies Visible.
        n.widget->setHidden(true);
    } else if (n.widget->parentWidget() != parent) {
        n.widget->setParent(parent);  // moved to another container
        // Hidden again after moving to another container, so that syncChild applies Visible anew.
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
        // Pointer value 99 gives the pointing hand; any other value gives the default cursor.
        if (c.MousePointer == 99) {
            w->setCursor(Qt::PointingHandCursor);
        } else {
            w->unsetCursor();
        }
    }
    switch (c.kind()) {
        case ui::ControlKind::PictureBox:
            syncCanvas(n, static_cast<ui::PictureBox&>(c));
            // The change count is recorded only after the canvas and its children are synced.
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
    // Set again because syncText and syncList clear pushing when they finish.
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
    // Zero stands in the style's height, since text boxes are not restyled by height.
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
        // A new text moves the caret, so the cached selection is reset and reapplied below.
        n.selStart = n.selLength = -1;
        if (auto* e = qobject_cast<QLineEdit*>(n.widget)) {
            // The limit is lifted first, because QLineEdit::setText cuts the text to maxLength.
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
            // Negative values are taken as 0, and positions past the end stop at it. A non-empty
            // range becomes a selection; otherwise only the caret moves.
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
            // The anchor is set at the start, then the position is moved to the end while keeping
            // the anchor.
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
    // The height is part of the style because it can shrink the font.
    const BoxStyle style{l.Font, l.ForeColor, l.BackColor, false, 0, l.Height};
    if (!n.styled || !(n.style == style)) {
        n.styled = true;
        n.style = style;
        // A list lower than one line of its font (the one-line lists at the reduced scale)
        // shows its line in a font that fits, rather than cut through the middle.
        QFont font = qtFont(l.Font);
        // For example, Height 14 with a 1-pixel frame leaves room 12. A font 16 pixels high is
        // then set to 12 pixels, but never below 6.
        const int room = static_cast<int>(l.Height) - 2 * w->frameWidth();
        if (room > 0 && QFontMetrics(font).height() > room)
            font.setPixelSize(std::max(6, room));
        w->setFont(font);
        QPalette pal = w->palette();
        pal.setColor(QPalette::Base, qtColor(l.BackColor));
        pal.setColor(QPalette::Text, qtColor(l.ForeColor));
        w->setPalette(pal);
    }
    // The items are rebuilt when they differ or the widget's count disagrees. Top and index are
    // reset so that they are reapplied to the new rows.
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
        // An index outside the rows clears the widget's selection; the model keeps its value.
        w->setCurrentRow(l.ListIndex >= 0 && l.ListIndex < w->count() ? l.ListIndex : -1);
    }
    if (l.TopIndex != n.top) {
        n.top = l.TopIndex;
        // A negative TopIndex scrolls to the top.
        w->verticalScrollBar()->setValue(std::max(0, l.TopIndex.get()));
    }
    n.pushing = false;
}

// ---- Renderer ---------------------------------------------------------------------------------

Renderer::Renderer(ui::Desktop& desktop) : d_(std::make_unique<Impl>(desktop)) {
    // Syncing each time the event loop is about to wait brings every model change made during that
    // turn to the screen at once.
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, d_.get(),
                         [this] { sync(); });
    }
    const QString path = qEnvironmentVariable("RAVOLT_SCREENSHOT");
    if (!path.isEmpty()) {
        bool ok = false;
        // The delay defaults to 3000 ms when the variable is missing or not a number.
        int ms = qEnvironmentVariableIntValue("RAVOLT_SCREENSHOT_MS", &ok);
        screenshotLater(path, ok ? ms : 3000,
                        qEnvironmentVariable("RAVOLT_SCREENSHOT_FORM").toStdString());
    }
}

Renderer::~Renderer() {
    // All node pointers in the widgets are cleared before anything is deleted, so no paint reaches
    // a freed node.
    for (auto& [c, n] : d_->nodes) {
        if (auto* cw = n->widget ? dynamic_cast<CanvasWidget*>(n->widget.data()) : nullptr)
            cw->node = nullptr;
        if (auto* sw = n->widget ? dynamic_cast<SurfaceWidget*>(n->widget.data()) : nullptr)
            sw->node = nullptr;
    }
    // Only form windows are deleted: every other widget has a parent in its form's widget tree,
    // and Qt deletes it with that parent.
    for (auto& [c, n] : d_->nodes) {
        if (n->kind == ui::ControlKind::Form)
            delete n->widget.data();
    }
}

void Renderer::sync() {
    d_->sync();
}

void Renderer::follow(QtRuntime& rt) {
    // Syncs after each pump of the runtime, in addition to the wait before blocking.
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
    // Syncing first makes the image show the model as it is now.
    sync();
    QWidget* w = window(f);
    return w ? w->grab().toImage() : QImage();
}

void Renderer::screenshotLater(const QString& path, int delayMs, const std::string& formName) {
    // A negative delay is taken as zero. d_ is the timer's context, so the timer does not fire
    // once Impl is gone.
    QTimer::singleShot(std::max(0, delayMs), d_.get(), [this, path, formName] {
        ui::Form* target = nullptr;
        for (ui::Form* f : d_->desktop.forms()) {
            // Without a name, the first visible form is taken; otherwise the first form with that
            // name.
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
    // A control that has never been synced reports 0 paints.
    return it == d_->nodes.end() ? 0 : it->second->paints;
}

QRect Renderer::paintedArea(const ui::Control& c) const {
    auto it = d_->nodes.find(&c);
    return it == d_->nodes.end() ? QRect() : it->second->painted;
}

PictureCache& Renderer::pictures() {
    return d_->cache;
}

}  // namespace host
