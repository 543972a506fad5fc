// One QGuiApplication for a test program that only decodes pictures: on the off-screen platform
// unless another is asked for, no display needed.
#pragma once

#include <QGuiApplication>

#include "platform/toolkit_runtime.h"

namespace support {

// Starts the application once; `name` (static storage) is its program name.
inline void ensureGuiApp(char* name) {
    if (QGuiApplication::instance() != nullptr)
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char* argv[] = {name, nullptr};
    // Where XDG_RUNTIME_DIR is not set, Qt starts with a throwaway runtime folder of ours.
    const platform::ToolkitRuntimeFolder runtimeFolder;
    static QGuiApplication app(argc, argv);
}

}  // namespace support
