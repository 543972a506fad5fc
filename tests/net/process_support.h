// Child processes of the end-to-end tests: started with their output watched by the
// runtime, ended by their own id when the test is done.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "support/waits.h"

extern char** environ;

namespace nettest {

class Child {
  public:
    explicit Child(platform::Runtime& rt) : rt_(rt) {}
    ~Child() { stop(); }
    Child(const Child&) = delete;

    // Starts `argv[0]` with the arguments; its standard output (and with `withStderr` its
    // standard error too) is collected in `output`.
    bool start(const std::vector<std::string>& argv, bool withStderr = false) {
        int out[2], in[2];
        if (::pipe2(out, O_CLOEXEC) != 0)
            return false;
        if (::pipe2(in, O_CLOEXEC) != 0)
            return false;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
        if (withStderr)
            posix_spawn_file_actions_adddup2(&fa, out[1], STDERR_FILENO);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        int rc = ::posix_spawn(&pid_, args[0], &fa, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        ::close(out[1]);
        ::close(in[0]);
        out_ = out[0];
        in_ = in[1];
        if (rc != 0) {
            pid_ = -1;
            return false;
        }
        ::fcntl(out_, F_SETFL, O_NONBLOCK);
        watch_ = rt_.watchFd(out_, false, [this](bool, bool) { readOutput(); });
        return true;
    }

    pid_t pid() const { return pid_; }
    // Whether the process has ended; it is reaped then, `status` is its wait status, and
    // `output` holds all it wrote (what the last wait had not read yet is read here).
    bool ended() {
        if (pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            if (watch_ != 0)
                readOutput();
        }
        return pid_ <= 0;
    }
    // Serves the runtime until the process has ended, looking every 50 ms, for at most
    // `maxMs`; whether it ended.
    bool waitEnded(std::int64_t maxMs) {
        const std::int64_t end = rt_.nowMs() + maxMs;
        while (!ended() && rt_.nowMs() < end) rt_.wait(std::min(rt_.nowMs() + 50, end));
        return ended();
    }
    void write(const std::string& line) { (void)!::write(in_, line.data(), line.size()); }

    bool hasLine(const std::string& part) const { return output.find(part) != std::string::npos; }
    std::vector<std::string> lines(const std::string& prefix) const {
        std::vector<std::string> found;
        std::istringstream in(output);
        for (std::string l; std::getline(in, l);)
            if (l.rfind(prefix, 0) == 0)
                found.push_back(l);
        return found;
    }

    void stop() {
        if (watch_ != 0)
            rt_.unwatchFd(watch_);
        watch_ = 0;
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        if (out_ >= 0)
            ::close(out_);
        if (in_ >= 0)
            ::close(in_);
        out_ = in_ = -1;
    }

    std::string output;
    int status = 0;  // the wait status, once ended() has said so

  private:
    void readOutput() {
        char buf[4096];
        for (;;) {
            ssize_t n = ::read(out_, buf, sizeof buf);
            if (n > 0) {
                output.append(buf, static_cast<std::size_t>(n));
                continue;
            }
            if (n == 0) {
                rt_.unwatchFd(watch_);
                watch_ = 0;
            }
            return;
        }
    }

    platform::Runtime& rt_;
    pid_t pid_ = -1;
    int out_ = -1, in_ = -1;
    platform::WatchId watch_ = 0;
};

// The full path of a program found on PATH, "" when there is none.
inline std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        std::string full = dir + "/" + name;
        if (::access(full.c_str(), X_OK) == 0)
            return full;
    }
    return "";
}

// A free loopback port below 32768: the launch fields hold ports as 16-bit signed numbers.
inline int freeLowPort() {
    static int next = 20000 + static_cast<int>(::getpid() % 6000) * 2;
    for (int tries = 0; tries < 2000; ++tries) {
        int port = next;
        next = next >= 32700 ? 20000 : next + 1;
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
        if (free)
            return port;
    }
    return 0;
}

// True once something accepts connections on the loopback port (within the outcome wait).
inline bool waitListening(int port) {
    return support::pollUntil([port] {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
        return ok;
    });
}

}  // namespace nettest
