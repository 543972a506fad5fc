// Write given to one user through a folder's or file's access list, as `setfacl -m u:<uid>:rwx`
// gives it: the list's mask then shows in the mode's group bits. And ids nobody has.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

namespace support {

// Sets the access list of `type` on `path` from its text form: 0, else the errno of the failed
// call (ENOTSUP where the file system keeps no lists).
inline int setAccessList(const std::string& path, acl_type_t type, const std::string& text) {
    acl_t acl = ::acl_from_text(text.c_str());
    if (acl == nullptr)
        return errno;
    const int set = ::acl_set_file(path.c_str(), type, acl);
    const int err = errno;
    ::acl_free(acl);
    return set == 0 ? 0 : err;
}

// 0 when given, else the errno of the failed call (ENOTSUP where the file system keeps no lists).
inline int giveWriteThroughAccessList(const std::string& path, uid_t user) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno;
    const auto bits = [](unsigned b) {
        return std::string(b & 4 ? "r" : "-") + (b & 2 ? "w" : "-") + (b & 1 ? "x" : "-");
    };
    const std::string text = "u::" + bits((st.st_mode >> 6) & 7) + ",u:" + std::to_string(user) +
                             ":rwx,g::" + bits((st.st_mode >> 3) & 7) +
                             ",m::rwx,o::" + bits(st.st_mode & 7);
    return setAccessList(path, ACL_TYPE_ACCESS, text);
}

// The first id from `from` on that no user and no group has here: for another user (or group) a
// test makes up, which can then be nobody's on this machine.
inline unsigned unusedId(unsigned from) {
    while (::getpwuid(from) != nullptr || ::getgrgid(from) != nullptr) ++from;
    return from;
}

// Write given to one user through the default access list of a folder, which what is made in it
// then gets as its own: `setfacl -d -m u:<uid>:rwx`. 0 when given, else the errno.
inline int giveWriteByDefaultAccessList(const std::string& folder, uid_t user) {
    const std::string text = "u::rwx,u:" + std::to_string(user) + ":rwx,g::r-x,m::rwx,o::r-x";
    return setAccessList(folder, ACL_TYPE_DEFAULT, text);
}

}  // namespace support
