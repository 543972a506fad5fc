/*
 * Tracks changes, holds child controls and keeps their stacking order for the control model. A
 * property write reaches detail::propertyChanged, which calls the owner's virtual propertyChanged,
 * which in turn calls markChanged. markChanged takes a fresh mark from one counter shared by the
 * whole process and stamps the control's own revision, its revision, the revision of the container
 * that draws it when it is lightweight, and the change count of each enclosing container. Adding,
 * removing or reordering children stamps the holder through markHoldingChanged and leaves its own
 * revision alone. Labels refit their size through their form's desktop text measure, and
 * containers pass refitText on to their children.
 */
#include "ui/control.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "ui/form.h"

namespace ui {

namespace detail {

// Lets code outside Control reach the protected virtual propertyChanged; Control declares this
// function a friend.
void propertyChanged(Control& owner, const void* which) {
    owner.propertyChanged(which);
}

}  // namespace detail

namespace {

// Whole pixels, rounded half to even as the host draws them.
int pixels(double v) {
    // NaN and infinities become 0, because casting them to int would be undefined.
    if (!std::isfinite(v))
        return 0;
    // The clamp to ±1e6 keeps the cast within int range; for example 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::clamp(std::nearbyint(v), -1e6, 1e6));
}

}  // namespace

// Leaves the parent's child list so the container holds no pointer to a destroyed control.
Control::~Control() {
    if (parent_)
        parent_->remove(*this);
}

// parent_ stays null and revision_ takes a new mark from its default initializer, so the copy
// counts as a new control; HitShape is not copied.
Control::Control(const Control& o)
    : MouseHandlers(o),
      KeyHandlers(o),
      Name(o.Name),
      Index(o.Index),
      Left(this, o.Left),
      Top(this, o.Top),
      Width(this, o.Width),
      Height(this, o.Height),
      Visible(this, o.Visible),
      Enabled(this, o.Enabled),
      Tag(this, o.Tag),
      ToolTipText(this, o.ToolTipText),
      MousePointer(this, o.MousePointer),
      kind_(o.kind_) {}

// Climbs parent links to the root. Only a root of kind Form counts, so a control under a detached
// picture box gets null.
Form* Control::form() const {
    const Control* c = this;
    while (c->parent_) c = c->parent_->self_;
    return c->kind_ == ControlKind::Form ? static_cast<Form*>(const_cast<Control*>(c)) : nullptr;
}

void Control::propertyChanged(const void*) {
    markChanged();
}

std::uint64_t Control::nextMark() {
    static std::atomic<std::uint64_t> last{0};
    // The first call returns 1 and each call returns one more. The atomic fetch_add makes every
    // value unique even with relaxed ordering.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Control::markChanged() {
    const std::uint64_t mark = nextMark();
    // Only this path moves ownRevision_; container changes go through markHoldingChanged alone.
    ownRevision_ = mark;
    markHoldingChanged(mark);
}

void Control::markHoldingChanged(std::uint64_t mark) {
    revision_ = mark;
    // Only the direct parent's revision moves, and only for a lightweight child; windowed children
    // leave it alone.
    if (parent_ && !isWindowed())
        parent_->self_->revision_ = mark;  // its container draws it
    // Starts at this control, so a container that changes also moves its own change count.
    for (Control* c = this; c; c = c->parent_ ? c->parent_->self_ : nullptr) {
        if (Container* box = c->asContainer())
            box->changes_ = mark;
    }
}

// Forms and UserControl fall under default and count as windowed.
bool Control::isWindowed() const {
    switch (kind_) {
        case ControlKind::Image:
        case ControlKind::Label:
        case ControlKind::Shape:
            return false;
        default:
            return true;
    }
}

// Each coordinate is a separate property write, so each change can raise its own mark.
void Control::Move(double left, double top) {
    Left = left;
    Top = top;
}

void Control::Move(double left, double top, double width, double height) {
    Left = left;
    Top = top;
    Width = width;
    Height = height;
}

// Any nonzero position sends the control to the back. Reordering happens within children_ only, so
// paintOrder still draws a label brought to the front beneath every windowed sibling.
void Control::ZOrder(int position) {
    if (!parent_)
        return;
    if (position == 0) {
        parent_->bringToFront(*this);
    } else {
        parent_->sendToBack(*this);
    }
}

Container::~Container() {
    // The container does not own its children; it only detaches them.
    for (Control* c : children_) c->parent_ = nullptr;
}

void Container::add(Control& c) {
    // Detaches first so a control never sits in two lists. Adding to its own container again moves
    // it to the front and makes two marks.
    if (c.parent_)
        c.parent_->remove(c);
    c.parent_ = this;
    children_.push_back(&c);
    self_->markHoldingChanged(Control::nextMark());
    // Runs after parent_ is set so that form() can find the new desktop.
    c.refitText();  // it may have come onto a form with a text measure
}

// A control that is not in the list causes no mark, and parent_ is cleared only when it points
// here.
void Container::remove(Control& c) {
    auto it = std::find(children_.begin(), children_.end(), &c);
    if (it != children_.end()) {
        children_.erase(it);
        self_->markHoldingChanged(Control::nextMark());
    }
    if (c.parent_ == this)
        c.parent_ = nullptr;
}

void Container::bringToFront(Control& c) {
    auto it = std::find(children_.begin(), children_.end(), &c);
    // An absent control, or one already frontmost (last in the list), causes no change and no
    // mark.
    if (it == children_.end() || it + 1 == children_.end())
        return;
    children_.erase(it);
    children_.push_back(&c);
    self_->markHoldingChanged(Control::nextMark());
}

void Container::sendToBack(Control& c) {
    auto it = std::find(children_.begin(), children_.end(), &c);
    if (it == children_.end() || it == children_.begin())
        return;
    children_.erase(it);
    children_.insert(children_.begin(), &c);
    self_->markHoldingChanged(Control::nextMark());
}

// Both passes keep their relative order. For example, children [Label A, TextBox B, Label C] give
// [A, C, B].
std::vector<Control*> Container::paintOrder() const {
    std::vector<Control*> out;
    out.reserve(children_.size());
    for (Control* c : children_)
        if (!c->isWindowed())
            out.push_back(c);
    for (Control* c : children_)
        if (c->isWindowed())
            out.push_back(c);
    return out;
}

Control* Container::hitTest(double x, double y) const {
    auto order = paintOrder();
    // Walks from the topmost control down. A hidden or disabled container hides its whole subtree
    // from hits.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Control* c = *it;
        if (!c->Visible || !c->Enabled || !c->hits(x, y))
            continue;
        if (Container* inner = c->asContainer()) {
            // Shifts the point into the child's coordinates. When no child inside is hit, the
            // container itself is returned.
            if (Control* hit = inner->hitTest(x - c->Left, y - c->Top))
                return hit;
        }
        return c;
    }
    return nullptr;
}

