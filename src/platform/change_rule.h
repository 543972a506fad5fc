// The rule every folder and file of ours is held to: who besides this user or root could change
// it, by its owner, its mode, its group or its access list. The folder walk applies it on the way.
#pragma once

#include <sys/stat.h>

#include <string>

namespace platform {

inline constexpr const char* kNotAFolder = "is not a folder (a link or a file)";

// This user or root: nobody else can change what they own.
bool oursOrRoot(uid_t uid);

// What keeps a folder from being one of ours: "" when it is a folder of this user's closed to
// others. An access list's entries are within the mode's group bits (its mask), so this holds for
// write and read given through one too.
std::string folderProblem(const struct stat& st);

// What lets another user than this one or root change the folder or file open at `fd` (`st` its
// status): "" when nobody can. Its owner, writing for others, and writing for a group (its own, or
// one or a user its access list names) unless nobody but this user or root is in the group: its
// listed members and the users whose own group it is, at least one of them, all this user or
// root. A group that cannot be read from the databases is taken as one others are in.
std::string othersCanChange(int fd, const struct stat& st);

}  // namespace platform
