// The program's Qt application: created first in main, runs the event loop.
#pragma once

#include <memory>

class QApplication;

namespace host {

class Application {
  public:
    // Takes only the program's name; the launch fields are not the toolkit's arguments.
    explicit Application(char* programName);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs the event loop until the program ends.
    int exec();

  private:
    int argc_ = 1;
    char* argv_[2];
    std::unique_ptr<QApplication> app_;
};

}  // namespace host
