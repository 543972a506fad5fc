// libcurl's entry points, taken from the library when the first download starts rather than
// linked: the library and the TLS, LDAP, SSH and other libraries under it are mapped and set
// up only by a client that downloads, and none of it before the first window.
#pragma once

#include <curl/curl.h>

#include <string>

namespace host {

struct CurlLibrary {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_multi_setopt) multi_setopt;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_socket_action) multi_socket_action;
    decltype(&::curl_multi_info_read) multi_info_read;

    // The library of that name, loaded once and set up (curl_global_init) the first time it is
    // asked for, and kept to the end; nullptr, with the reason in `why`, when it cannot be
    // loaded or lacks an entry point.
    static const CurlLibrary* load(const std::string& soname, std::string& why);
};

}  // namespace host
