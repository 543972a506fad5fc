/*
 * Drives a non-blocking IPv4 TCP client on the runtime's event loop. Connect uses a numeric
 * address at once, or resolves a name on a detached thread that wakes the loop through a socket
 * pair. startConnect then watches the descriptor, and onReady routes its events to finishConnect,
 * flush or readAll. Outgoing bytes wait in out_ from outStart_ onward until the kernel takes them.
 * Every teardown goes through dropDescriptor, whose generation_ bump stops an event's remaining
 * work once a callback has closed or reconnected the socket.
 */
#include "platform/posix_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/fd_util.h"

namespace platform {

// A name lookup on a helper thread. The thread owns a share of this record and tells the
// event loop through one end of a socket pair that the answer is in.
struct PosixSocket::Lookup {
    int notify[2] = {-1, -1};  // [0] watched by the loop, [1] written by the thread
    // Written on the helper thread and read on the loop after the notify byte arrives, hence
    // atomic; error stays 0 on success.
    std::atomic<std::uint32_t> addressBe{0};
    std::atomic<int> error{0};
    ~Lookup() {
        for (int fd : notify)
            if (fd >= 0)
                ::close(fd);
    }
};

// Listed errno values map to the header's socket codes; any other value passes through unchanged.
int socketErrorCode(int err) {
    switch (err) {
        case ECONNREFUSED:
            return 10061;
        case ETIMEDOUT:
            return 10060;
        case ECONNRESET:
            return 10054;
        case ECONNABORTED:
            return 10053;
        case ENETUNREACH:
            return 10051;
        case EHOSTUNREACH:
            return 10065;
        case EADDRNOTAVAIL:
            return 10049;
        case EINVAL:
            return 10022;
        default:
            return err;
    }
}

PosixSocket::PosixSocket(Runtime& rt) : rt_(rt) {}

PosixSocket::~PosixSocket() {
    *alive_ = false;
    Close();
}

void PosixSocket::dropDescriptor() {
    // Bumped first so that handlers of the old descriptor see themselves as stale. Resetting
    // lookup_ drops only this object's share: the helper thread keeps the record until it
    // finishes.
    ++generation_;
    closeWatched(rt_, watch_, fd_);
    if (lookupWatch_ != 0)
        rt_.unwatchFd(lookupWatch_);
    lookupWatch_ = 0;
    lookup_.reset();
    out_.clear();
    outStart_ = 0;
}

void PosixSocket::Close() {
    dropDescriptor();
    state_ = SocketState::Closed;
}

void PosixSocket::Connect() {
    dropDescriptor();
    state_ = SocketState::Connecting;
    in_addr numeric{};
    if (::inet_pton(AF_INET, RemoteHost.c_str(), &numeric) == 1) {
        startConnect(numeric.s_addr);
        return;
    }
    // A host name: resolve it off the event loop.
    auto lookup = std::make_shared<Lookup>();
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, lookup->notify) != 0) {
        failLater(errno);
        return;
    }
    lookup_ = lookup;
    // Registered before the thread starts, so the notify byte cannot be missed; any event means
    // the answer is in.
    lookupWatch_ = rt_.watchFd(lookup->notify[0], false, [this](bool, bool) { onLookupDone(); });
    std::string host = RemoteHost;
    // The thread captures a copy of the host and a share of the record, never this, so it can
    // outlive the socket.
    std::thread([lookup, host] {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
        if (rc == 0 && found != nullptr) {
            // Only the first address returned is used.
            lookup->addressBe = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
        } else {
            lookup->error = 11001;  // host not found
        }
        if (found != nullptr)
            ::freeaddrinfo(found);
        char done = 1;
        // The loop's end may be gone already (the socket was closed): no signal then.
        (void)!::send(lookup->notify[1], &done, 1, MSG_NOSIGNAL);
    }).detach();
}

void PosixSocket::onLookupDone() {
    // The local copy keeps the record alive after lookup_ is reset below; a wake with no lookup_
    // returns.
    auto lookup = lookup_;
    if (!lookup)
        return;
    rt_.unwatchFd(lookupWatch_);
    lookupWatch_ = 0;
    lookup_.reset();
    if (lookup->error != 0) {
        state_ = SocketState::Error;
        if (onError)
            onError(lookup->error, "host not found");
        return;
    }
    startConnect(lookup->addressBe);
}

