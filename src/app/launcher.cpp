// ravolt: the program the lobby starts. Its arguments carry the player's password, and every
// user can read a process's arguments until the process overwrites them. This small program
// (linked statically where it can be, so that nothing is loaded before it runs) copies them,
// overwrites them first thing, and starts the client (ravolt-client, beside it) with the copy
// in a memory file behind a descriptor; the client's own arguments hold no secret.
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void fail(const char* what, const char* path = "") {
    std::fprintf(stderr, "ravolt: %s%s: %s\n", what, path, std::strerror(errno));
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    // The launch fields: the arguments joined with single blanks, copied, then overwritten.
    std::size_t size = 0;
    for (int i = 1; i < argc; ++i) size += std::strlen(argv[i]) + 1;
    char* line = static_cast<char*>(std::malloc(size + 1));
    if (line == nullptr)
        fail("cannot keep the launch fields");
    std::size_t at = 0;
    for (int i = 1; i < argc; ++i) {
        const std::size_t n = std::strlen(argv[i]);
        if (i > 1)
            line[at++] = ' ';
        std::memcpy(line + at, argv[i], n);
        std::memset(argv[i], 0, n);
        at += n;
    }

    const int fd = ::memfd_create("ravolt-launch", 0);  // kept open across the exec
    if (fd < 0)
        fail("cannot keep the launch fields");
    for (std::size_t done = 0; done < at;) {
        const ssize_t n = ::write(fd, line + done, at - done);
        if (n <= 0)
            fail("cannot keep the launch fields");
        done += static_cast<std::size_t>(n);
    }
    std::memset(line, 0, at);
    std::free(line);
    ::lseek(fd, 0, SEEK_SET);

    // The client beside this program.
    char client[PATH_MAX];
    const ssize_t len = ::readlink("/proc/self/exe", client, sizeof client - 32);
    if (len <= 0)
        fail("cannot find the client beside ", argv[0]);
    client[len] = '\0';
    char* slash = std::strrchr(client, '/');
    std::strcpy(slash != nullptr ? slash + 1 : client, "ravolt-client");
    // Started with no arguments at all (by hand, not by the lobby): the client prints its usage.
    if (argc < 2) {
        ::close(fd);
        ::execl(client, "ravolt-client", static_cast<char*>(nullptr));
        fail("cannot start ", client);
    }
    char fdText[16];
    std::snprintf(fdText, sizeof fdText, "%d", fd);
    ::execl(client, "ravolt-client", "--launch-fd", fdText, static_cast<char*>(nullptr));
    fail("cannot start ", client);
}
