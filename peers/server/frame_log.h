// The server's frame log file. Written as it is, or kept from the last game: this run's log is
// <log>.new until the game starts, when the last game's log becomes <log>.1 and <log>.new the
// log; a server that ends before removes <log>.new and leaves both as they were.
//
// What is at the log's name is opened once, without following a link, and looked at through
// what was opened: a character device (/dev/null) is written as it is; a file of this user's is
// written (or, kept, moved); anything else (a link, a folder, a pipe, another user's file) is
// refused and never moved. A kept log's folder is held to the rule the client's program folder
// is held to, on every folder of its path, and every name beside the log (<log>.new, <log>.1,
// <log>.lock) is made and moved in the folder checked, through its descriptor. A kept log is
// written by one server at a time: it holds <log>.lock while it runs.
#pragma once

#include <sys/types.h>

#include <string>

namespace peer {

class FrameLog {
  public:
    enum class Opened {
        Yes,
        Refused,  // the line in `error` says why
        Busy,     // another server still writes this kept log
    };

    FrameLog() = default;
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    // Opens `path`; with `keepLast` a file is written as <path>.new. A game's log an earlier
    // server left at <path>.new is moved aside to the first free <path>.new.N, and said.
    Opened open(const std::string& path, bool keepLast, std::string& error);
    // Looks at `path` as open() does, making, moving and writing nothing.
    static Opened check(const std::string& path, bool keepLast, std::string& error);

    // A write that fails is said once on standard error; the log ends there.
    void write(const std::string& line);
    // The game starts: with `keepLast`, the logs move (once). Returns "" or the line saying
    // which could not, the game's log then staying at <log>.new.
    std::string gameStarts();
    // Closes the log; a <log>.new that never became the log is removed.
    void close();

  private:
    Opened start(const std::string& path, bool keepLast, bool checkOnly, std::string& error);
    Opened openFolder(const std::string& folder, bool keepLast, std::string& error);
    Opened takeLock(bool checkOnly, std::string& error);
    bool setAsideLeftover(std::string& error);
    bool sameFile(const std::string& name) const;

    int fd_ = -1;
    int folder_ = -1;
    int lock_ = -1;
    std::string path_;
    std::string name_;      // the log's name in folder_
    bool pending_ = false;  // <log>.new is this run's log and has not moved yet
    bool failed_ = false;   // a write failed (and was said)
};

}  // namespace peer
