// The walk to a folder of ours a name at a time, as `mkdir -p` goes, through folders nobody but
// this user or root can change: the window folder and the program folder are reached and made
// by it.
#pragma once

#include <sys/stat.h>

#include <string>

namespace platform {

// The end of a walk.
struct FolderWalk {
    int fd = -1;          // the folder (O_PATH), or the deepest folder there when it is to be made
    bool toMake = false;  // not there, and it could be made (only when not making)
    std::string why;      // what refuses it, said of the folder ("cannot be made: P ...",
                          // "cannot be used: P ..."); "" when not refused
    int err = 0;          // the errno of a failed call behind `why`
    bool others = false;  // refused because another user could change a folder or link on the way
    std::string mend;     // the folder on the way at fault that `chmod go-w` mends, when one is
};

// Walks to the folder `path`, each name looked at without following it, through folders open by
// descriptor: a missing folder is made (mode 0700) when `make`; "." and empty names are skipped
// and ".." goes up from where the walk is. Each folder a name is looked up in can be changed by
// nobody but this user or root, or is sticky (as /tmp) and theirs. A link on the way is followed
// when it is this user's or root's, or when the folder holding it is changed by nobody but them;
// the folder itself may be such a link only when `followLastLink`. A folder made on the way is
// checked to be this user's and closed to others. Without `make` nothing is made: a walk that
// finds a folder missing goes on in thought, and whether it could be made is said. The folder
// reached is not checked: the caller checks it as its use asks. The caller closes `fd`. The walk
// keeps memory in proportion to the path's length.
FolderWalk walkToFolder(const std::string& path, bool make, bool followLastLink);

// What keeps a folder from being one of ours: "" when it is a folder of this user's closed to
// others.
std::string folderProblem(const struct stat& st);

// What lets another user than this one or root change what a folder holds: "" when nobody can.
// Its owner, writing for others, and writing for its group unless nobody but this user (or root)
// is in the group: named in its database, or the group of a user's own entry.
std::string othersCanChange(const struct stat& st);

}  // namespace platform
