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
    // A hash of the lock file's path with every link resolved, so that each spelling of the
    // window folder gives the same name.
    std::string tag() const override { return tag_; }

  private:
    std::string folder_;
    std::string problem_;
    std::string tag_;
    int fd_ = -1;
};

}  // namespace platform
