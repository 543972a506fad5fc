// Draws every loaded window of the control model with Qt and feeds the player's mouse and keys
// to the model's handlers.
//
// Each Form is a frameless top-level window; picture boxes, list boxes, text boxes and the
// controls that draw themselves (showing their surface) are child widgets stacked in the
// model's order; images, labels and shapes are painted by the form or
// picture box that holds them, beneath its windowed children. The model marks its changes:
// sync() passes over every form whose change count has not moved since it last looked, and on
// a changed form repaints only the forms and picture boxes whose revision moved and gives the
// other widgets only what differs from what they show. The renderer only reads the model
// (auto-sized labels are sized by the model itself); what the player does (typing, choosing,
// focusing, minimising) reaches the model through its setters and handlers. sync() runs after
// every batch of events, after each pump of the runtime, and whenever a caller asks.
//
// Wiring, in main():
//     QApplication qapp(argc, argv);
//     host::QtRuntime runtime;
//     host::QtMessageBox msgbox;
//     host::QtScreen screen;
//     app::Client client{{runtime, msgbox, screen, ...}};
//     host::Renderer renderer(client.desktop);
//     renderer.follow(runtime);
//     msgbox.parent = [&]() -> QWidget* {
//         auto* f = client.MainForm.ifLoaded();
//         return f ? renderer.window(*f) : nullptr;
//     };
//     ...start-up...
//     return qapp.exec();
#pragma once

#include <QImage>
#include <QRect>
#include <memory>

#include "host/pictures.h"
#include "ui/form.h"

class QWidget;

namespace host {

class QtRuntime;

class Renderer {
  public:
    // Needs a QApplication. When RAVOLT_SCREENSHOT names a file, the first visible window is
    // saved there as PNG RAVOLT_SCREENSHOT_MS (default 3000) ms later (docs/screenshots.md).
    explicit Renderer(ui::Desktop& desktop);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Brings the windows up to date with the model.
    void sync();
    // Also syncs after every pump() of the runtime, so waiting handlers keep the screen moving.
    void follow(QtRuntime& rt);

    // The window of a loaded form, the widget of a windowed control; null when there is none
    // (yet).
    QWidget* window(const ui::Form& f) const;
    QWidget* widgetOf(const ui::Control& c) const;
    // The form's window as it looks now (works off-screen and for hidden windows).
    QImage grab(const ui::Form& f);
    // Saves the first visible window (or the one named `formName`) as PNG after `delayMs`.
    void screenshotLater(const QString& path, int delayMs, const std::string& formName = {});

    // Whether the control is still part of a loaded form (handlers may unload anything).
    bool isLive(const ui::Control* c) const;
    // How many times a form, picture box or self-drawn control has been repainted (for tests of
    // "only on change").
    int paintCount(const ui::Control& c) const;
    // The part of a form or picture box its last repaint covered (for tests of "only there").
    QRect paintedArea(const ui::Control& c) const;

    PictureCache& pictures();

    struct Impl;

  private:
    std::unique_ptr<Impl> d_;
};

}  // namespace host
