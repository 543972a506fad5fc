#include "host/application.h"

#include <QApplication>

namespace host {

Application::Application(char* programName) : argv_{programName, nullptr} {
    // Qt's own event loop rather than GLib's: the program wakes twenty times a second for its
    // main timer, and GLib's loop costs several times more per wake. The choice is made when the
    // application starts and is not handed on to the programs it opens.
    const bool chosen = !qEnvironmentVariableIsEmpty("QT_NO_GLIB");
    if (!chosen)
        qputenv("QT_NO_GLIB", "1");
    app_ = std::make_unique<QApplication>(argc_, argv_);
    if (!chosen)
        qunsetenv("QT_NO_GLIB");
}

Application::~Application() = default;

int Application::exec() {
    return QApplication::exec();
}

}  // namespace host
