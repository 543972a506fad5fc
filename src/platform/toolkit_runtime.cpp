#include "platform/toolkit_runtime.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/end_removal.h"

namespace platform {

ToolkitRuntimeFolder::ToolkitRuntimeFolder() {
    if (const char* set = std::getenv("XDG_RUNTIME_DIR"); set != nullptr && *set != '\0')
        return;
    // In $TMPDIR, else in /tmp. Where TMPDIR names no folder this user can make one in (none
    // there, a file, one closed to the user), the toolkit would fall back on a folder of its
    // own, which stays; as root, for a TMPDIR that is not there, at the file system's root.
    std::vector<std::string> bases;
    if (const char* tmp = std::getenv("TMPDIR"); tmp != nullptr && *tmp == '/')
        bases.emplace_back(tmp);
    if (bases.empty() || bases.front() != "/tmp")
        bases.emplace_back("/tmp");
    for (const std::string& base : bases) {
        std::string pattern = base + "/ravolt-start-XXXXXX";
        int err = 0;
        {
            // No end signal between making the folder and holding it for the end.
            const EndSignalsDeferred deferred;
            if (::mkdtemp(pattern.data()) != nullptr) {  // made 0700
                folder_ = pattern;
                slot_ = holdForEnd(AT_FDCWD, folder_, true);
            } else {
                err = errno;
            }
        }
        if (!folder_.empty())
            break;
        why_ += (why_.empty() ? "" : ", nor in ") + base + " (" + std::strerror(err) + ")";
    }
    if (folder_.empty()) {
        why_ = "no folder for the window toolkit's start can be made in " + why_;
        return;
    }
    why_.clear();
    ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
}

ToolkitRuntimeFolder::~ToolkitRuntimeFolder() {
    if (folder_.empty())
        return;
    ::unsetenv("XDG_RUNTIME_DIR");
    const EndSignalsDeferred deferred;  // no end between giving the folder up and removing it
    if (releaseForEnd(slot_))
        ::rmdir(folder_.c_str());  // only when empty
}

}  // namespace platform
