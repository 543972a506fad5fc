#include "ui/form.h"

#include <algorithm>

namespace ui {

Form::Form(Desktop& desktop, std::string name)
    : Control(ControlKind::Form, std::move(name)), desktop_(desktop) {
    Visible = false;
    desktop_.forms_.push_back(this);
}

Form::~Form() {
    auto& v = desktop_.forms_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Form::Show() {
    Visible = true;
}

void Form::Hide() {
    Visible = false;
}

void Form::setWindowState(WindowState s) {
    if (windowState == s)
        return;
    windowState = s;
    if (Resize)
        Resize();
}

Form* Desktop::find(const std::string& name) const {
    for (Form* f : forms_)
        if (f->Name == name)
            return f;
    return nullptr;
}

}  // namespace ui