Image::Image(const Image& o) : Control(o), Stretch(this, o.Stretch), picture_(o.picture_) {}

void Image::setPicture(const ui::Picture& p) {
    // Marks only when the picture differs, but without Stretch it resizes whenever a non-null
    // picture is set, even the same one.
    if (!(picture_ == p)) {
        picture_ = p;
        markChanged();
    }
    if (!Stretch && !p.isNull()) {
        Width = p.width;
        Height = p.height;
    }
}

Label::Label(const Label& o)
    : Control(o),
      Caption(this, o.Caption),
      Font(this, o.Font),
      ForeColor(this, o.ForeColor),
      BackColor(this, o.BackColor),
      BackStyle(this, o.BackStyle),
      Align(this, o.Align),
      AutoSize(this, o.AutoSize),
      WordWrap(this, o.WordWrap) {}

void Label::propertyChanged(const void* which) {
    Control::propertyChanged(which);
    // The refit writes to Width and Height come back through here, and fitting_ in refitText stops
    // that loop.
    if (which == &Caption || Font.holds(which) || which == &AutoSize || which == &WordWrap ||
        (which == &Width && WordWrap))
        refitText();
}

void Label::refitText() {
    // fitting_ blocks re-entry from the Width and Height writes made below.
    if (!AutoSize || fitting_)
        return;
    const Form* f = form();
    const platform::TextMeasure* measure = f ? f->desktop().measure() : nullptr;
    if (!measure)
        return;
    fitting_ = true;
    // Sizes that round to the measured pixels are left as they are.
    if (WordWrap) {
        const int height =
            measure->measure(Caption, Font.spec(), std::max(1, pixels(Width))).height;
        // For example, Height 19.6 rounds to 20; a measured 20 leaves it unwritten and makes no
        // mark.
        if (pixels(Height) != height)
            Height = height;
    } else {
        const platform::TextSize size = measure->measure(Caption, Font.spec(), 0);
        if (pixels(Width) != size.width)
            Width = size.width;
        if (pixels(Height) != size.height)
            Height = size.height;
    }
    fitting_ = false;
}

