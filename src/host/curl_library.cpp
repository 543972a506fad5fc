#include "host/curl_library.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace host {

namespace {

// Takes the entry point `name` into `f`; the first one missing is noted.
template <class F>
void bind(void* library, const char* name, F& f, std::string& missing) {
    f = reinterpret_cast<F>(::dlsym(library, name));
    if (!f && missing.empty())
        missing = name;
}

struct Loaded {
    CurlLibrary api{};
    std::string why;  // empty when loaded
};

Loaded open(const std::string& soname) {
    Loaded l;
    // Never unloaded: libcurl and the TLS library under it keep global state to the end.
    void* library = ::dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!library) {
        const char* e = ::dlerror();
        l.why = e ? e : "cannot load " + soname;
        return l;
    }
    std::string missing;
#define RAVOLT_CURL_BIND(name) bind(library, "curl_" #name, l.api.name, missing);
    RAVOLT_CURL_ENTRY_POINTS(RAVOLT_CURL_BIND)
#undef RAVOLT_CURL_BIND
    if (!missing.empty())
        l.why = soname + " has no " + missing;
    else if (l.api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        l.why = soname + " could not be set up";
    return l;
}

}  // namespace

const CurlLibrary* CurlLibrary::load(const std::string& soname, std::string& why) {
    static std::mutex mutex;
    static std::map<std::string, Loaded> loaded;
    const std::lock_guard<std::mutex> lock(mutex);
    auto it = loaded.find(soname);
    if (it == loaded.end())
        it = loaded.emplace(soname, open(soname)).first;
    why = it->second.why;
    return why.empty() ? &it->second.api : nullptr;
}

}  // namespace host
