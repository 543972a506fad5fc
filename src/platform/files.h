// Files and paths: the program folder, joins of the program's relative paths, and the rule
// for file names that come from outside.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The folder of the executable; $RAVOLT_HOME overrides it.
std::string programFolder();
// Reaches the program folder `path` and says whether it can be used, before anything in it is
// read or loaded: a folder of this user's (or root's) that nobody else can write, reached through
// folders and links nobody but this user or root can change (a sticky folder, as /tmp, counts when
// it is theirs). With `make` it is made when it is not there, as `mkdir -p` does but with each
// missing folder closed to others (mode 0700), each made in the one above it through that one's
// descriptor. "" when it can be used, else what is wrong, said of the folder and naming the one
// at fault ("cannot be made: P is not a folder ..."); a folder or link that another user could
// change is said with what to do ("...: chmod go-w P, or set RAVOLT_HOME to another folder").
std::string programFolderProblem(const std::string& path, bool make);
// Joins a folder and a relative path written with backslashes or slashes ("\..\common\x.wav");
// ".." is kept, empty parts are dropped.
std::string joinPath(std::string_view folder, std::string_view relative);
// A name from outside is used only when it is a plain file name: letters, digits, '.', '_',
// '-', not starting with '.'.
bool isPlainFileName(std::string_view name);
// Whose file a read is for, which decides whether a link at its name is followed. Every
// caller says which.
enum class FileOrigin {
    // The program's own: a file it writes and reads back (its program folder's files, the
    // pictures it downloads). A symbolic link standing at the name counts as no file, so that a
    // link put there cannot make the program read a file from elsewhere (and copy it into its
    // own, as the history and the INI files are written back). Only the last part of the path
    // is checked; the folders on the way are followed.
    Own,
    // Data installed for the program by others (the lobby's sounds and catalogue, a stand-in
    // peer's data): read as any program reads its data, through links.
    Installed,
};

// True when `path` names an existing regular file (not a link) whose own name is exactly
// `name`; for the program's own files.
bool IsFileNamed(const std::string& path, const std::string& name);
// True when `path` names a regular file (for an own file: not a link).
bool fileExists(const std::string& path, FileOrigin origin);

// The cap of the text files the program reads: catalogues and INI files.
inline constexpr std::size_t kMaxTextFileBytes = std::size_t{4} << 20;
// Opens a file for reading: without blocking (a FIFO would), and only when it is a regular
// file (not a folder, a device, a FIFO; for an own file not a link). The descriptor, or -1.
int openRegularFile(const std::string& path, FileOrigin origin);
// The bytes of a regular file of at most `maxBytes`; nullopt when it is not one, cannot be read
// or is larger.
std::optional<std::vector<std::uint8_t>> readFile(const std::string& path, FileOrigin origin,
                                                  std::size_t maxBytes = kMaxTextFileBytes);
// The first `maxBytes` bytes of a regular file (all of a shorter one); nullopt when it is not
// one or cannot be read.
std::optional<std::vector<std::uint8_t>> readFileHead(const std::string& path, FileOrigin origin,
                                                      std::size_t maxBytes);
// Writes the file anew: the bytes go to a new file beside it, which then takes its name. What
// stood at the name is replaced, never written through: a symbolic link there is replaced by
// the file, its target left as it was. A regular file keeps its permissions; a new one gets 0666
// less the umask. While it is written the new file is open to nobody but its owner (mode 0600)
// and locked (flock) by its writer. False when the file could not be written (nothing is changed
// then; errno says why).
bool writeFile(const std::string& path, const void* data, std::size_t size);
// The same, the new file getting `mode` whatever stood at the name.
bool writeFile(const std::string& path, const void* data, std::size_t size, mode_t mode);
// The new file's name while it is written: the name, this, then digits. A writer killed
// before the new file took the name leaves it behind.
inline constexpr const char* kUnfinishedInfix = ".new-";
// Removes what writers of `path` killed while they wrote left beside it: files at the unfinished
// names whose writer's lock can be taken (a running writer's file is left alone), and anything
// else at those names (a link is removed, never followed).
void removeUnfinished(const std::string& path);
// Tests only: called with the new file's name once it is made, before anything is written to it.
void setUnfinishedHook(std::function<void(const std::string&)> hook);
bool removeFile(const std::string& path);

}  // namespace platform
