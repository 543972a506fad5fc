#include "platform/folder_walk.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <vector>

namespace platform {

namespace {

std::string errorText(int err) {
    return std::strerror(err);
}

constexpr const char* kNotAFolder = "is not a folder (a link or a file)";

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

namespace {

// How many links a walk follows at most, as the kernel's own lookup.
constexpr int kMostLinks = 40;

// One name on the way to the folder, and the path the user knows it by.
struct Step {
    std::string name;
    std::string shown;
    int link = -1;  // which link's target it is in, -1 for the path's own names
};

// The names of `path` ("" and "." dropped; ".." kept, as the lookup takes it), each shown as
// `lead` followed by the path up to it.
std::deque<Step> stepsOf(const std::string& path, const std::string& lead, int link) {
    std::deque<Step> steps;
    for (std::size_t at = 0; at < path.size();) {
        std::size_t end = path.find('/', at);
        if (end == std::string::npos)
            end = path.size();
        const std::string name = path.substr(at, end - at);
        if (!name.empty() && name != ".")
            steps.push_back(Step{name, lead + path.substr(0, end), link});
        at = end + 1;
    }
    return steps;
}

int openRoot(bool absolute) {
    return ::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

FolderWalk walkToFolder(const std::string& path, bool make, bool followLastLink) {
    FolderWalk w;
    auto refuse = [&](const std::string& why, int err = 0) {
        w.why = why;
        w.err = err;
        if (w.fd >= 0)
            ::close(w.fd);
        w.fd = -1;
        return w;
    };
    auto onTheWay = [&](const Step& s, const std::string& problem) {
        return refuse("cannot be made: " + s.shown + " " + problem);
    };
    auto errorAt = [&](const Step& s, int err) {
        return refuse("cannot be made: " + s.shown + ": " + errorText(err), err);
    };
    if (path.empty())
        return refuse("is not named");
    std::deque<Step> steps = stepsOf(path, "", -1);
    std::vector<std::string> links;  // the shown path of each link followed
    w.fd = openRoot(path.front() == '/');
    if (w.fd < 0)
        return refuse("cannot be opened: " + errorText(errno), errno);
    auto moveTo = [&](int fd) {
        ::close(w.fd);
        w.fd = fd;
    };
    int unmade = 0;  // folders to be made below w.fd, in thought only
    while (!steps.empty()) {
        const Step s = steps.front();
        steps.pop_front();
        const bool last = steps.empty();
        if (unmade > 0) {
            unmade += s.name == ".." ? -1 : 1;
            continue;
        }
        if (s.name == "..") {
            const int up = ::openat(w.fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (up < 0)
                return errorAt(s, errno);
            moveTo(up);
            continue;
        }
        struct stat st {};
        bool made = false;
        if (::fstatat(w.fd, s.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            const int err = errno;
            if (err != ENOENT)
                return errorAt(s, err);
            // Missing. A link's target is not made, as `mkdir -p` leaves a link to nowhere.
            if (s.link >= 0)
                return refuse("cannot be made: " + links[static_cast<std::size_t>(s.link)] +
                              " is a link to a folder that is not there");
            if (!make) {
                if (::faccessat(w.fd, ".", W_OK | X_OK, 0) != 0)
                    return errorAt(s, errno);
                unmade = 1;
                continue;
            }
            if (::mkdirat(w.fd, s.name.c_str(), 0700) != 0 && errno != EEXIST)
                return errorAt(s, errno);
            made = true;
            if (::fstatat(w.fd, s.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                return errorAt(s, errno);
        }
        if (S_ISLNK(st.st_mode) && (!last || followLastLink)) {
            // The link itself, open, is what its owner and target are read from.
            const int link = ::openat(w.fd, s.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
            if (link < 0)
                return errorAt(s, errno);
            char target[PATH_MAX];
            const bool read = ::fstat(link, &st) == 0 && S_ISLNK(st.st_mode);
            const ssize_t n = read ? ::readlinkat(link, "", target, sizeof target) : -1;
            const int err = errno;
            ::close(link);
            if (!read || n < 0)
                return errorAt(s, err);
            if (st.st_uid != ::geteuid() && st.st_uid != 0)
                return onTheWay(s, "is a link of another user (uid " + std::to_string(st.st_uid) +
                                       "), which is not followed");
            if (links.size() >= kMostLinks)
                return errorAt(s, ELOOP);
            if (n == 0 || static_cast<std::size_t>(n) >= sizeof target)
                return errorAt(s, n == 0 ? ENOENT : ENAMETOOLONG);
            const std::string to(target, static_cast<std::size_t>(n));
            links.push_back(s.shown);
            std::deque<Step> into =
                stepsOf(to, s.shown + " -> ", static_cast<int>(links.size()) - 1);
            steps.insert(steps.begin(), into.begin(), into.end());
            if (to.front() == '/') {
                const int root = openRoot(true);
                if (root < 0)
                    return errorAt(s, errno);
                moveTo(root);
            }
            continue;
        }
        if (!S_ISDIR(st.st_mode))
            return last ? refuse(kNotAFolder) : onTheWay(s, kNotAFolder);
        const int next =
            ::openat(w.fd, s.name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && (errno == ENOTDIR || errno == ELOOP))
            return last ? refuse(kNotAFolder) : onTheWay(s, kNotAFolder);
        if (next < 0)
            return last ? refuse("cannot be opened: " + errorText(errno), errno)
                        : errorAt(s, errno);
        moveTo(next);
        // What this walk made (or found made in its place) is checked as the window folder is.
        if (made && !last) {
            if (::fstat(w.fd, &st) != 0)
                return errorAt(s, errno);
            if (std::string problem = folderProblem(st); !problem.empty())
                return onTheWay(s, problem);
        }
    }
    w.toMake = unmade > 0;
    return w;
}

}  // namespace platform
