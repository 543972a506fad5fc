// ravolt: the player's client. The lobby starts it with the launch fields on its command line;
// it runs until the lobby window goes away or the main window is closed.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/client.h"
#include "host/qt_runtime.h"
#include "host/qt_services.h"
#include "host/renderer.h"
#include "platform/instance_lock.h"
#include "platform/lobby_link_unix.h"
#include "platform/posix_socket.h"
#include "table/main_window.h"
#if __has_include("resources/embedded.h")
#include "resources/embedded.h"
#define RAVOLT_HAS_PICTURES 1
#endif

namespace {

// The program's sequence of random fractions.
class MtRandom : public platform::Random {
  public:
    MtRandom()
        : gen_(static_cast<std::uint32_t>(
              std::chrono::steady_clock::now().time_since_epoch().count())) {}
    double next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(gen_); }

  private:
    std::mt19937 gen_;
};

// The lobby's launch fields: the program's arguments joined with single blanks.
std::string launchLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    return line;
}

// The arguments carry the password: overwrite them so process listings do not show it.
void scrubArguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) std::memset(argv[i], 0, std::strlen(argv[i]));
}

// Carries out the main window's requests to the window system: moving the window with the
// mouse from the drag bar, coming to the front when restored; and routes a close from outside
// to the window's unload.
class MainWindowBridge : public QObject {
  public:
    MainWindowBridge(app::Client& client, host::Renderer& renderer)
        : client_(client), renderer_(renderer) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(watched);
        switch (e->type()) {
            case QEvent::Close:
                client_.MainForm.unload();  // teardown ends the program
                return true;
            case QEvent::MouseButtonPress:
            case QEvent::WindowStateChange:
                // After the model has handled the event.
                QTimer::singleShot(0, this, [this, w] { carryOut(w); });
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, e);
    }

  private:
    void carryOut(QWidget* w) {
        table::MainForm* f = client_.MainForm.ifLoaded();
        if (!f || !w)
            return;
        if (f->dragRequested) {
            f->dragRequested = false;
            if (w->windowHandle())
                w->windowHandle()->startSystemMove();
        }
        if (f->raiseRequested) {
            f->raiseRequested = false;
            w->raise();
            w->activateWindow();
        }
    }

    app::Client& client_;
    host::Renderer& renderer_;
};

// With RAVOLT_TRACE_SYSMSG set, every change of the two system-message lines under the table
// is printed on standard error ("sysmsg <line> <text>" for each item), so that scripted runs
// can follow what the player reads there.
void traceSystemMessages(app::Client& client, QObject* owner) {
    const char* on = std::getenv("RAVOLT_TRACE_SYSMSG");
    if (on == nullptr || *on == '\0')
        return;
    auto* timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, owner,
                     [&client, shown = std::array<std::vector<std::string>, 2>{}]() mutable {
                         table::MainForm* f = client.MainForm.ifLoaded();
                         if (!f)
                             return;
                         for (int i = 0; i < 2; ++i) {
                             if (!f->Sysmsg.exists(i) || f->Sysmsg[i].items() == shown[i])
                                 continue;
                             shown[i] = f->Sysmsg[i].items();
                             for (const auto& item : shown[i])
                                 std::fprintf(stderr, "sysmsg %d %s\n", i, item.c_str());
                             if (shown[i].empty())
                                 std::fprintf(stderr, "sysmsg %d\n", i);
                         }
                     });
    timer->start(50);
}

}  // namespace

int main(int argc, char** argv) {
    std::string line = launchLine(argc, argv);
    scrubArguments(argc, argv);

    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);

    host::QtRuntime rt;
    host::QtMessageBox msgbox;
    host::QtScreen screen;
    MtRandom random;
    platform::PosixSocket socket(rt);
    platform::UnixLobbyLink lobby(rt);
    platform::FileInstanceLock instanceLock;
    ui::ResourceStore resources;
#ifdef RAVOLT_HAS_PICTURES
    resources::registerAll(resources);
#endif
    app::Client client{
        app::Services{rt, msgbox, screen, random, socket, lobby, instanceLock, resources}};

    host::Renderer renderer(client.desktop);
    renderer.follow(rt);
    msgbox.parent = [&]() -> QWidget* {
        table::MainForm* f = client.MainForm.ifLoaded();
        return f ? renderer.window(*f) : nullptr;
    };

    client.table.CommandLine = std::move(line);
    table::Form_Load(client);

    renderer.sync();
    MainWindowBridge bridge(client, renderer);
    if (QWidget* w = renderer.window(client.MainForm()))
        w->installEventFilter(&bridge);
    traceSystemMessages(client, &application);
    return application.exec();
}
