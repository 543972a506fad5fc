#include "host/curl_library.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace host {

namespace {

template <class F>
bool bind(void* library, const char* name, F& f, std::string& missing) {
    f = reinterpret_cast<F>(::dlsym(library, name));
    if (!f && missing.empty())
        missing = name;
    return f != nullptr;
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
    CurlLibrary& a = l.api;
    bind(library, "curl_global_init", a.global_init, missing);
    bind(library, "curl_easy_init", a.easy_init, missing);
    bind(library, "curl_easy_cleanup", a.easy_cleanup, missing);
    bind(library, "curl_easy_setopt", a.easy_setopt, missing);
    bind(library, "curl_easy_getinfo", a.easy_getinfo, missing);
    bind(library, "curl_easy_strerror", a.easy_strerror, missing);
    bind(library, "curl_multi_init", a.multi_init, missing);
    bind(library, "curl_multi_cleanup", a.multi_cleanup, missing);
    bind(library, "curl_multi_setopt", a.multi_setopt, missing);
    bind(library, "curl_multi_add_handle", a.multi_add_handle, missing);
    bind(library, "curl_multi_remove_handle", a.multi_remove_handle, missing);
    bind(library, "curl_multi_socket_action", a.multi_socket_action, missing);
    bind(library, "curl_multi_info_read", a.multi_info_read, missing);
    if (!missing.empty())
        l.why = soname + " has no " + missing;
    else if (a.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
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
