#include "ui/control.h"

#include <algorithm>

namespace ui {

Control::~Control() {
    if (parent_)
        parent_->remove(*this);
}

Control::Control(const Control& o)
    : MouseHandlers(o),
      KeyHandlers(o),
      Name(o.Name),
      Index(o.Index),
      Left(o.Left),
      Top(o.Top),
      Width(o.Width),
      Height(o.Height),
      Visible(o.Visible),
      Enabled(o.Enabled),
      Tag(o.Tag),
      ToolTipText(o.ToolTipText),
      MousePointer(o.MousePointer),
      kind_(o.kind_) {}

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
    for (Control* c : children_) c->parent_ = nullptr;
}

void Container::add(Control& c) {
    if (c.parent_)
        c.parent_->remove(c);
    c.parent_ = this;
    children_.push_back(&c);
}

void Container::remove(Control& c) {
    auto it = std::find(children_.begin(), children_.end(), &c);
    if (it != children_.end())
        children_.erase(it);
    if (c.parent_ == this)
        c.parent_ = nullptr;
}

void Container::bringToFront(Control& c) {
    auto it = std::find(children_.begin(), children_.end(), &c);
    if (it == children_.end())
        return;
    children_.erase(it);
    children_.push_back(&c);
}

void Container::sendToBack(Control& c) {
    auto it = std::find(children_.begin(), children_.end(), &c);
    if (it == children_.end())
        return;
    children_.erase(it);
    children_.insert(children_.begin(), &c);
}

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
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Control* c = *it;
        if (!c->Visible || !c->Enabled || !c->contains(x, y))
            continue;
        if (Container* inner = c->asContainer()) {
            if (Control* hit = inner->hitTest(x - c->Left, y - c->Top))
                return hit;
        }
        return c;
    }
    return nullptr;
}

void Image::setPicture(const ui::Picture& p) {
    picture_ = p;
    if (!Stretch && !p.isNull()) {
        Width = p.width;
        Height = p.height;
    }
}

void PictureBox::setPicture(const ui::Picture& p) {
    picture_ = p;
    if (AutoSize && !p.isNull()) {
        Width = p.width;
        Height = p.height;
    }
}

void ListBox::AddItem(const std::string& text, int index) {
    if (index < 0 || index >= ListCount()) {
        items_.push_back(text);
    } else {
        items_.insert(items_.begin() + index, text);
    }
}

void ListBox::RemoveItem(int index) {
    if (index < 0 || index >= ListCount())
        return;
    items_.erase(items_.begin() + index);
    if (ListIndex >= ListCount())
        ListIndex = ListCount() - 1;
}

void ListBox::Clear() {
    items_.clear();
    TopIndex = 0;
    ListIndex = -1;
}

std::string ListBox::List(int index) const {
    if (index < 0 || index >= ListCount())
        return {};
    return items_[static_cast<size_t>(index)];
}

void TextBox::setText(const std::string& t) {
    Text = t;
    if (onChange)
        onChange();
}

}  // namespace ui
