// The walk to a folder of ours a name at a time, as `mkdir -p` goes, that never follows another
// user's link: the window folder and the program folder are reached and made by it.
#pragma once

#include <sys/stat.h>

#include <string>

namespace platform {

// The end of a walk.
struct FolderWalk {
    int fd = -1;          // the folder (O_PATH), or the deepest folder there when it is to be made
    bool toMake = false;  // not there, and it could be made (only when not making)
    std::string why;      // what refuses it, said of the folder ("cannot be made: P ..."); "" when
                          // not refused
    int err = 0;          // the errno of a failed call behind `why`
};

// Walks to the folder `path`, each name looked at without following it, through folders open by
// descriptor: a missing folder is made (mode 0700) when `make`; "." and empty names are skipped
// and ".." goes up from where the walk is. A link on the way is followed when it is this user's
// or root's, never another user's; the folder itself may be such a link only when
// `followLastLink`. A folder made on the way is checked to be this user's and closed to others.
// Without `make` nothing is made: a walk that finds a folder missing goes on in thought, and
// whether it could be made is said. The caller closes `fd`.
FolderWalk walkToFolder(const std::string& path, bool make, bool followLastLink);

// What keeps a folder from being one of ours: "" when it is a folder of this user's closed to
// others.
std::string folderProblem(const struct stat& st);

}  // namespace platform
