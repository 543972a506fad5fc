// One client at a time: an exclusive lock on "ravolt.lock" in the window folder, held until
// the process ends.
#pragma once

#include <string>

#include "platform/services.h"

namespace platform {

class FileInstanceLock : public InstanceLock {
  public:
    // `folder` empty: the window folder of the environment.
    explicit FileInstanceLock(std::string folder = {});
    ~FileInstanceLock() override;
    FileInstanceLock(const FileInstanceLock&) = delete;
    FileInstanceLock& operator=(const FileInstanceLock&) = delete;

    Result acquire() override;
    bool held() const override { return fd_ >= 0; }
    std::string problem() const override { return problem_; }

  private:
    std::string folder_;
    std::string problem_;
    int fd_ = -1;
};

}  // namespace platform