// Container(this) gives the copy an empty child list, while Canvas(o) carries the drawing over.
PictureBox::PictureBox(const PictureBox& o)
    : Control(o),
      Container(this),
      Canvas(o),
      AutoSize(this, o.AutoSize),
      BackColor(this, o.BackColor),
      BorderStyle(this, o.BorderStyle),
      BackStyle(this, o.BackStyle),
      picture_(o.picture_) {}

void PictureBox::setPicture(const ui::Picture& p) {
    if (!(picture_ == p)) {
        picture_ = p;
        markChanged();
    }
    // Unlike Image, the box resizes only when AutoSize is on.
    if (AutoSize && !p.isNull()) {
        Width = p.width;
        Height = p.height;
    }
}

void PictureBox::refitText() {
    for (Control* c : children()) c->refitText();
}

Shape::Shape(const Shape& o)
    : Control(o),
      BorderColor(this, o.BorderColor),
      FillColor(this, o.FillColor),
      FillStyle(this, o.FillStyle),
      BorderWidth(this, o.BorderWidth) {}

ListBox::ListBox(const ListBox& o)
    : Control(o),
      Font(this, o.Font),
      ForeColor(this, o.ForeColor),
      BackColor(this, o.BackColor),
      TopIndex(this, o.TopIndex),
      ListIndex(this, o.ListIndex),
      onChange(o.onChange),
      items_(o.items_) {}

void ListBox::AddItem(const std::string& text, int index) {
    // Any out-of-range index, including the default -1, appends. With 3 items, index 1 inserts
    // second and index 5 appends.
    if (index < 0 || index >= ListCount()) {
        items_.push_back(text);
    } else {
        items_.insert(items_.begin() + index, text);
    }
    markChanged();
}

void ListBox::RemoveItem(int index) {
    if (index < 0 || index >= ListCount())
        return;
    items_.erase(items_.begin() + index);
    markChanged();
    // Clamps the selection to the last item, or to -1 once the list is empty. For example, with 2
    // items and ListIndex 1, removing item 1 sets ListIndex to 0.
    if (ListIndex >= ListCount())
        ListIndex = ListCount() - 1;
}

void ListBox::Clear() {
    // Marks only when there were items, but both indexes are reset every time.
    if (!items_.empty()) {
        items_.clear();
        markChanged();
    }
    TopIndex = 0;
    ListIndex = -1;
}

std::string ListBox::List(int index) const {
    if (index < 0 || index >= ListCount())
        return {};
    return items_[static_cast<size_t>(index)];
}

TextBox::TextBox(const TextBox& o)
    : Control(o),
      Text(this, o.Text),
      Font(this, o.Font),
      ForeColor(this, o.ForeColor),
      BackColor(this, o.BackColor),
      MaxLength(this, o.MaxLength),
      Locked(this, o.Locked),
      MultiLine(this, o.MultiLine),
      SelStart(this, o.SelStart),
      SelLength(this, o.SelLength),
      onChange(o.onChange) {}

void TextBox::setText(const std::string& t) {
    Text = t;
    // Fires even when the text is unchanged.
    if (onChange)
        onChange();
}

}  // namespace ui
