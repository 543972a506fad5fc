// libcurl's entry points, taken from the library when the first download starts rather than
// linked: the library and the TLS, LDAP, SSH and other libraries under it are mapped and set
// up only by a client that downloads, and none of it before the first window.
#pragma once

#include <curl/curl.h>

#include <string>

namespace host {

// The entry points the downloads use, each as X(name) for curl_<name>.
#define RAVOLT_CURL_ENTRY_POINTS(X) \
    X(global_init)                  \
    X(easy_init)                    \
    X(easy_cleanup)                 \
    X(easy_setopt)                  \
    X(easy_getinfo)                 \
    X(easy_strerror)                \
    X(multi_init)                   \
    X(multi_cleanup)                \
    X(multi_setopt)                 \
    X(multi_add_handle)             \
    X(multi_remove_handle)          \
    X(multi_socket_action)          \
    X(multi_info_read)

struct CurlLibrary {
#define RAVOLT_CURL_POINTER(name) decltype(&::curl_##name) name;
    RAVOLT_CURL_ENTRY_POINTS(RAVOLT_CURL_POINTER)
#undef RAVOLT_CURL_POINTER

    // The library of that name, loaded once and set up (curl_global_init) the first time it is
    // asked for, and kept to the end; nullptr, with the reason in `why`, when it cannot be
    // loaded or lacks an entry point.
    static const CurlLibrary* load(const std::string& soname, std::string& why);
};

}  // namespace host
