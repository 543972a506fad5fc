// The walk to a folder of ours a name at a time, as `mkdir -p` goes, through folders nobody but
// this user or root can change: the window folder and the program folder are reached and made
// by it, and the files below the program folder opened.
#pragma once

#include <sys/stat.h>

#include <string>

namespace platform {

// The end of a walk.
struct FolderWalk {
    int fd = -1;          // the folder (O_PATH), or the deepest folder there when it is to be made;
                          // the file open for reading at the end of a walk to a file
    bool toMake = false;  // not there, and it could be made (only when not making)
    bool missing = false;  // a walk to a file: the file, or a folder on its way, is not there
    std::string why;       // what refuses it, said of the folder ("cannot be made: P ...",
                           // "cannot be used: P ..."); "" when not refused
    int err = 0;           // the errno of a failed call behind `why`
    bool others = false;   // refused because another user could change a folder or link on the way
    std::string mend;      // the folder on the way at fault that `chmod go-w` mends, when one is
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

// Walks to the folder `path` as walkToFolder does, following a link at its end, and holds the
// folder reached to othersCanChange: refused as the folders on the way are, with `mend` the path
// when a `chmod go-w` of it mends the refusal.
FolderWalk walkToOwnFolder(const std::string& path, bool make);

// Opens the regular file `relative` below the folder `folder` for reading: the folder is reached
// as walkToOwnFolder reaches it, and then every folder named in `relative` and the file itself
// (through links too, followed as on the way) are held to othersCanChange, sticky or not. A
// refusal names the folder or file at fault ("P is writable by other users"); a file or folder
// not there is `missing`, with nothing said. The caller closes `fd`.
FolderWalk openFileBelow(const std::string& folder, const std::string& relative);

}  // namespace platform
