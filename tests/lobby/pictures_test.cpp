// The stand-in lobby's picture server: its answers, and a picture fetched over loopback.
#include "pictures.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "lobby.h"
#include "platform/files.h"
#include "platform/poll_runtime.h"
#include "support/temp_dir.h"
#include "support/waits.h"

namespace {

// Each test gets a fresh temporary folder holding one picture, 2.gif. The constructor body runs
// after `dir` and `folder` are initialised, so the file is written into the new folder; 12 is the
// byte length of "GIF89a-smoke".
class Pictures : public ::testing::Test {
  protected:
    Pictures() { platform::writeFile(folder + "/2.gif", "GIF89a-smoke", 12); }
    const support::TempDir dir{"ravolt-lobby-pictures"};
    const std::string folder = dir.path;
};

TEST_F(Pictures, AnswersByPictureName) {
    struct Row {
        const char* request;
        const char* status;
        const char* body;  // nullptr: not checked
    };
    // Only the first row expects a body: a request for xiangyan.gif is answered with the bytes of
    // 2.gif. Every other row is refused: jinbi.gif has no file in the folder, an unknown name, a
    // path climbing out with "..", a name without ".gif", a POST and an empty request.
    const Row rows[] = {
        {"GET /res/xiangyan.gif HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.0 200 OK", "GIF89a-smoke"},
        {"GET /res/jinbi.gif HTTP/1.1\r\n\r\n", "HTTP/1.0 404 Not Found", nullptr},  // no file
        {"GET /res/nothing.gif HTTP/1.1\r\n\r\n", "HTTP/1.0 404 Not Found", nullptr},
        {"GET /res/../2.gif HTTP/1.1\r\n\r\n", "HTTP/1.0 404 Not Found", nullptr},
        {"GET /res/xiangyan HTTP/1.1\r\n\r\n", "HTTP/1.0 404 Not Found", nullptr},
        {"POST /res/xiangyan.gif HTTP/1.1\r\n\r\n", "HTTP/1.0 400 Bad Request", nullptr},
        {"", "HTTP/1.0 400 Bad Request", nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.request);
        const std::string a = lobby::pictureAnswer(folder, r.request);
        // The status line is whatever comes before the first CRLF; with no CRLF, find gives npos
        // and the whole answer is compared.
        EXPECT_EQ(a.substr(0, a.find("\r\n")), r.status);
        if (r.body) {
            // The body starts after the blank line; the +4 skips "\r\n\r\n".
            EXPECT_EQ(a.substr(a.find("\r\n\r\n") + 4), r.body);
        }
    }
}

TEST_F(Pictures, TheCatalogueNamesTheServersPortAndEveryPicture) {
    // The port given here must appear in the catalogue's res URL, and every site goods item must
    // be named by its sid1.
    const std::string x = lobby::catalogueXml(5, 41234);
    EXPECT_NE(x.find("res=\"http://127.0.0.1:41234/res/\""), std::string::npos);
    for (const lobby::GoodsItem& g : lobby::siteGoods())
        EXPECT_NE(x.find(std::string("sid1=\"") + g.sid1 + "\""), std::string::npos) << g.sid1;
}

TEST_F(Pictures, APictureComesOverLoopback) {
    platform::PollRuntime rt;
    std::ostringstream log;
    lobby::PictureServer server(rt, folder, log);
    // Port 0 lets the system pick a free port, which port() then reports.
    ASSERT_TRUE(server.start(0));
    ASSERT_GT(server.port(), 0);

    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(server.port()));
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    const std::string request = "GET /res/xiangyan.gif HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ASSERT_EQ(::send(fd, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
    // The server answers from the loop and closes; the answer is read once it has.
    std::string got;
    // The runtime's loop must turn for the server to accept and answer. Each round reads the
    // socket without blocking and stops at end of stream (n == 0), once the body has arrived, or
    // when the wait times out.
    rt.runUntil(
        [&] {
            char buf[512];
            const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n > 0)
                got.append(buf, static_cast<std::size_t>(n));
            return n == 0 || got.find("GIF89a-smoke") != std::string::npos;
        },
        support::kOutcomeWaitMs);
    ::close(fd);
    // 15 is the length of "HTTP/1.0 200 OK".
    EXPECT_EQ(got.substr(0, 15), "HTTP/1.0 200 OK");
    EXPECT_EQ(got.substr(got.find("\r\n\r\n") + 4), "GIF89a-smoke");
    // The server logs each request line with the status it answered.
    EXPECT_NE(log.str().find("picture GET /res/xiangyan.gif HTTP/1.1 -> 200"), std::string::npos);
}

}  // namespace