void PosixSocket::startConnect(std::uint32_t addressBe) {
    fd_ = loopSocket(AF_INET, SOCK_STREAM);
    if (fd_ < 0) {
        failLater(errno);
        return;
    }
    int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(RemotePort));
    to.sin_addr.s_addr = addressBe;
    int rc = ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to);
    // A non-blocking connect normally reports EINPROGRESS; the outcome is read in finishConnect
    // when the descriptor becomes ready.
    if (rc != 0 && errno != EINPROGRESS) {
        failLater(errno);
        return;
    }
    watch_ = rt_.watchFd(fd_, true, [this](bool r, bool w) { onReady(r, w); });
}

void PosixSocket::onReady(bool readable, bool writable) {
    // Taken before flush, because a failure there runs onError, which may reconnect; readAll must
    // not then run on the new descriptor.
    std::uint64_t gen = generation_;
    if (state_ == SocketState::Connecting) {
        if (writable || readable)
            finishConnect();
        return;
    }
    if (state_ != SocketState::Connected)
        return;
    if (writable)
        flush();
    if (gen != generation_ || state_ != SocketState::Connected)
        return;
    if (readable)
        readAll();
}

void PosixSocket::finishConnect() {
    int err = 0;
    socklen_t len = sizeof err;
    // SO_ERROR holds the pending connect's outcome, since readiness alone also signals failure.
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0)
        err = errno;
    if (err != 0) {
        fail(err);
        return;
    }
    state_ = SocketState::Connected;
    rt_.setWantWrite(watch_, pendingBytes() != 0);
    if (onConnect)
        onConnect();
}

void PosixSocket::readAll() {
    std::uint64_t gen = generation_;
    std::uint8_t buf[16384];
    // A bounded number of reads per event keeps a flood from starving the loop.
    for (int round = 0; round < 16; ++round) {
        // At most 16 × 16384 = 262144 bytes are read per event.
        ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n > 0) {
            if (onDataArrival)
                onDataArrival(buf, static_cast<std::size_t>(n));
            if (gen != generation_ || state_ != SocketState::Connected)
                return;
            continue;
        }
        // Zero bytes means the peer shut down in order: reported as onClose, not as an error.
        if (n == 0) {
            dropDescriptor();
            state_ = SocketState::Closed;
            if (onClose)
                onClose();
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return;
        fail(errno);
        return;
    }
}

void PosixSocket::SendData(const std::uint8_t* data, std::size_t size) {
    if (state_ != SocketState::Connected || size == 0)
        return;
    out_.insert(out_.end(), data, data + size);
    flush();
}

void PosixSocket::flush() {
    while (pendingBytes() != 0) {
        ssize_t n = ::send(fd_, out_.data() + outStart_, pendingBytes(), MSG_NOSIGNAL);
        if (n > 0) {
            outStart_ += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // A send that returns 0 for a non-empty queue is reported as EPIPE.
        fail(n < 0 ? errno : EPIPE);
        return;
    }
    if (pendingBytes() == 0) {
        out_.clear();
        outStart_ = 0;
    } else if (outStart_ > 65536) {
        out_.erase(out_.begin(), out_.begin() + static_cast<std::ptrdiff_t>(outStart_));
        outStart_ = 0;
    }
    rt_.setWantWrite(watch_, pendingBytes() != 0);
}

void PosixSocket::failLater(int err) {
    // Reported from the loop, as every outcome of a connect is.
    dropDescriptor();
    // With the state Connecting, the posted task fails the socket only if nothing closed,
    // reconnected or failed it meanwhile; mine checks the same by generation.
    state_ = SocketState::Connecting;
    std::uint64_t mine = generation_;
    rt_.post([this, err, mine, alive = alive_] {
        if (*alive && generation_ == mine && state_ == SocketState::Connecting)
            fail(err);
    });
}

void PosixSocket::fail(int err) {
    // Teardown comes before onError, so the handler may call Connect from inside it.
    dropDescriptor();
    state_ = SocketState::Error;
    if (onError)
        onError(socketErrorCode(err), std::strerror(err));
}

}  // namespace platform
