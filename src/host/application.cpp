#include "host/application.h"

#include <QApplication>
#include <cstdio>

#include "platform/toolkit_runtime.h"

namespace host {

Application::Application(char* programName) : argv_{programName, nullptr} {
    // Qt's own event loop rather than GLib's: the program wakes twenty times a second for its
    // main timer, and GLib's loop costs several times more per wake. The choice is made when the
    // application starts and is not handed on to the programs it opens.
    const bool chosen = !qEnvironmentVariableIsEmpty("QT_NO_GLIB");
    if (!chosen)
        qputenv("QT_NO_GLIB", "1");
    {
        // Qt looks into its runtime folder as it starts: where XDG_RUNTIME_DIR is not set, a
        // throwaway one of ours rather than the lasting /tmp/runtime-<user> Qt would make (and
        // announce on standard error). Nothing later sees the variable.
        const platform::ToolkitRuntimeFolder runtimeFolder;
        if (!runtimeFolder.why().empty())
            std::fprintf(stderr, "ravolt: %s\n", runtimeFolder.why().c_str());
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    if (!chosen)
        qunsetenv("QT_NO_GLIB");
}

Application::~Application() = default;

int Application::exec() {
    return QApplication::exec();
}

}  // namespace host
