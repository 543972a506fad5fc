// The props plug-in's loaders: none, and the program's, which opens the library with dlopen.
#include "platform/props_plugin.h"

#include <dlfcn.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/folder_walk.h"

namespace platform {

std::string propsLibraryPath(const std::string& folder) {
    return joinPath(folder, std::string("plugin/tools/") + kPropsLibrary);
}

PropsLibraryFile::PropsLibraryFile(PropsLibraryFile&& other) noexcept
    : path(std::move(other.path)),
      found(other.found),
      refused(std::move(other.refused)),
      fd(other.fd),
      library(std::move(other.library)) {
    other.fd = -1;
}

PropsLibraryFile::~PropsLibraryFile() {
    if (fd >= 0)
        ::close(fd);
}

namespace {

class NoPlugin : public PropsPluginLoader {
  public:
    PropsLibraryFile find(const std::string& folder) override {
        PropsLibraryFile file;
        file.path = propsLibraryPath(folder);
        return file;
    }
    std::shared_ptr<PropsPlugin> create(const PropsLibraryFile&) override { return nullptr; }
};

// The library's handle, closed once the last object made from it, and the file it was loaded
// for, are gone.
struct Library {
    void* handle = nullptr;
    ~Library() {
        if (handle)
            ::dlclose(handle);
    }
};

// Loads the checked library through its descriptor's name in /proc, which reaches that open file
// and not whatever the path names now; the descriptor is held until dlopen has mapped it. Null
// with the loader's reason in `why` when it does not load, or is not a props plug-in.
std::shared_ptr<Library> openLibrary(int fd, std::string& why) {
    auto library = std::make_shared<Library>();
    const std::string opened = "/proc/self/fd/" + std::to_string(fd);
    library->handle = ::dlopen(opened.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library->handle) {
        // The loader's reason names what it opened ("/proc/self/fd/N: invalid ELF header").
        const char* said = ::dlerror();
        std::string reason = said ? said : "no reason given";
        if (reason.starts_with(opened + ": "))
            reason.erase(0, opened.size() + 2);
        why = "the system's loader cannot load it through " + opened + ": " + reason;
        return nullptr;
    }
    if (::dlsym(library->handle, kPropsFactory) == nullptr) {
        why = std::string("it is not a props plug-in (it has no ") + kPropsFactory + ")";
        return nullptr;
    }
    return library;
}

class DlopenLoader : public PropsPluginLoader {
  public:
    // Only below an absolute folder: dlopen would search a bare name along the library path. The
    // walk opens the library itself once every folder on its way and the file passed.
    PropsLibraryFile find(const std::string& folder) override {
        PropsLibraryFile file;
        file.path = propsLibraryPath(folder);
        if (folder.empty() || folder.front() != '/')
            return file;
        FolderWalk walk = openFileBelow(folder, std::string("plugin/tools/") + kPropsLibrary);
        file.refused = walk.why;
        file.fd = walk.fd;
        file.found = walk.fd >= 0;
        return file;
    }

    void load(PropsLibraryFile& file) override {
        if (!file.found || file.fd < 0 || file.library)
            return;
        std::string why;
        file.library = openLibrary(file.fd, why);
        if (!file.library) {
            file.found = false;
            file.refused = why;
        }
    }

    std::shared_ptr<PropsPlugin> create(const PropsLibraryFile& file) override {
        if (!file.found || file.fd < 0)
            return nullptr;
        std::string why;
        std::shared_ptr<void> library =
            file.library ? file.library : std::shared_ptr<void>(openLibrary(file.fd, why));
        if (!library)
            return nullptr;
        auto factory = reinterpret_cast<PropsFactory>(
            ::dlsym(static_cast<Library*>(library.get())->handle, kPropsFactory));
        if (!factory)
            return nullptr;
        PropsPlugin* object = nullptr;
        try {
            object = factory();
        } catch (...) {
            return nullptr;
        }
        if (!object)
            return nullptr;
        // The object goes first, its code with the library after it.
        return std::shared_ptr<PropsPlugin>(object, [library](PropsPlugin* p) { delete p; });
    }
};

}  // namespace

void PropsPluginLoader::load(PropsLibraryFile&) {}

std::string propsLibraryProblem(int fd) {
    std::string why;
    openLibrary(fd, why);
    return why;
}

PropsPluginLoader& PropsPluginLoader::none() {
    static NoPlugin loader;
    return loader;
}

PropsPluginLoader& PropsPluginLoader::system() {
    static DlopenLoader loader;
    return loader;
}

}  // namespace platform
