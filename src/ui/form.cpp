/*
 * Forms register with their desktop when built and leave its list when destroyed, and they start
 * hidden. Setting the desktop's measure refits each registered form's labels through refitText.
 */
#include "ui/form.h"

#include <algorithm>

namespace ui {

Form::Form(Desktop& desktop, std::string name)
    : Control(ControlKind::Form, std::move(name)), Container(this), desktop_(desktop) {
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

void Form::setPicture(const ui::Picture& p) {
    if (picture_ == p)
        return;
    picture_ = p;
    markChanged();
}

void Form::refitText() {
    for (Control* c : children()) c->refitText();
}

void Form::setWindowState(WindowState s) {
    // Resize fires only on an actual change of state.
    if (windowState == s)
        return;
    windowState = s;
    if (Resize)
        Resize();
}

void Desktop::setMeasure(const platform::TextMeasure* measure) {
    measure_ = measure;
    for (Form* f : forms_) f->refitText();
}

Form* Desktop::find(const std::string& name) const {
    // Returns the first loaded form with that Name.
    for (Form* f : forms_)
        if (f->Name == name)
            return f;
    return nullptr;
}

}  // namespace ui
