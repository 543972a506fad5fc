// Window folders for tests: one of a short path, or one whose windows' paths no socket's
// address can hold; the path of a window in one, and the name a killed window leaves there.
#pragma once

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/lobby_link_unix.h"
#include "platform/poll_runtime.h"
#include "support/temp_dir.h"

namespace support {

// A socket's address holds 107 bytes of path.
constexpr std::size_t kAddressRoom = sizeof(sockaddr_un::sun_path) - 1;

// Where the window with this caption is in `folder`.
inline std::string windowPath(const std::string& folder, std::string_view caption) {
    return folder + "/" + platform::windowName(caption);
}

// A test's window folder, "windows" in its temporary folder, or (parameter true) under two
// more folders of 80 characters each, made here; the folder itself is not made.
class WindowFolderOfEitherPath : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        std::string parent = dir.path;
        if (GetParam())
            parent += "/" + std::string(80, 'p') + "/" + std::string(80, 'q');
        std::filesystem::create_directories(parent);
        folder = parent + "/windows";
        ASSERT_EQ(windowPath(folder, "Ravolt").size() > kAddressRoom, GetParam()) << folder;
    }

    const TempDir dir{"ravolt-windows"};
    std::string folder;
    platform::PollRuntime rt;
};

// Names the cases "Short" and "Long".
inline std::string shortOrLong(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Long" : "Short";
}

// Leaves the name of a window with this caption in `folder` (made when missing) as a killed
// process leaves it: a socket bound there and closed. Fails the test when it cannot.
inline void leaveKilledWindow(const std::string& folder, std::string_view caption) {
    platform::WindowFolder open(folder);
    ASSERT_TRUE(open.open()) << open.why();
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string address = open.address(platform::windowName(caption));
    ASSERT_LE(address.size(), kAddressRoom);
    std::memcpy(addr.sun_path, address.c_str(), address.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
}

}  // namespace support
