#include "platform/toolkit_runtime.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/end_removal.h"

namespace platform {

ToolkitRuntimeFolder::ToolkitRuntimeFolder() {
    if (const char* set = std::getenv("XDG_RUNTIME_DIR"); set != nullptr && *set != '\0')
        return;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp == '/' ? tmp : "/tmp") + "/ravolt-start-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)  // made 0700
        return;
    folder_ = pattern;
    slot_ = holdForEnd(AT_FDCWD, folder_, true);
    ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
}

ToolkitRuntimeFolder::~ToolkitRuntimeFolder() {
    if (folder_.empty())
        return;
    ::unsetenv("XDG_RUNTIME_DIR");
    if (releaseForEnd(slot_))
        ::rmdir(folder_.c_str());  // only when empty
}

}  // namespace platform
