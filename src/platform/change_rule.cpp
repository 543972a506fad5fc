#include "platform/change_rule.h"

#include <acl/libacl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/acl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

namespace platform {

bool oursOrRoot(uid_t uid) {
    return uid == ::geteuid() || uid == 0;
}

namespace {

std::string errorText(int err) {
    return std::strerror(err);
}

// Calls `look` with a buffer large enough for a user or group entry: the reentrant lookups
// say ERANGE when it is not.
template <typename Look>
int withEntryBuffer(Look look) {
    std::vector<char> buf(4096);
    for (;;) {
        const int err = look(buf.data(), buf.size());
        if (err != ERANGE || buf.size() >= (std::size_t{1} << 24))
            return err;
        buf.resize(buf.size() * 2);
    }
}

// Who is in a group, as the databases say.
struct GroupMembers {
    bool known = false;  // the group database has the group
    std::string other;   // a user in it other than this user or root ("uid N"); "" when none is
    bool ours = false;   // this user or root is in it
    int err = 0;         // a read of the databases failed: who is in it is not known
};

// Notes one user of the group.
void noteMember(uid_t uid, GroupMembers& m) {
    if (oursOrRoot(uid))
        m.ours = true;
    else if (m.other.empty())
        m.other = "uid " + std::to_string(uid);
}

// The group's listed members.
void readListedMembers(gid_t gid, GroupMembers& m) {
    m.err = withEntryBuffer([&](char* buf, std::size_t size) {
        struct group gr {};
        struct group* found = nullptr;
        const int err = ::getgrgid_r(gid, &gr, buf, size, &found);
        if (err != 0 || found == nullptr)
            return err;
        m.known = true;
        for (char** name = gr.gr_mem; name != nullptr && *name != nullptr && m.err == 0; ++name) {
            struct passwd pw {};
            struct passwd* user = nullptr;
            m.err = withEntryBuffer([&](char* ubuf, std::size_t usize) {
                return ::getpwnam_r(*name, &pw, ubuf, usize, &user);
            });
            if (m.err != 0)
                break;
            if (user != nullptr)
                noteMember(pw.pw_uid, m);
            else if (m.other.empty())
                m.other = "\"" + std::string(*name) + "\", whom the system does not know";
        }
        return m.err;
    });
}

// The users whose own group it is. A read that fails ends the scan: who is in the group is then
// not known.
void readOwnGroupUsers(gid_t gid, GroupMembers& m) {
    // The user database is read in one pass, which keeps a position of its own: one reader at a
    // time.
    static std::mutex reading;
    const std::lock_guard<std::mutex> hold(reading);
    ::setpwent();
    std::vector<char> buf(1 << 16);
    for (;;) {
        struct passwd pw {};
        struct passwd* user = nullptr;
        const int err = ::getpwent_r(&pw, buf.data(), buf.size(), &user);
        if (err == ERANGE && buf.size() < (std::size_t{1} << 24)) {
            buf.resize(buf.size() * 2);
            continue;
        }
        // The end of the database is ENOENT.
        if (err == ENOENT || (err == 0 && user == nullptr))
            break;
        if (err != 0) {
            m.err = err;
            break;
        }
        if (pw.pw_gid == gid)
            noteMember(pw.pw_uid, m);
    }
    ::endpwent();
}

// What keeps write for the group `gid` from being write for this user or root alone, said after
// "writable by ...": "" when nobody else is in it. A group the databases do not know is not
// taken, nor one nobody is listed in that is nobody's own group (its holders cannot be known),
// nor one whose members could not be read.
std::string othersInGroup(gid_t gid) {
    GroupMembers m;
    readListedMembers(gid, m);
    if (m.err == 0 && m.known && m.other.empty())
        readOwnGroupUsers(gid, m);
    if (m.err != 0)
        return ", whose members cannot be read: " + errorText(m.err);
    if (!m.known)
        return ", which the system does not know";
    if (!m.other.empty())
        return ", which has another user in it (" + m.other + ")";
    if (!m.ours)
        return ", which lists no members and is no user's own group";
    return {};
}

std::string groupWriteProblem(gid_t gid) {
    const std::string which = othersInGroup(gid);
    return which.empty() ? which
                         : "is writable by its group (gid " + std::to_string(gid) + ")" + which;
}

// An access list, freed when it goes.
struct AccessList {
    acl_t acl = nullptr;
    ~AccessList() {
        if (acl != nullptr)
            ::acl_free(acl);
    }
};

// The write that one entry of an access list gives another user: "" when none. The mask, which
// limits the named entries and the owning group's, is the mode's group bits (checked by the
// caller to have write).
std::string entryProblem(acl_entry_t entry, const struct stat& st) {
    acl_permset_t perms = nullptr;
    acl_tag_t tag = ACL_UNDEFINED_TAG;
    if (::acl_get_permset(entry, &perms) != 0 || ::acl_get_tag_type(entry, &tag) != 0)
        return "has an access list that cannot be read: " + errorText(errno);
    if (::acl_get_perm(perms, ACL_WRITE) != 1)
        return {};
    if (tag == ACL_GROUP_OBJ)
        return groupWriteProblem(st.st_gid);
    if (tag != ACL_USER && tag != ACL_GROUP)
        return {};
    void* qualifier = ::acl_get_qualifier(entry);
    if (qualifier == nullptr)
        return "has an access list that cannot be read: " + errorText(errno);
    const unsigned id =
        tag == ACL_USER ? *static_cast<uid_t*>(qualifier) : *static_cast<gid_t*>(qualifier);
    ::acl_free(qualifier);
    if (tag == ACL_USER)
        return oursOrRoot(id) ? std::string()
                              : "is writable by another user (uid " + std::to_string(id) +
                                    ") through its access list";
    const std::string which = othersInGroup(id);
    return which.empty() ? which
                         : "is writable by the group gid " + std::to_string(id) +
                               " through its access list" + which;
}

// The write a group is given, by the mode or by the access list of what is open at `fd`: "" when
// only the owner's own group has it. The access list is read through /proc, as an O_PATH
// descriptor is not read by the calls that take one.
std::string groupWrite(int fd, const struct stat& st) {
    if (S_ISLNK(st.st_mode))
        return groupWriteProblem(st.st_gid);
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    AccessList list{::acl_get_file(proc.c_str(), ACL_TYPE_ACCESS)};
    if (list.acl == nullptr && (errno == ENOTSUP || errno == ENODATA))
        return groupWriteProblem(st.st_gid);
    if (list.acl == nullptr)
        return "has an access list that cannot be read: " + errorText(errno);
    acl_entry_t entry = nullptr;
    for (int more = ::acl_get_entry(list.acl, ACL_FIRST_ENTRY, &entry); more == 1;
         more = ::acl_get_entry(list.acl, ACL_NEXT_ENTRY, &entry)) {
        if (std::string problem = entryProblem(entry, st); !problem.empty())
            return problem;
    }
    return {};
}

}  // namespace

std::string folderProblem(const struct stat& st) {
    if (!S_ISDIR(st.st_mode))
        return kNotAFolder;
    if (st.st_uid != ::geteuid())
        return "belongs to another user";
    if ((st.st_mode & 077) != 0)
        return "is open to other users";
    return {};
}

std::string othersCanChange(int fd, const struct stat& st) {
    if (!oursOrRoot(st.st_uid))
        return "belongs to another user (uid " + std::to_string(st.st_uid) + ")";
    if ((st.st_mode & S_IWOTH) != 0)
        return "is writable by other users";
    // Without write in the group bits (an access list's mask when it has one) no group and no
    // user its list names can write.
    if ((st.st_mode & S_IWGRP) != 0)
        return groupWrite(fd, st);
    return {};
}

}  // namespace platform
