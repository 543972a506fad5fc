// Top-level windows of the model, the set of loaded windows, and lazily loaded single
// instances.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/control.h"

namespace ui {

enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

class Desktop;

// A window: a container with a picture and a canvas (drawn beneath all its controls).
class Form : public Control, public Container, public Canvas {
  public:
    Form(Desktop& desktop, std::string name);
    ~Form() override;
    Form(const Form&) = delete;
    Container* asContainer() override { return this; }

    Property<std::string> Caption{this};
    // Set through setWindowState where the window's Resize event must follow.
    Property<WindowState> windowState{this, WindowState::Normal};
    Property<Color> BackColor{this, 0xFFFFFF};
    Property<bool> KeyPreview{this, false};
    Property<bool> TopMost{this, false};
    Property<int> Alpha{this, 255};  // 200 for the translucent windows
    Property<std::string> FocusedControl{this};
    // The window's icon (title bar, task bar); none when null.
    Property<ui::Picture> Icon{this};
    // The window's shape: the union of these rectangles, in the window's pixels; empty: the
    // whole window. Outside the shape the window shows nothing and takes no mouse.
    Property<std::vector<Rect>> Region{this};

    const ui::Picture& picture() const { return picture_; }
    void setPicture(const ui::Picture& p);

    void Show();
    void Hide();
    void setWindowState(WindowState s);

    // Window events. QueryUnload: the window system asks the window to close.
    std::function<void()> Resize;
    std::function<void()> Activate;
    std::function<void()> QueryUnload;

    // Requests to the window system, which the host carries out: move the window with the
    // mouse (from a drag bar, while the button is down), bring it to the front. Each request
    // counts once.
    void requestDrag() {
        ++dragRequests_;
        markChanged();
    }
    void requestRaise() {
        ++raiseRequests_;
        markChanged();
    }
    int dragRequests() const { return dragRequests_; }
    int raiseRequests() const { return raiseRequests_; }

    Desktop& desktop() const { return desktop_; }
    void refitText() override;

  protected:
    void drawingChanged() override { markChanged(); }

  private:
    Desktop& desktop_;
    ui::Picture picture_;
    int dragRequests_ = 0;
    int raiseRequests_ = 0;
};

// The loaded top-level windows, in the order they were loaded; the host draws these.
class Desktop {
  public:
    const std::vector<Form*>& forms() const { return forms_; }
    Form* find(const std::string& name) const;

    // How auto-sized labels measure their captions (null: they keep the size they have).
    // Setting it refits every loaded form's labels.
    void setMeasure(const platform::TextMeasure* measure);
    const platform::TextMeasure* measure() const { return measure_; }

  private:
    friend class Form;
    std::vector<Form*> forms_;
    const platform::TextMeasure* measure_ = nullptr;
};

// A window that exists once, loaded on first use and unloadable; loading again builds it
// afresh from its design.
template <class F>
class FormSlot {
  public:
    explicit FormSlot(std::function<std::unique_ptr<F>()> make) : make_(std::move(make)) {}

    // The window, loaded (hidden) when it is not yet.
    F& operator()() {
        if (!form_) {
            form_ = make_();
            if (onLoad)
                onLoad(*form_);
        }
        return *form_;
    }
    F* operator->() { return &(*this)(); }
    bool loaded() const { return form_ != nullptr; }
    F* ifLoaded() const { return form_.get(); }
    void unload() {
        if (!form_)
            return;
        if (onUnload)
            onUnload(*form_);
        form_.reset();
    }

    // Runs after the window is built (its Form_Load) and before it is destroyed.
    std::function<void(F&)> onLoad;
    std::function<void(F&)> onUnload;

  private:
    std::function<std::unique_ptr<F>()> make_;
    std::unique_ptr<F> form_;
};

}  // namespace ui
