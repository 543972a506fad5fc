// ravolt: the program the lobby starts. Its arguments carry the player's password, and every
// user can read a process's arguments until the process overwrites them. This small program
// (linked statically where it can be, so that nothing is loaded before it runs) copies them,
// overwrites them first thing, and starts the client (ravolt-client, beside it) with the copy
// in a memory file behind a descriptor; the client's own arguments hold no secret. Its own
// options, which hold none either (--help or -h alone, --launch-fd N), go to it as they are.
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

// What the client takes as its own options, exactly: no arguments at all (started by hand: it
// prints its usage), --help or -h alone, or --launch-fd N.
bool clientOptions(int argc, char** argv) {
    if (argc < 2)
        return true;
    if (argc == 2)
        return std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0;
    return argc == 3 && std::strcmp(argv[1], "--launch-fd") == 0;
}

// The client beside this program, by its full path.
void clientBeside(char (&client)[PATH_MAX], const char* self) {
    const ssize_t len = ::readlink("/proc/self/exe", client, sizeof client - 32);
    if (len <= 0)
        fail("cannot find the client beside ", self);
    client[len] = '\0';
    char* slash = std::strrchr(client, '/');
    std::strcpy(slash != nullptr ? slash + 1 : client, "ravolt-client");
}

// Starts the client with this program's arguments (none, or the client's options) as its own.
[[noreturn]] void passOn(int argc, char** argv) {
    char client[PATH_MAX];
    clientBeside(client, argc > 0 ? argv[0] : "ravolt");
    char* args[] = {const_cast<char*>("ravolt-client"), argc > 1 ? argv[1] : nullptr,
                    argc > 2 ? argv[2] : nullptr, nullptr};
    ::execv(client, args);
    fail("cannot start ", client);
}

}  // namespace

int main(int argc, char** argv) {
    if (clientOptions(argc, argv))
        passOn(argc, argv);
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

    char client[PATH_MAX];
    clientBeside(client, argv[0]);
    char fdText[16];
    std::snprintf(fdText, sizeof fdText, "%d", fd);
    ::execl(client, "ravolt-client", "--launch-fd", fdText, static_cast<char*>(nullptr));
    fail("cannot start ", client);
}
