#include "platform/folder_walk.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/change_rule.h"

namespace platform {

namespace {

std::string errorText(int err) {
    return std::strerror(err);
}

constexpr const char* kNotAFile = "is not a file (a folder or a device)";

}  // namespace

namespace {

// How many links a walk follows at most, as the kernel's own lookup.
constexpr int kMostLinks = 40;

// A text the walk takes names from: the path, a link's target, or the names below a folder
// reached. A target is shown after the link it is read from, the path up to that link,
// "X/link -> target"; names below a folder after it, "X/names".
struct Source {
    std::string text;
    int parent = -1;            // the source holding the link or folder, -1 for the path itself
    std::size_t parentEnd = 0;  // where the link's or folder's name ends in it
    bool below = false;         // names below a folder, not a link's target
    bool strict = false;        // its names are held to othersCanChange (names below a folder)
    bool lastStrict = false;    // its last name is (the target of a link so held)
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
        return source(n.source).text.substr(n.begin, n.end - n.begin);
    }

    // The target of the link named `at`, whose names come next.
    void enter(const Name& at, std::string target) {
        Source s{std::move(target), at.source, at.end};
        s.lastStrict = strict(at);
        push(std::move(s));
    }

    // The names `relative` below the folder reached at `at`, each held to othersCanChange.
    void below(const Name& at, std::string relative) {
        Source s{std::move(relative), at.source, at.end};
        s.below = true;
        s.strict = true;
        push(std::move(s));
    }

    std::size_t links() const { return sources_.size() - 1; }

    // Whether the source is a link's target.
    bool isTarget(int s) const { return source(s).parent >= 0 && !source(s).below; }

    // Whether what the name reaches is held to othersCanChange: a name below the folder, or the
    // last name of a link's target that such a name is.
    bool strict(const Name& n) const {
        const Source& s = source(n.source);
        return s.strict || (s.lastStrict && !hasName(s.text, n.end + 1));
    }

    // The link a source is the target of; the source itself for the path.
    Name linkOf(int s) const { return Name{source(s).parent, 0, source(s).parentEnd}; }

    // The path the user knows the folder by that ends at `end` of a source: the path up to
    // there, after the links it was reached through. Made only to be said.
    std::string shown(int s, std::size_t end) const {
        std::string out = source(s).text.substr(0, end);
        for (int at = s; source(at).parent >= 0;) {
            const Source& from = source(at);
            const std::string before = source(from.parent).text.substr(0, from.parentEnd);
            out = from.below ? joined(before, out) : before + " -> " + out;
            at = from.parent;
        }
        return out.empty() ? "." : out;
    }

    std::string shown(const Name& n) const { return shown(n.source, n.end); }

  private:
    const Source& source(int s) const { return sources_[static_cast<std::size_t>(s)]; }

    void push(Source s) {
        sources_.push_back(std::move(s));
        cursors_.push_back(Cursor{static_cast<int>(sources_.size()) - 1, 0});
    }

    static std::string joined(const std::string& folder, const std::string& names) {
        if (folder.empty())
            return names;
        return folder.back() == '/' ? folder + names : folder + "/" + names;
    }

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
            const std::string& t = source(c.source).text;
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

// A walk's state: where it is, what it has found, and the steps it takes a name at a time. Each
// step says whether the walk goes on; one that stops leaves its end in `w_`.
class Walk {
  public:
    // `toFile`: the walk goes on below the folder to a file, and its refusals name what is at
    // fault, the folder included.
    Walk(const std::string& path, bool make, bool followLastLink, bool toFile = false)
        : names_(path), make_(make), followLastLink_(followLastLink), toFile_(toFile) {}

    // Walks to the end of the path.
    bool toEnd(const std::string& path) {
        if (path.empty())
            return refuse("is not named");
        w_.fd = openRoot(path.front() == '/');
        if (w_.fd < 0)
            return refuse("cannot be opened: " + errorText(errno), errno);
        here_ = Name{0, 0, path.front() == '/' ? std::size_t{1} : std::size_t{0}};
        if (!stepAll())
            return false;
        w_.toMake = unmade_ > 0;
        return true;
    }

    // Holds the folder reached to othersCanChange.
    bool holdEnd(const std::string& path) {
        if (w_.toMake)
            return true;
        struct stat st {};
        if (::fstat(w_.fd, &st) != 0)
            return refuse("cannot be read: " + errorText(errno), errno);
        if (const std::string problem = othersCanChange(w_.fd, st); !problem.empty())
            return refuseByOthers(problem, st, path, toFile_);
        hereChecked_ = hereOurs_ = true;
        return true;
    }

    // Walks on from the folder reached to the file `relative` below it, and opens it.
    bool toFileBelow(const std::string& relative) {
        below_ = true;
        if (w_.toMake)
            return stopMissing();
        names_.below(here_, relative);
        if (!stepAll())
            return false;
        return opened_ || refuse(names_.shown(here_) + " " + kNotAFile);
    }

