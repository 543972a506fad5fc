// The program's waits on the real loop and a real socket: a wait for a connection that does not
// come sleeps between events instead of spinning.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "foundations/helpers.h"
#include "protocol/main_timer.h"
#include "support/real_client.h"

namespace {

// A loopback listener that never accepts, its queue filled: a further connect is not answered
// and stays connecting.
class FullListener {
  public:
    FullListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 0);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        for (int i = 0; i < 4; ++i) {
            int f = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            ::connect(f, reinterpret_cast<sockaddr*>(&a), sizeof a);
            fillers_.push_back(f);
        }
        ::usleep(50'000);  // the fillers' handshakes fill the queue
    }
    ~FullListener() {
        for (int f : fillers_) ::close(f);
        ::close(fd_);
    }
    int port = 0;

  private:
    int fd_ = -1;
    std::vector<int> fillers_;
};

TEST(Waits, TheLoginWaitSleepsWhileTheConnectHangs) {
    FullListener listener;
    RealClient loop;
    loop.socket.RemoteHost = "127.0.0.1";
    loop.socket.RemotePort = listener.port;
    loop.socket.Connect();
    const int before = loop.rt.dispatchCount();
    protocol::WaitForConnection(loop.client, 600);
    ASSERT_EQ(loop.socket.State(), platform::SocketState::Connecting) << "the connect hangs";
    // A spinning wait makes tens of thousands of passes in 600 ms; a sleeping one a few.
    EXPECT_LT(loop.rt.dispatchCount() - before, 50);
}

TEST(Waits, TimedWaitsSleep) {
    RealClient loop;
    int before = loop.rt.dispatchCount();
    foundations::WaitMs(loop.client, 300);
    EXPECT_LT(loop.rt.dispatchCount() - before, 20);
    before = loop.rt.dispatchCount();
    foundations::Delay(loop.client, 0.3f);
    EXPECT_LT(loop.rt.dispatchCount() - before, 20);
}

}  // namespace
