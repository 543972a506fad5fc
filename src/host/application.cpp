#include "host/application.h"

#include <QApplication>

namespace host {

Application::Application(char* programName) : argv_{programName, nullptr} {
    app_ = std::make_unique<QApplication>(argc_, argv_);
}

Application::~Application() = default;

int Application::exec() {
    return QApplication::exec();
}

}  // namespace host