    FolderWalk take() { return std::move(w_); }

  private:
    bool stepAll() {
        Name s;
        while (names_.next(s))
            if (!step(s))
                return false;
        return true;
    }

    // One name: looked at, the folder it is looked up in held to the rule, then made, followed
    // or entered.
    bool step(const Name& s) {
        const bool last = names_.done();
        const std::string name = names_.text(s);
        if (unmade_ > 0) {
            unmade_ += name == ".." ? -1 : 1;
            return true;
        }
        if (name == "..")
            return goUp(s);
        struct stat st {};
        const int err = ::fstatat(w_.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
        if (err != 0 && err != ENOENT)
            return errorAt(s, err);
        missingSoFar_ = missingSoFar_ || err == ENOENT;
        if (!checkHere())
            return false;
        bool made = false;
        if (err == ENOENT) {
            if (!absent(s, name, st))
                return false;
            if (unmade_ > 0)
                return true;
            made = true;
        }
        if (S_ISLNK(st.st_mode) && (!last || followLastLink_))
            return followLink(s, name);
        if (last && below_)
            return openFile(s, name, st);
        return enter(s, name, last, st, made);
    }

    bool goUp(const Name& s) {
        const int up = ::openat(w_.fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (up < 0)
            return errorAt(s, errno);
        moveTo(up, s);
        return !names_.strict(s) || holdHere(s);
    }

    // The folder a name is looked up in: one that another user could change could give the name
    // to anything. A sticky one of this user's or root's (as /tmp) lets nobody else change what
    // they have in it, which the walk then checks as it goes on.
    bool checkHere() {
        if (hereChecked_)
            return true;
        struct stat st {};
        if (::fstat(w_.fd, &st) != 0)
            return errorAt(here_, errno);
        const std::string problem = othersCanChange(w_.fd, st);
        hereOurs_ = problem.empty();
        if (!hereOurs_ && !((st.st_mode & S_ISVTX) != 0 && oursOrRoot(st.st_uid)))
            return refuseByOthers(problem, st, names_.shown(here_), true);
        hereChecked_ = true;
        return true;
    }

    // A name not there: made, gone on with in thought, or (a walk to a file) missing. A link's
    // target is not made, as `mkdir -p` leaves a link to nowhere.
    bool absent(const Name& s, const std::string& name, struct stat& st) {
        if (toFile_)
            return stopMissing();
        if (names_.isTarget(s.source))
            return refuse(lead() + names_.shown(names_.linkOf(s.source)) +
                          " is a link to a folder that is not there");
        if (!make_) {
            if (::faccessat(w_.fd, ".", W_OK | X_OK, 0) != 0)
                return errorAt(s, errno);
            unmade_ = 1;
            return true;
        }
        if (::mkdirat(w_.fd, name.c_str(), 0700) != 0 && errno != EEXIST)
            return errorAt(s, errno);
        if (::fstatat(w_.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return errorAt(s, errno);
        return true;
    }

    // A link: its names come next, from the root for an absolute one. Another user's link stands
    // for what its owner wants only where others can put links: in a folder nobody but this
    // user or root changes, they put it there.
    bool followLink(const Name& s, const std::string& name) {
        // The link itself, open, is what its owner and target are read from.
        const int link = ::openat(w_.fd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (link < 0)
            return errorAt(s, errno);
        struct stat st {};
        char target[PATH_MAX];
        const bool read = ::fstat(link, &st) == 0 && S_ISLNK(st.st_mode);
        const ssize_t n = read ? ::readlinkat(link, "", target, sizeof target) : -1;
        const int err = errno;
        ::close(link);
        if (!read || n < 0)
            return errorAt(s, err);
        if (!oursOrRoot(st.st_uid) && !hereOurs_) {
            w_.others = true;
            return refuseOnTheWay(names_.shown(s), "is a link of another user (uid " +
                                                       std::to_string(st.st_uid) +
                                                       "), which is not followed");
        }
        if (names_.links() >= kMostLinks)
            return errorAt(s, ELOOP);
        if (n == 0 || static_cast<std::size_t>(n) >= sizeof target)
            return errorAt(s, n == 0 ? ENOENT : ENAMETOOLONG);
        std::string to(target, static_cast<std::size_t>(n));
        const bool absolute = to.front() == '/';
        names_.enter(s, std::move(to));
        if (!absolute)
            return true;
        const int root = openRoot(true);
        if (root < 0)
            return errorAt(s, errno);
        moveTo(root, Name{static_cast<int>(names_.links()), 0, 1});
        return true;
    }

    // A folder: the walk goes on in it. What this walk made (or found made in its place) is
    // checked as the window folder is; a folder below the program folder is held to its rule.
    bool enter(const Name& s, const std::string& name, bool last, const struct stat& st,
               bool made) {
        if (!S_ISDIR(st.st_mode))
            return refuseName(s, last, kNotAFolder);
        const int next =
            ::openat(w_.fd, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && (errno == ENOTDIR || errno == ELOOP))
            return refuseName(s, last, kNotAFolder);
        if (next < 0)
            return last ? refuse("cannot be opened: " + errorText(errno), errno)
                        : errorAt(s, errno);
        moveTo(next, s);
        if (names_.strict(s))
            return holdHere(s);
        return !made || last || checkMade(s);
    }

    // A folder below the program folder, or the file at the end, entered: held to the program
    // folder's rule by its descriptor, so that what is checked is what is used.
    bool holdHere(const Name& s) {
        struct stat st {};
        if (::fstat(w_.fd, &st) != 0)
            return errorAt(s, errno);
        if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode))
            return refuseOnTheWay(names_.shown(s), kNotAFile);
        if (const std::string problem = othersCanChange(w_.fd, st); !problem.empty())
            return refuseByOthers(problem, st, names_.shown(s), true);
        hereChecked_ = hereOurs_ = true;
        return true;
    }

    // A folder this walk made on the way (or found made in its place), entered.
    bool checkMade(const Name& s) {
        struct stat st {};
        if (::fstat(w_.fd, &st) != 0)
            return errorAt(s, errno);
        const std::string problem = folderProblem(st);
        return problem.empty() || refuseOnTheWay(names_.shown(s), problem);
    }

    // The file at the end of a walk to one, opened for reading and held to the rule.
    bool openFile(const Name& s, const std::string& name, const struct stat& st) {
        if (!S_ISREG(st.st_mode))
            return refuseOnTheWay(names_.shown(s), kNotAFile);
        const int fd = ::openat(w_.fd, name.c_str(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return errorAt(s, errno);
        moveTo(fd, s);
        opened_ = holdHere(s);
        return opened_;
    }

    void moveTo(int fd, const Name& at) {
        ::close(w_.fd);
        w_.fd = fd;
        here_ = at;
        hereChecked_ = false;
    }

    // A refusal on the way says "cannot be made" once the walk has found a name missing (or not
    // a folder), and "cannot be used" before: what lies past a link not followed is not looked
    // at. A walk to a file names only what is at fault.
    std::string lead() const {
        if (toFile_)
            return {};
        return missingSoFar_ ? "cannot be made: " : "cannot be used: ";
    }

    bool refuse(const std::string& why, int err = 0) {
        w_.why = why;
        w_.err = err;
        if (w_.fd >= 0)
            ::close(w_.fd);
        w_.fd = -1;
        return false;
    }

    bool refuseOnTheWay(const std::string& shown, const std::string& problem) {
        return refuse(lead() + shown + " " + problem);
    }

    // A folder or file another user could change: a `chmod go-w` of it mends it when it is this
    // user's. `shown` is said with the refusal when `onTheWay`, else only as the mend.
    bool refuseByOthers(const std::string& problem, const struct stat& st, const std::string& shown,
                        bool onTheWay = false) {
        w_.others = true;
        if (st.st_uid == ::geteuid())
            w_.mend = shown;
        return onTheWay ? refuseOnTheWay(shown, problem) : refuse(problem);
    }

    // A name that is not a folder: said alone of the folder at the end of the walk. On the way,
    // nothing can be below it: the folder is not there.
    bool refuseName(const Name& s, bool last, const char* problem) {
        missingSoFar_ = missingSoFar_ || !last;
        return last && !toFile_ ? refuse(problem) : refuseOnTheWay(names_.shown(s), problem);
    }

    bool errorAt(const Name& n, int err) {
        return refuse((toFile_ ? "" : "cannot be made: ") + names_.shown(n) + ": " + errorText(err),
                      err);
    }

    bool stopMissing() {
        w_.missing = true;
        refuse("");
        return false;
    }

    FolderWalk w_;
    Names names_;
    bool make_;
    bool followLastLink_;
    bool toFile_;                // the walk goes on to a file below the folder
    bool below_ = false;         // ... and is below it
    Name here_;                  // where the walk is, as the user knows it
    bool hereChecked_ = false;   // whether the folder of w_.fd was found closed to other users
    bool hereOurs_ = false;      // ... and whether nobody but this user or root can change it
    bool missingSoFar_ = false;  // a name on the way was not there
    bool opened_ = false;        // the file at the end is open
    int unmade_ = 0;             // folders to be made below w_.fd, in thought only
};

}  // namespace

FolderWalk walkToFolder(const std::string& path, bool make, bool followLastLink) {
    Walk walk(path, make, followLastLink);
    walk.toEnd(path);
    return walk.take();
}

FolderWalk walkToOwnFolder(const std::string& path, bool make) {
    Walk walk(path, make, true);
    if (walk.toEnd(path))
        walk.holdEnd(path);
    return walk.take();
}

FolderWalk openFileBelow(const std::string& folder, const std::string& relative) {
    Walk walk(folder, false, true, true);
    if (walk.toEnd(folder) && walk.holdEnd(folder))
        walk.toFileBelow(relative);
    return walk.take();
}

}  // namespace platform
