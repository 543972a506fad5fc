// The server's frame log file. Written as it is, or kept from the last game: this run's log is
// <log>.new until the game starts, when the last game's log becomes <log>.1 and <log>.new the
// log; a server that ends before removes <log>.new and leaves both as they were. No name is
// ever opened or moved through a link: the file is made new (O_EXCL, O_NOFOLLOW) in the
// folder it was opened in and moved there by renameat, which moves a link, never its target.
#pragma once

#include <cstdio>
#include <string>

namespace peer {

class FrameLog {
  public:
    FrameLog() = default;
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    // Opens `path` (a character device such as /dev/null is written as it is); with `keepLast`
    // a regular file is written as <path>.new. False with the reason in `error`.
    bool open(const std::string& path, bool keepLast, std::string& error);
    void write(const std::string& line);
    // The game starts: with `keepLast`, the logs move (once). Returns "" or the line saying
    // which could not, the game's log then staying at <log>.new.
    std::string gameStarts();
    // Closes the log; a <log>.new that never became the log is removed.
    void close();

  private:
    bool sameFile(const std::string& name) const;

    std::FILE* file_ = nullptr;
    int folder_ = -1;
    std::string path_;
    std::string name_;      // the log's name in folder_
    bool pending_ = false;  // <log>.new is this run's log and has not moved yet
};

}  // namespace peer
