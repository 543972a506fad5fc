// The props plug-in's loaders: none, and the program's, which opens the library with dlopen.
#include "platform/props_plugin.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace platform {

namespace {

class NoPlugin : public PropsPluginLoader {
  public:
    bool exists(const std::string&) override { return false; }
    std::shared_ptr<PropsPlugin> create(const std::string&) override { return nullptr; }
};

// The library's handle, closed once the last object made from it is gone.
struct Library {
    void* handle = nullptr;
    ~Library() {
        if (handle)
            ::dlclose(handle);
    }
};

class DlopenLoader : public PropsPluginLoader {
  public:
    // A library is loaded, not read into the program's files: dlopen follows a link to it, and
    // so does this check.
    bool exists(const std::string& path) override {
        struct stat st {};
        return !path.empty() && path.front() == '/' && ::stat(path.c_str(), &st) == 0 &&
               S_ISREG(st.st_mode);
    }

    std::shared_ptr<PropsPlugin> create(const std::string& path) override {
        // Only an absolute path: dlopen would search a bare name along the library path.
        if (!exists(path))
            return nullptr;
        auto library = std::make_shared<Library>();
        library->handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library->handle)
            return nullptr;
        auto factory = reinterpret_cast<PropsFactory>(::dlsym(library->handle, kPropsFactory));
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

PropsPluginLoader& PropsPluginLoader::none() {
    static NoPlugin loader;
    return loader;
}

PropsPluginLoader& PropsPluginLoader::system() {
    static DlopenLoader loader;
    return loader;
}

}  // namespace platform
