#include "platform/folder_walk.h"

#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

namespace platform {

namespace {

std::string errorText(int err) {
    return std::strerror(err);
}

constexpr const char* kNotAFolder = "is not a folder (a link or a file)";

bool oursOrRoot(uid_t uid) {
    return uid == ::geteuid() || uid == 0;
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

// True when nobody but this user or root is in the group: every name its entry lists is one of
// them, and no other user's entry has it as its own group. A group or a name the databases do
// not know counts as another's.
bool groupOnlyOurs(gid_t gid) {
    bool ours = false;
    withEntryBuffer([&](char* buf, std::size_t size) {
        struct group gr {};
        struct group* found = nullptr;
        const int err = ::getgrgid_r(gid, &gr, buf, size, &found);
        if (err != 0 || found == nullptr)
            return err;
        ours = true;
        for (char** name = gr.gr_mem; ours && name != nullptr && *name != nullptr; ++name) {
            struct passwd pw {};
            struct passwd* user = nullptr;
            const int userErr = withEntryBuffer([&](char* ubuf, std::size_t usize) {
                return ::getpwnam_r(*name, &pw, ubuf, usize, &user);
            });
            ours = userErr == 0 && user != nullptr && oursOrRoot(pw.pw_uid);
        }
        return 0;
    });
    if (!ours)
        return false;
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
        if (err != 0 || user == nullptr)
            break;
        if (pw.pw_gid == gid && !oursOrRoot(pw.pw_uid)) {
            ours = false;
            break;
        }
    }
    ::endpwent();
    return ours;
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

std::string othersCanChange(const struct stat& st) {
    if (!oursOrRoot(st.st_uid))
        return "belongs to another user (uid " + std::to_string(st.st_uid) + ")";
    if ((st.st_mode & S_IWOTH) != 0)
        return "is writable by other users";
    if ((st.st_mode & S_IWGRP) != 0 && !groupOnlyOurs(st.st_gid))
        return "is writable by its group (gid " + std::to_string(st.st_gid) +
               "), which has other users in it";
    return {};
}

namespace {

// How many links a walk follows at most, as the kernel's own lookup.
constexpr int kMostLinks = 40;

// A text the walk takes names from: the path, or a link's target. A target is shown after the
// link it is read from, the path up to that link, "X/link -> target".
struct Source {
    std::string text;
    int parent = -1;            // the source holding the link, -1 for the path itself
    std::size_t parentEnd = 0;  // where the link's name ends in it
};

// One name: text[begin, end) of a source.
struct Name {
    int source = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Where a walk is in a source's names.
struct Cursor {
    int source = 0;
    std::size_t at = 0;
};

// The names still to be looked at: the path's, and in front of them the targets of the links
// followed (a stack of positions, never a list of names: what is kept grows with the texts
// only). "" and "." are skipped; ".." is kept, as the lookup takes it.
class Names {
  public:
    explicit Names(const std::string& path) {
        sources_.push_back(Source{path});
        cursors_.push_back(Cursor{0, 0});
    }

    bool next(Name& name) { return take(cursors_, name); }

    // No name is left.
    bool done() const {
        for (const Cursor& c : cursors_)
            if (hasName(sources_[static_cast<std::size_t>(c.source)].text, c.at))
                return false;
        return true;
    }

    std::string text(const Name& n) const {
        return sources_[static_cast<std::size_t>(n.source)].text.substr(n.begin, n.end - n.begin);
    }

    // The target of the link named `at`, whose names come next.
    void enter(const Name& at, std::string target) {
        sources_.push_back(Source{std::move(target), at.source, at.end});
        cursors_.push_back(Cursor{static_cast<int>(sources_.size()) - 1, 0});
    }

    std::size_t links() const { return sources_.size() - 1; }

    // The link a source is the target of; the source itself for the path.
    Name linkOf(int source) const {
        const Source& s = sources_[static_cast<std::size_t>(source)];
        return Name{s.parent, 0, s.parentEnd};
    }

    // The path the user knows the folder by that ends at `end` of a source: the path up to
    // there, after the links it was reached through. Made only to be said.
    std::string shown(int source, std::size_t end) const {
        std::string out = sources_[static_cast<std::size_t>(source)].text.substr(0, end);
        for (int s = source; sources_[static_cast<std::size_t>(s)].parent >= 0;) {
            const Source& from = sources_[static_cast<std::size_t>(s)];
            out = sources_[static_cast<std::size_t>(from.parent)].text.substr(0, from.parentEnd) +
                  " -> " + out;
            s = from.parent;
        }
        return out.empty() ? "." : out;
    }

    std::string shown(const Name& n) const { return shown(n.source, n.end); }

  private:
    static bool real(const std::string& t, std::size_t begin, std::size_t end) {
        return end > begin && !(end - begin == 1 && t[begin] == '.');
    }

    // Whether a name is left in `t` from `at`.
    static bool hasName(const std::string& t, std::size_t at) {
        while (at < t.size()) {
            std::size_t end = t.find('/', at);
            if (end == std::string::npos)
                end = t.size();
            if (real(t, at, end))
                return true;
            at = end + 1;
        }
        return false;
    }

    bool take(std::vector<Cursor>& cursors, Name& name) const {
        while (!cursors.empty()) {
            Cursor& c = cursors.back();
            const std::string& t = sources_[static_cast<std::size_t>(c.source)].text;
            if (c.at >= t.size()) {
                cursors.pop_back();
                continue;
            }
            std::size_t end = t.find('/', c.at);
            if (end == std::string::npos)
                end = t.size();
            const std::size_t begin = c.at;
            c.at = end + 1;
            if (real(t, begin, end)) {
                name = Name{c.source, begin, end};
                return true;
            }
        }
        return false;
    }

    std::vector<Source> sources_;
    std::vector<Cursor> cursors_;
};

int openRoot(bool absolute) {
    return ::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

FolderWalk walkToFolder(const std::string& path, bool make, bool followLastLink) {
    FolderWalk w;
    if (path.empty()) {
        w.why = "is not named";
        return w;
    }
    Names names(path);
    // A refusal on the way says "cannot be made" of a folder not there, and "cannot be used" of
    // one there (as the lookup of its path finds it: for the words only).
    auto onTheWayWords = [&] {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? "cannot be used: "
                                                                     : "cannot be made: ";
    };
    auto refuse = [&](const std::string& why, int err = 0) {
        w.why = why;
        w.err = err;
        if (w.fd >= 0)
            ::close(w.fd);
        w.fd = -1;
        return w;
    };
    auto onTheWay = [&](const std::string& shown, const std::string& problem) {
        return refuse(onTheWayWords() + shown + " " + problem);
    };
    auto errorAt = [&](const Name& n, int err) {
        return refuse("cannot be made: " + names.shown(n) + ": " + errorText(err), err);
    };
    w.fd = openRoot(path.front() == '/');
    if (w.fd < 0)
        return refuse("cannot be opened: " + errorText(errno), errno);
    // Where the walk is, as the user knows it: the end of a name, or the start.
    Name here{0, 0, path.front() == '/' ? std::size_t{1} : std::size_t{0}};
    bool hereChecked = false;  // whether the folder of w.fd was found closed to other users
    bool hereOurs = false;     // ... and whether nobody but this user or root can change it
    auto moveTo = [&](int fd, const Name& at) {
        ::close(w.fd);
        w.fd = fd;
        here = at;
        hereChecked = false;
    };
    // The folder a name is looked up in: one that another user could change could give the name
    // to anything. A sticky one of this user's or root's (as /tmp) lets nobody else change what
    // they have in it, which the walk then checks as it goes on.
    auto checkHere = [&]() -> bool {
        if (hereChecked)
            return true;
        struct stat st {};
        if (::fstat(w.fd, &st) != 0) {
            refuse("cannot be made: " + names.shown(here) + ": " + errorText(errno), errno);
            return false;
        }
        const std::string problem = othersCanChange(st);
        hereOurs = problem.empty();
        if (!hereOurs && !((st.st_mode & S_ISVTX) != 0 && oursOrRoot(st.st_uid))) {
            const std::string at = names.shown(here);
            onTheWay(at, problem);
            w.others = true;
            if (st.st_uid == ::geteuid())
                w.mend = at;
            return false;
        }
        hereChecked = true;
        return true;
    };
    int unmade = 0;  // folders to be made below w.fd, in thought only
    Name s;
    while (names.next(s)) {
        const bool last = names.done();
        const std::string name = names.text(s);
        if (unmade > 0) {
            unmade += name == ".." ? -1 : 1;
            continue;
        }
        if (name == "..") {
            const int up = ::openat(w.fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (up < 0)
                return errorAt(s, errno);
            moveTo(up, s);
            continue;
        }
        if (!checkHere())
            return w;
        struct stat st {};
        bool made = false;
        if (::fstatat(w.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            const int err = errno;
            if (err != ENOENT)
                return errorAt(s, err);
            // Missing. A link's target is not made, as `mkdir -p` leaves a link to nowhere.
            if (s.source > 0)
                return refuse("cannot be made: " + names.shown(names.linkOf(s.source)) +
                              " is a link to a folder that is not there");
            if (!make) {
                if (::faccessat(w.fd, ".", W_OK | X_OK, 0) != 0)
                    return errorAt(s, errno);
                unmade = 1;
                continue;
            }
            if (::mkdirat(w.fd, name.c_str(), 0700) != 0 && errno != EEXIST)
                return errorAt(s, errno);
            made = true;
            if (::fstatat(w.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                return errorAt(s, errno);
        }
        if (S_ISLNK(st.st_mode) && (!last || followLastLink)) {
            // The link itself, open, is what its owner and target are read from.
            const int link = ::openat(w.fd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
            if (link < 0)
                return errorAt(s, errno);
            char target[PATH_MAX];
            const bool read = ::fstat(link, &st) == 0 && S_ISLNK(st.st_mode);
            const ssize_t n = read ? ::readlinkat(link, "", target, sizeof target) : -1;
            const int err = errno;
            ::close(link);
            if (!read || n < 0)
                return errorAt(s, err);
            // Another user's link stands for what its owner wants only where others can put
            // links: in a folder nobody but this user or root changes, they put it there.
            if (!oursOrRoot(st.st_uid) && !hereOurs) {
                onTheWay(names.shown(s), "is a link of another user (uid " +
                                             std::to_string(st.st_uid) +
                                             "), which is not followed");
                w.others = true;
                return w;
            }
            if (names.links() >= kMostLinks)
                return errorAt(s, ELOOP);
            if (n == 0 || static_cast<std::size_t>(n) >= sizeof target)
                return errorAt(s, n == 0 ? ENOENT : ENAMETOOLONG);
            std::string to(target, static_cast<std::size_t>(n));
            const bool absolute = to.front() == '/';
            names.enter(s, std::move(to));
            if (absolute) {
                const int root = openRoot(true);
                if (root < 0)
                    return errorAt(s, errno);
                moveTo(root, Name{static_cast<int>(names.links()), 0, 1});
            }
            continue;
        }
        if (!S_ISDIR(st.st_mode))
            return last ? refuse(kNotAFolder) : onTheWay(names.shown(s), kNotAFolder);
        const int next =
            ::openat(w.fd, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && (errno == ENOTDIR || errno == ELOOP))
            return last ? refuse(kNotAFolder) : onTheWay(names.shown(s), kNotAFolder);
        if (next < 0)
            return last ? refuse("cannot be opened: " + errorText(errno), errno)
                        : errorAt(s, errno);
        moveTo(next, s);
        // What this walk made (or found made in its place) is checked as the window folder is.
        if (made && !last) {
            if (::fstat(w.fd, &st) != 0)
                return errorAt(s, errno);
            if (std::string problem = folderProblem(st); !problem.empty())
                return onTheWay(names.shown(s), problem);
        }
    }
    w.toMake = unmade > 0;
    return w;
}

}  // namespace platform
